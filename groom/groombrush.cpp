// The brush's tools, the stroke's record for undo, and the mirror partner.
#include "groom/groombrush.h"

#include <algorithm>
#include <cmath>

#include "furmesh/furmesh.h"
#include "groom/groompick.h"

namespace {

// Per dab, at full strength and falloff: lengths and densities change by
// this much, so a stroke builds up as it is painted over.
constexpr float kLengthPerDab = 0.25f;
constexpr float kDensityPerDab = 0.5f;

// Moves value by share of the way to target: toward(2, 1, 0.25) = 1.75; a share of 1 lands on
// target.
float toward(float value, float target, float share) { return value + (target - value) * share; }

}  // namespace

// GroomTool::count and values outside the enum fall through to an empty name.
const char* groomToolName(GroomTool tool) {
  switch (tool) {
    case GroomTool::longer: return "Longer";
    case GroomTool::shorter: return "Shorter";
    case GroomTool::denser: return "Denser";
    case GroomTool::thinner: return "Thinner";
    case GroomTool::comb: return "Comb";
    case GroomTool::smooth: return "Smooth";
    case GroomTool::reset: return "Reset";
    case GroomTool::count: break;
  }
  return "";
}

// Full weight out to half the radius, then linear down to 0 at the edge: distance 0.585 with
// radius 0.78 gives r = 0.75 and a weight of 0.5. A radius of 0 or less weighs nothing.
float brushFalloff(float distance, float radius) {
  if (radius <= 0.0f) return 0.0f;
  const float r = distance / radius;
  if (r <= 0.5f) return 1.0f;
  if (r >= 1.0f) return 0.0f;
  return (1.0f - r) * 2.0f;
}

void applyBrushDab(Groom& groom, const FurMesh& mesh, const std::vector<uint32_t>& neighbours,
                   std::span<const uint32_t> vertices, const GroomBrush& brush, Vec3 centre, Vec3 stroke,
                   GroomStroke& record) {
  // A groom of another vertex count is left untouched.
  if (groom.vertices.size() != mesh.vertices.size()) return;
  const float strength = std::clamp(brush.strength, 0.0f, 1.0f);
  // Smooth pulls toward the brush's weighted mean.
  GroomVertex mean{0.0f, 0.0f, 0.0f, 0.0f};
  // The mean is weighted by falloff alone, not by strength; when every weight is 0 (no vertices,
  // or all outside the radius), smoothing changes nothing.
  if (brush.tool == GroomTool::smooth) {
    float total = 0.0f;
    for (uint32_t i : vertices) {
      const float w = brushFalloff(length(mesh.vertices[i].position - centre), brush.radius);
      const GroomVertex& g = groom.vertices[i];
      mean.length += g.length * w;
      mean.density += g.density * w;
      mean.combU += g.combU * w;
      mean.combV += g.combV * w;
      total += w;
    }
    if (total <= 0.0f) return;
    mean = GroomVertex{mean.length / total, mean.density / total, mean.combU / total, mean.combV / total};
  }
  // A comb with no stroke direction returns before any vertex is noted, so the stroke records
  // nothing.
  if (brush.tool == GroomTool::comb && length(stroke) == 0.0f) return;
  for (uint32_t i : vertices) {
    const FurVertex& v = mesh.vertices[i];
    // With strength 0.5 inside half the radius, w = 0.5, so Longer adds 0.125 to the length.
    const float w = strength * brushFalloff(length(v.position - centre), brush.radius);
    if (w <= 0.0f) continue;
    // Noted before the change, so the record keeps each vertex's value from before the stroke
    // first touched it.
    noteStrokeVertex(record, groom, i);
    GroomVertex g = groom.vertices[i];
    switch (brush.tool) {
      case GroomTool::longer: g.length += kLengthPerDab * w; break;
      case GroomTool::shorter: g.length -= kLengthPerDab * w; break;
      case GroomTool::denser: g.density += kDensityPerDab * w; break;
      // Thinner removes density twice as fast as Denser adds it: 1.0 x w per dab.
      case GroomTool::thinner: g.density -= kDensityPerDab * w * 2.0f; break;
      case GroomTool::comb: {
        // The target is the full-strength comb toward the stroke in this vertex's own frame; the
        // current comb then moves w of the way to it.
        const Vec3 tangent = groomTangent(v.normal, mesh.vertices[neighbours[i]].position - v.position);
        GroomVertex target;
        setCombToward(target, v.normal, tangent, stroke, 1.0f);
        g.combU = toward(g.combU, target.combU, w);
        g.combV = toward(g.combV, target.combV, w);
        break;
      }
      case GroomTool::smooth:
        // Smooth moves half as far as the other tools at the same weight.
        g.length = toward(g.length, mean.length, w * 0.5f);
        g.density = toward(g.density, mean.density, w * 0.5f);
        g.combU = toward(g.combU, mean.combU, w * 0.5f);
        g.combV = toward(g.combV, mean.combV, w * 0.5f);
        break;
      case GroomTool::reset: {
        const GroomVertex plain;
        g.length = toward(g.length, plain.length, w);
        g.density = toward(g.density, plain.density, w);
        g.combU = toward(g.combU, 0.0f, w);
        g.combV = toward(g.combV, 0.0f, w);
        // The last bit snaps home, so a reset stroke leaves plain vertices.
        if (w >= 0.999f) g = plain;
        break;
      }
      case GroomTool::count: break;
    }
    // Every result is clamped, so repeated Longer dabs stop at kMaxGroomLength.
    groom.vertices[i] = clampGroomVertex(g);
  }
}

