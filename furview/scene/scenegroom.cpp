// The scene's groom on its mesh and in its file.
#include "furview/scene/scenegroom.h"

#include "furview/scene/furscene.h"
#include "image/imagefile.h"
#include "render/furobject.h"

namespace {

FurMesh& sceneMesh(FurScene& scene) { return *scene.viewer->scene.object->furMesh; }

// The plain programs stay until a groom needs the groomed ones; from then
// on they stay (a plain groom draws the same with either).
void useGroomShading(FurScene& scene) {
  const FurMesh& mesh = sceneMesh(scene);
  FurObject& object = *scene.viewer->scene.object;
  // The switch happens once and never goes back. The programs are set up again only when there are
  // shells to draw with them.
  if (meshIsGroomed(mesh) && !object.groomShading) {
    object.groomShading = true;
    if (object.shellSet) initCgPrograms(object, scene.viewer->preset.surface.shellSpacing);
  }
}

}  // namespace

void setSceneGroom(FurScene& scene, Groom groom) {
  scene.groom.groom = std::move(groom);
  applyGroomToMesh(sceneMesh(scene), scene.groom.groom, scene.groom.neighbours);
  useGroomShading(scene);
}

void takeGroomVertices(FurScene& scene, std::span<const uint32_t> vertices) {
  applyGroomVertices(sceneMesh(scene), scene.groom.groom, scene.groom.neighbours, vertices);
  useGroomShading(scene);
}

void resetSceneGroom(FurScene& scene) {
  FurMesh& mesh = sceneMesh(scene);
  // All painting state, undo history included, starts empty, because its steps were made on the
  // old groom.
  scene.painting = GroomPainting{};
  scene.groom.neighbours = groomFrameNeighbours(mesh);
  // Neighbours and fingerprint are set first, because setSceneGroom and later file reads use them.
  scene.groom.print = groomFingerprint(scene.unturnedOffsets, mesh);
  setSceneGroom(scene, plainGroom(mesh.vertices.size()));
}

void followSceneGroom(FurScene& scene) {
  updateGroomRest(sceneMesh(scene), scene.groom.groom, scene.groom.neighbours);
}

std::optional<Failure> loadSceneGroom(FurScene& scene, const std::string& path) {
  // The read is checked against this mesh's vertex count and fingerprint. A failure leaves the
  // groom, the history and the file name untouched.
  GroomReadResult read = readGroomFile(path, sceneMesh(scene).vertices.size(), scene.groom.print);
  if (read.failure) return read.failure;
  // Recorded before the groom is replaced, so undo brings back the groom that was there.
  recordWholeChange(scene.painting.history, scene.groom.groom, *read.groom);
  setSceneGroom(scene, std::move(*read.groom));
  scene.groom.file = path;
  return std::nullopt;
}

std::optional<Failure> loadSceneMask(FurScene& scene, const std::string& path, MaskChannel channel) {
  TgaReadResult read = readImageFile(path);
  if (read.failure) return read.failure;
  const FurMesh& mesh = sceneMesh(scene);
  const auto coords = vertexTexCoords(*scene.viewer->scene.model, mesh, scene.viewer->preset.surface.meshBuild);
  Groom masked = scene.groom.groom;
  // A mask that reaches no vertex is a failure. The copy is dropped and the scene's groom stays as
  // it was.
  if (applyGroomMask(masked, *read.image, coords, channel) == 0) {
    return Failure{{Message{Stream::err, path + ": the model has no texture coordinates to lay it by\n"}}, 1};
  }
  recordWholeChange(scene.painting.history, scene.groom.groom, masked);
  setSceneGroom(scene, std::move(masked));
  return std::nullopt;
}

std::optional<Failure> saveSceneGroom(FurScene& scene, const std::string& path) {
  if (auto failure = writeGroomFile(path, scene.groom.groom, scene.groom.print)) return failure;
  // The file name is kept only after a successful write.
  scene.groom.file = path;
  return std::nullopt;
}
