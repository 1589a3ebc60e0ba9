// The benchmark's frames. The own frame is the app's display(); its phased
// twin below calls the same functions in the same order with a glFinish
// after each phase. The floor leaves out motion, normals, the hair step and
// the upload; the literal frame sends every corner by immediate mode.
#include "tools/furbench/bench_frames.h"

#include <epoxy/gl.h>
#include <GL/freeglut.h>

#include <utility>

#include "app/application.h"
#include "render/furobject.h"
#include "tools/furbench/alloc_count.h"
#include "tools/furbench/literal_passes.h"
#include "tools/furbench/timing.h"

namespace {

void mark(PhaseClock* clock, Phase phase) {
  if (clock == nullptr) return;
  glFinish();
  const double now = nowMs();
  clock->ms[phase] += now - clock->last;
  clock->last = now;
  const uint64_t allocs = allocCounts().mainThread;
  clock->frameThreadAllocs[phase] += static_cast<double>(allocs - clock->lastAllocs);
  clock->lastAllocs = allocs;
}

using SkinGeometryDraw = void (*)(FurObject& object);

// drawFur after its hair step and upload, with the skin and shell geometry
// sent the given way: skin state and skin, then shells, fins, profiles off.
void drawPasses(FurObject& object, SkinGeometryDraw skinGeometry, ShellGeometryDraw shellGeometry, PhaseClock* clock) {
  beginSkinPass(object);
  skinGeometry(object);
  mark(clock, kSkin);
  drawShellAndFinPasses(object, shellGeometry);
  mark(clock, kShells);
}

void drawObject(FrameKind kind, FurObject& object, FurGeometry& resident, PhaseClock* clock) {
  switch (kind) {
    case FrameKind::own:
      if (object.dynamic) stepHair(*object.hairDynamics);
      mark(clock, kHairStep);
      fillFurGeometry(object.geometry, *object.furMesh);
      uploadFurGeometry(object.geometry);
      mark(clock, kSubmission);
      drawPasses(object, drawSkin, drawShellGeometry, clock);
      break;
    case FrameKind::floor:
      std::swap(object.geometry, resident);
      drawPasses(object, drawSkin, drawShellGeometry, clock);
      std::swap(object.geometry, resident);
      break;
    case FrameKind::literal:
      if (object.dynamic) stepHair(*object.hairDynamics);
      mark(clock, kHairStep);
      drawPasses(object, drawSkinLiteral, drawShellGeometryLiteral, clock);
      break;
  }
}

}  // namespace

const char* phaseName(int phase) {
  static const char* const names[kPhaseCount] = {"clear+ground", "motion+normals", "hair step", "submission",
                                                 "skin",         "shells",         "overlay",   "swap"};
  return phase >= 0 && phase < kPhaseCount ? names[phase] : "?";
}

const char* frameKindName(FrameKind kind) {
  switch (kind) {
    case FrameKind::own: return "own";
    case FrameKind::floor: return "floor";
    case FrameKind::literal: return "literal";
  }
  return "?";
}

FurGeometry makeResidentGeometry() {
  FurGeometry resident;
  fillFurGeometry(resident, *scene->objects[0]->furMesh);
  uploadFurGeometry(resident);
  glFinish();
  return resident;
}

void runFrame(FrameKind kind, FurGeometry& resident, PhaseClock* clock) {
  if (kind == FrameKind::own && clock == nullptr) {
    display();
    glFinish();
    return;
  }
  if (clock != nullptr) {
    glFinish();
    clock->last = nowMs();
    clock->lastAllocs = allocCounts().mainThread;
    clock->frames += 1;
  }
  glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  FurObject& first = *scene->objects[0];
  drawGroundQuad(first);
  mark(clock, kClearGround);
  if (kind != FrameKind::floor) {
    FurMesh& mesh = *first.furMesh;
    applyPendingMotion(mesh);
    for (FurFace& face : mesh.faces) updateFaceNormal(face);
  }
  mark(clock, kMotionNormals);
  for (int i = 0; i < scene->objectCount; ++i) {
    // The script keeps fur rendering on and the debug drawings off.
    drawObject(kind, *scene->objects[i], resident, clock);
  }
  drawOverlay();
  mark(clock, kOverlay);
  glutSwapBuffers();
  glFinish();
  mark(clock, kSwap);
}
