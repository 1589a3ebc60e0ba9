// The overlay's frame-rate rule: a new rate once more than a second passed.
#include <cstdio>

#include "app/overlay.h"

bool countFrame(OverlayState& state, int32_t nowMs) {
  state.frameCount += 1;
  const int32_t elapsed = nowMs - state.fpsTimeBase;
  if (elapsed <= 1000) return false;
  const double rate = state.frameCount * 1000.0 / elapsed;
  std::snprintf(state.fpsText, sizeof state.fpsText, "FPS:%4.2f", rate);
  state.fpsTimeBase = nowMs;
  state.frameCount = 0;
  return true;
}
