// Painting the groom: the brush's tools on the vertices under it, the
// partner place across a mirror plane of the model, and strokes kept for
// undo and redo. Pure: no OpenGL.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "groom/groom.h"

struct FurMesh;

enum class GroomTool { longer, shorter, denser, thinner, comb, smooth, reset, count };

// The tool's name as the panel shows it.
const char* groomToolName(GroomTool tool);

struct GroomBrush {
  GroomTool tool = GroomTool::longer;
  float radius = 0.1f;    // in the mesh's units
  float strength = 0.5f;  // 0 to 1
};

// How much a dab acts at distance d from its centre: full over the inner
// half of the radius, then falling to 0 at the rim.
float brushFalloff(float distance, float radius);

// One dab of the brush at centre on the given vertices (those within its
// radius). stroke is the stroke's direction at the dab (the comb's), zero
// when it has not moved yet. Each vertex's value before its first change in
// the stroke is noted in the stroke.
struct GroomStroke;
void applyBrushDab(Groom& groom, const FurMesh& mesh, const std::vector<uint32_t>& neighbours,
                   std::span<const uint32_t> vertices, const GroomBrush& brush, Vec3 centre, Vec3 stroke,
                   GroomStroke& record);

// ---- Undo and redo (groomhistory.cpp) ----

struct GroomChange {
  uint32_t vertex = 0;
  GroomVertex before;
  GroomVertex after;
};

// The stroke being painted: the vertices touched and their values before.
struct GroomStroke {
  std::vector<uint8_t> touched;  // per vertex
  std::vector<GroomChange> changes;  // before filled on the first touch, after at the end
};

// Notes the vertex's value before its first change in the stroke.
void noteStrokeVertex(GroomStroke& stroke, const Groom& groom, uint32_t vertex);

inline constexpr size_t kGroomUndoSteps = 100;

struct GroomHistory {
  std::deque<std::vector<GroomChange>> undo;  // oldest first
  std::vector<std::vector<GroomChange>> redo;  // the next to redo last
};

// Ends the stroke: its changes (with their values after) become one undo
// step, redo is dropped, and the oldest step goes beyond kGroomUndoSteps.
// A stroke that changed nothing leaves the history alone.
void finishStroke(GroomHistory& history, GroomStroke& stroke, const Groom& groom);

// One step back or forward; the vertices it set go into changed. False
// when there is none.
bool undoGroom(GroomHistory& history, Groom& groom, std::vector<uint32_t>& changed);
bool redoGroom(GroomHistory& history, Groom& groom, std::vector<uint32_t>& changed);

// A whole-groom change (reset all, a loaded mask) as one undo step.
void recordWholeChange(GroomHistory& history, const Groom& before, const Groom& after);

// ---- Mirror ----

// The model's axis a mirrored stroke crosses (the plane through the centre
// across it, in the model's own unturned frame).
enum class MirrorAxis { off, x, y, z };

// The vertex across the mirror plane from vertex, by the unturned offsets
// (the nearest to its mirror image within maxDistance), or nothing.
struct UniformGrid;
std::optional<uint32_t> mirrorPartner(const UniformGrid& offsetGrid, std::span<const Vec3> unturnedOffsets,
                                      uint32_t vertex, MirrorAxis axis, float maxDistance);
