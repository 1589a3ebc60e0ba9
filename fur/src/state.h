// The library's own side of its public handles: a model as read, and a
// scene with everything it owns. Only the library's sources include this.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fur/scene.h"
#include "furmesh/furmesh.h"
#include "groom/groom.h"
#include "groom/groombrush.h"
#include "groom/groompick.h"
#include "model/objmodel.h"
#include "render/furobject.h"

namespace fur {

struct ModelData {
  ObjModel model;  // as read: not yet centred
};

// The scene's fur: the model placed, its fur mesh and the object drawn over
// it. Made whole beside a live one when a change needs it, then swapped in.
struct SceneFur {
  std::unique_ptr<ObjModel> model;
  std::unique_ptr<FurMesh> mesh;
  std::unique_ptr<FurObject> object;  // released before the mesh it draws
  // Each vertex's offset from the centre as made, before any motion: what
  // the groom file's fingerprint is taken of.
  std::vector<Vec3> unturnedOffsets;
};

struct GroomEdit {
  Groom groom;
  std::vector<uint32_t> neighbours;
  GroomHistory history;
  GroomStroke stroke;
  bool stroking = false;
  std::optional<Vec3> lastDab;
  std::vector<uint32_t> scratch;
  std::vector<uint8_t> seen;
};

// The hair's settling: the largest change of a hair direction in a step,
// staying small for a run of steps.
struct HairSettling {
  std::vector<Vec3> lastDirections;
  int32_t stillSteps = 0;
};

struct SceneState {
  std::shared_ptr<const ModelData> source;
  SettingsDocument document;
  SceneOptions options;
  std::string runtimeRoot;
  SceneFur fur;
  GroomEdit groom;
  HairSettling settling;
  // The face grid of the posed mesh, built again once the mesh has moved
  // or been replaced (currentFaceGrid).
  UniformGrid faceGrid;
  uint64_t gridStep = UINT64_MAX;  // the step it was built in; UINT64_MAX: none
  uint64_t steps = 0;
};

// The runtime files' folder of the library as installed or built.
std::string libraryRuntimeRoot();

// Makes the scene's fur for a document; nothing of state changes.
Result<SceneFur> makeSceneFur(const ModelData& source, const SettingsDocument& document, const SceneOptions& options,
                              const std::string& runtimeRoot);

// The face grid over the mesh as it stands, for picking and the brush.
const UniformGrid& currentFaceGrid(SceneState& state);

// The groom's channels on the scene's mesh brought up to date with the
// groom (after a new mesh, an undo, a dab).
void refreshGroom(SceneState& state, const std::vector<uint32_t>* changed);

}  // namespace fur