void noteStrokeVertex(GroomStroke& stroke, const Groom& groom, uint32_t vertex) {
  // Sized to the groom on first use; a groom of another size starts the marks over.
  if (stroke.touched.size() != groom.vertices.size()) stroke.touched.assign(groom.vertices.size(), 0);
  if (stroke.touched[vertex] != 0) return;
  stroke.touched[vertex] = 1;
  stroke.changes.push_back(GroomChange{vertex, groom.vertices[vertex], {}});
}

// Fills each change's after value from the groom as it is now and drops vertices that ended where
// they began. The stroke is reset for the next one. A stroke that changed nothing leaves undo and
// redo as they were; otherwise it becomes one undo step, redo is cleared, and the oldest steps
// beyond kGroomUndoSteps are dropped.
void finishStroke(GroomHistory& history, GroomStroke& stroke, const Groom& groom) {
  std::vector<GroomChange> changes;
  for (GroomChange& change : stroke.changes) {
    change.after = groom.vertices[change.vertex];
    if (!(change.after == change.before)) changes.push_back(change);
  }
  stroke = GroomStroke{};
  if (changes.empty()) return;
  history.undo.push_back(std::move(changes));
  history.redo.clear();
  while (history.undo.size() > kGroomUndoSteps) history.undo.pop_front();
}

// Writes back the before values of the newest step, lists the vertices it wrote in changed for the
// channels to follow, and moves the step onto redo. Entries past the groom's size are skipped.
// Returns false when there is nothing to undo.
bool undoGroom(GroomHistory& history, Groom& groom, std::vector<uint32_t>& changed) {
  changed.clear();
  if (history.undo.empty()) return false;
  std::vector<GroomChange> step = std::move(history.undo.back());
  history.undo.pop_back();
  for (const GroomChange& change : step) {
    if (change.vertex >= groom.vertices.size()) continue;
    groom.vertices[change.vertex] = change.before;
    changed.push_back(change.vertex);
  }
  history.redo.push_back(std::move(step));
  return true;
}

// The same as undoGroom, in reverse: the after values are written back, and the step returns to
// undo.
bool redoGroom(GroomHistory& history, Groom& groom, std::vector<uint32_t>& changed) {
  changed.clear();
  if (history.redo.empty()) return false;
  std::vector<GroomChange> step = std::move(history.redo.back());
  history.redo.pop_back();
  for (const GroomChange& change : step) {
    if (change.vertex >= groom.vertices.size()) continue;
    groom.vertices[change.vertex] = change.after;
    changed.push_back(change.vertex);
  }
  history.undo.push_back(std::move(step));
  return true;
}

// Turns a whole-groom replacement into one undo step made of the vertices that differ. A change of
// vertex count clears the whole history instead.
void recordWholeChange(GroomHistory& history, const Groom& before, const Groom& after) {
  if (before.vertices.size() != after.vertices.size()) {
    history = GroomHistory{};
    return;
  }
  GroomStroke stroke;
  for (uint32_t i = 0; i < before.vertices.size(); ++i) {
    if (!(before.vertices[i] == after.vertices[i])) stroke.changes.push_back(GroomChange{i, before.vertices[i], {}});
  }
  finishStroke(history, stroke, after);
}

// Reflects the vertex's unturned offset across the axis's plane, so (0.3, 0.1, 0.2) on x gives
// (-0.3, 0.1, 0.2), then takes the nearest vertex within maxDistance. With the mirror off, or a
// vertex out of range, there is no partner.
std::optional<uint32_t> mirrorPartner(const UniformGrid& offsetGrid, std::span<const Vec3> unturnedOffsets,
                                      uint32_t vertex, MirrorAxis axis, float maxDistance) {
  if (axis == MirrorAxis::off || vertex >= unturnedOffsets.size()) return std::nullopt;
  Vec3 image = unturnedOffsets[vertex];
  if (axis == MirrorAxis::x) image.x = -image.x;
  if (axis == MirrorAxis::y) image.y = -image.y;
  if (axis == MirrorAxis::z) image.z = -image.z;
  return nearestPoint(offsetGrid, unturnedOffsets, image, maxDistance);
}
