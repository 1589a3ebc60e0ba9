// furview's scene: the viewer made from a model and settings, and
// everything that belongs to the fur on it (the materials' fur switches,
// the regrowth on the worker, the spring solver, the weld, the groom and
// its painting, the clip it plays, the shells' detail, the hair asleep at
// its rest) with the problems the scene itself has to say. Nothing of the
// panel, the window loop or capture: the panel and the loop hold it and
// ask it through the functions beside it. Made and released with the GL
// context current; main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "furmesh/weld.h"
#include "furview/animationplay.h"
#include "furview/framing.h"
#include "furview/hairsleep.h"
#include "furview/scene/groompaint.h"
#include "furview/shellgrowthjob.h"
#include "furview/solverdrive.h"
#include "groom/groom.h"

// One material's fur switch.
struct MaterialSwitch {
  std::string name;
  bool furred = false;
};

// The groom painted on the model (one value per vertex), each vertex's
// frame neighbour, the model's fingerprint its file keeps, and the file it
// was last loaded from or saved to ("": none).
struct GroomState {
  Groom groom;
  std::vector<uint32_t> neighbours;
  uint64_t print = 0;
  std::string file;
};

struct FurScene {
  std::unique_ptr<Viewer> viewer;
  std::filesystem::path runtimeRoot;
  // What the scene shows is viewer->preset (the settings as given, the skin
  // path as the user wrote it), changed through applySettings.
  // How the eye is placed (fitted into the part the panel leaves free, or
  // the programs' own with --no-panel, and zoomed by the wheel).
  ViewFraming view;
  // Each vertex's offset from the mesh's centre as the model was read,
  // before any turn: what "Frame model" puts back.
  std::vector<Vec3> unturnedOffsets;
  // How the model stands in the framed view (firstview.h): the turn of the
  // offsets that "Frame model" puts back, chosen once from the model.
  Mat4 firstTurn;
  // What the scene has to say: why the skin file or the last shader pair
  // could not be used, why the solver cannot drive this mesh; "" for none.
  std::string skinMessage;
  std::string shaderMessage;
  std::string solverUnavailable;
  // The clip the model plays, when it moves.
  std::optional<AnimationPlayback> playback;
  // Each material's fur switch, and each group's material (groups in the
  // order the mesh numbers them).
  std::vector<MaterialSwitch> materials;
  std::vector<uint32_t> groupMaterial;
  // The regrowth in flight and when it started.
  std::unique_ptr<ShellGrowthJob> growth;
  std::chrono::steady_clock::time_point growthStart;
  std::unique_ptr<SolverDrive> solver;
  // The hair welded where the model repeats a position (shared mesh build
  // only), and the welded step's scratch space.
  PositionWeld weld;
  std::vector<Vec3> weldNormals;
  GroomState groom;
  GroomPainting painting;  // groom mode's strokes, undo steps and brush
  // The shells' surface: the triangle target it was made for (0: every
  // face) and why the last one fell back to every face, or "".
  size_t shellTarget = 0;
  std::string shellDetailWarning;
  // The shell face lists wait for the first surface to be chosen.
  bool shellListsPending = false;
  HairSleep hairSleep;  // the settled hair laid at its rest and not stepped
};

// What a change of the scene's settings leaves for the panel to show: the
// change refused (the panel's draft goes back to what the scene shows; the
// scene's messages say why), or the spring solver asked for but the hair
// step driving instead.
struct SettingsOutcome {
  bool refused = false;
  bool driverFellBack = false;
};

// The panel's draft brought to what the outcome says of the scene.
inline void followOutcome(FurPreset& draft, const FurScene& scene, const SettingsOutcome& outcome) {
  if (outcome.refused) draft = scene.viewer->preset;
  if (outcome.driverFellBack) draft.dynamics.hairDriver = HairDriver::hairStep;
}
