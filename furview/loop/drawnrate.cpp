// Counting the frames drawn live and saying the figure.
#include "furview/loop/drawnrate.h"

#include <algorithm>
#include <cstdio>

namespace {

// Frames a second as the panel says them: whole above 10, else to a tenth
// (a slow model's 0.4 is no 0).
std::string rateFigure(double framesPerSecond) {
  char text[32];
  // Whole from 10 up, otherwise to a tenth: 38.4 gives "38", 0.42 gives "0.4", and 9.96 gives
  // "10.0".
  std::snprintf(text, sizeof text, framesPerSecond >= 10.0 ? "%.0f" : "%.1f", framesPerSecond);
  return text;
}

}  // namespace

bool countFrameEnd(DrawnRate& rate, double nowSeconds) {
  // With no live start, the frame that just ended was at rest, or no frame came before it, so
  // nothing is counted.
  if (!rate.liveStart) return false;
  rate.frames += 1;
  rate.seconds += std::max(0.0, nowSeconds - *rate.liveStart);
  // Cleared so that each live frame is counted once, even if this is called again before the next
  // countLiveStart.
  rate.liveStart.reset();
  if (rate.seconds < kRateIntervalSeconds) return false;
  // For example, 40 frames over 1.02 s give about 39.2; the frames and the time then start over
  // for the next figure.
  rate.framesPerSecond = rate.frames / rate.seconds;
  rate.frames = 0;
  rate.seconds = 0.0;
  return true;
}

void countLiveStart(DrawnRate& rate, double nowSeconds) { rate.liveStart = nowSeconds; }

std::string overlayRateText(const FrameRateShown& shown) {
  if (shown.resting) return "Scene at rest";
  if (!shown.framesPerSecond) return "FPS: measuring";
  char text[32];
  std::snprintf(text, sizeof text, "FPS:%4.2f", *shown.framesPerSecond);
  return text;
}

std::string panelRateText(const FrameRateShown& shown) {
  char text[96];
  if (shown.resting) {
    if (!shown.framesPerSecond) return "Scene at rest";
    std::snprintf(text, sizeof text, "Scene at rest (drawn at %s frames/s)", rateFigure(*shown.framesPerSecond).c_str());
    return text;
  }
  if (!shown.framesPerSecond) return "Frame time: measuring";
  // The frame time is the figure's inverse: 38 frames/s gives 1000 / 38, about 26.3 ms.
  std::snprintf(text, sizeof text, "Frame time %.1f ms (%s frames/s)", 1000.0 / *shown.framesPerSecond,
                rateFigure(*shown.framesPerSecond).c_str());
  return text;
}
