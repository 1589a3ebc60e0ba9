// The scene brought to new settings: the values read every frame at once,
// the strand volume regrown on the worker and taken in when it is done, the
// mesh, skin, fins, shaders and heights rebuilt as the change asks; a
// settings file loaded, and the keys the programs' table knows.
#pragma once

#include <optional>
#include <string>

#include "common/furpreset.h"
#include "furview/scene/furscene.h"

// After the viewer is made: takes the settings it was made with, fills the
// material table (every material furred when everyFace), and sets up the
// driver and the dynamics values the settings name.
void startScene(FurScene& scene, const FurPreset& settings, bool everyFace);

// Brings the scene to next (already valid): immediate values at once, a
// regrowth started on the worker, the rest rebuilt now. A skin file that
// cannot be read (skinMessage) or shaders that do not compile
// (shaderMessage) refuse the change: the scene stays as it was.
SettingsOutcome applySettings(FurScene& scene, const FurPreset& next);

// A settings file read and brought in through applySettings, then its
// materials' fur switches and its clip and speed (a clip the model lacks is
// named in the line). line: "Loaded PATH" (with the material names the
// model lacks), the reader's message (nothing of a bad file is taken), or
// "Not loaded: PATH: why" when applySettings refuses it (a skin that cannot
// be read, shaders that do not compile). read: the file's settings when it
// could be read, with what applySettings made of them.
struct SettingsLoad {
  std::string line;
  std::optional<FurPreset> read;
  SettingsOutcome outcome;
};
SettingsLoad loadSceneSettings(FurScene& scene, const std::string& path);

// A key the panel does not take: the settings' switches and gravity change
// through applySettings, the pushes act on the mesh, ESC asks the viewer to
// quit; 'f' or 'F' frames the model (frameModel). keyed: the switches and
// gravity as the key left them, when it was one of those.
struct SceneKey {
  std::optional<FurPreset> keyed;
  SettingsOutcome outcome;
};
SceneKey applySceneKey(FurScene& scene, unsigned char key);

// Takes a finished regrowth into the scene. taken: one was; failure: the
// worker's own failure text, when it failed.
struct GrowthIntake {
  bool taken = false;
  std::string failure;
};
GrowthIntake takeFinishedGrowth(FurScene& scene);

// The settings as the scene is built from them: the skin file resolved as
// resolveSkinPath does.
FurPreset scenePreset(const FurPreset& settings, const std::filesystem::path& root);
