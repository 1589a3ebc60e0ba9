// Reading a frame back before its swap and comparing two of them.
#include "tools/furbench/picture_diff.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "app/application.h"

namespace {

struct Capture {
  std::vector<uint8_t> rgba;
};

// The overlay is the last thing drawn before the swap.
void captureMark(void* context, FramePhase phase) {
  if (phase != FramePhase::overlay) return;
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  auto* capture = static_cast<Capture*>(context);
  capture->rgba.assign(static_cast<size_t>(viewport[2]) * viewport[3] * 4, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, capture->rgba.data());
}

}  // namespace

std::vector<uint8_t> drawAndRead(Viewer& viewer, FrameKind kind, FurGeometry& resident) {
  Capture capture;
  FramePath path = framePathOf(kind);
  path.update = false;
  FurObject& first = *viewer.scene.object;
  if (kind == FrameKind::floor) std::swap(first.geometry, resident);
  runFrame(viewer, path, PhaseMarks{captureMark, &capture});
  if (kind == FrameKind::floor) std::swap(first.geometry, resident);
  glFinish();
  return std::move(capture.rgba);
}

PictureDiff comparePictures(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  PictureDiff diff;
  if (a.size() != b.size()) {
    diff.largest = 255;
    diff.pixels = diff.differing = diff.beyondOneStep = std::max(a.size(), b.size()) / 4;
    return diff;
  }
  diff.pixels = a.size() / 4;
  for (size_t i = 0; i + 3 < a.size(); i += 4) {
    int worst = 0;
    for (size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(a[i + k]) - int(b[i + k])));
    diff.largest = std::max(diff.largest, worst);
    diff.differing += worst > 0;
    diff.beyondOneStep += worst > 1;
  }
  return diff;
}

PictureDiff compareFrames(Viewer& viewer, FrameKind a, FrameKind b, FurGeometry& resident) {
  // The frame-rate text must not change between the two: its clock is held
  // (a time base in the future never ends an interval) and put back after.
  const OverlayState saved = viewer.overlay;
  viewer.overlay.fpsTimeBase = std::numeric_limits<int32_t>::max();
  const std::vector<uint8_t> first = drawAndRead(viewer, a, resident);
  const std::vector<uint8_t> second = drawAndRead(viewer, b, resident);
  viewer.overlay = saved;
  return comparePictures(first, second);
}
