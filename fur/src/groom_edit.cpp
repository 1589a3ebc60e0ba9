// Grooming a scene: brush dabs on the posed surface, strokes as undo steps,
// and the groom file of the scene's model.
#include "fur/src/state.h"

namespace fur {

namespace {

// The tool is converted through its integer value, so the two tool enumerations must list their
// tools in the same order.
GroomBrush brushOf(const Brush& brush) {
  return GroomBrush{static_cast<::GroomTool>(static_cast<int>(brush.tool)), brush.radius, brush.strength};
}

}  // namespace

void beginStroke(Scene& scene) {
  GroomEdit& groom = scene.state->groom;
  groom.stroke = GroomStroke{};
  groom.stroking = true;
  // Clearing the last dab means the first dab of a stroke has no earlier point to take a direction
  // from.
  groom.lastDab.reset();
}

void dab(Scene& scene, const Brush& brush, Vec3 point, Vec3 dragDirection) {
  SceneState& state = *scene.state;
  GroomEdit& groom = state.groom;
  // A dab outside a stroke becomes a stroke of its own, begun and ended here, so it is one undo
  // step.
  const bool single = !groom.stroking;
  if (single) beginStroke(scene);
  groom.scratch.clear();
  // scratch is emptied and then filled with the vertices within the radius, and seen is passed in
  // to be reused across dabs.
  verticesWithin(currentFaceGrid(state), *state.fur.mesh, point, brush.radius, groom.scratch, groom.seen);
  Vec3 along = dragDirection;
  // With no drag direction given, the move from the previous dab is used instead; on a stroke's
  // first dab it stays zero.
  if (length(along) == 0.0f && groom.lastDab) along = point - *groom.lastDab;
  applyBrushDab(groom.groom, *state.fur.mesh, groom.neighbours, groom.scratch, brushOf(brush), point, along,
                groom.stroke);
  groom.lastDab = point;
  // Only the vertices the dab reached are brought up to date.
  refreshGroom(state, &groom.scratch);
  if (single) endStroke(scene);
}

void endStroke(Scene& scene) {
  GroomEdit& groom = scene.state->groom;
  // Ending when no stroke is open does nothing, so a second call is harmless.
  if (!groom.stroking) return;
  finishStroke(groom.history, groom.stroke, groom.groom);
  groom.stroking = false;
  groom.lastDab.reset();
}

void stroke(Scene& scene, const Brush& brush, const std::vector<Vec3>& points) {
  beginStroke(scene);
  // All the points are dabbed inside one stroke, so the whole list is undone in one step.
  for (const Vec3& point : points) dab(scene, brush, point);
  endStroke(scene);
}

bool undo(Scene& scene) {
  SceneState& state = *scene.state;
  std::vector<uint32_t> changed;
  // When undoGroom returns false, nothing is refreshed and false is passed on; redo works the same
  // way.
  if (!undoGroom(state.groom.history, state.groom.groom, changed)) return false;
  refreshGroom(state, &changed);
  return true;
}

bool redo(Scene& scene) {
  SceneState& state = *scene.state;
  std::vector<uint32_t> changed;
  if (!redoGroom(state.groom.history, state.groom.groom, changed)) return false;
  refreshGroom(state, &changed);
  return true;
}

std::optional<Failure> saveGroom(const Scene& scene, const std::string& path) {
  const SceneState& state = *scene.state;
  // The fingerprint is taken of the unturned offsets, so the file matches the mesh however the
  // model has moved since.
  return writeGroomFile(path, state.groom.groom, groomFingerprint(state.fur.unturnedOffsets, *state.fur.mesh));
}

}  // namespace fur
