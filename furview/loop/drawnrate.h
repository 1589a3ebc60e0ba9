// The frame rate furview shows, one figure for the overlay and the panel:
// frames actually drawn per second of the time they took. Only live frames
// (the scene stepped and drawn) count; a frame that shows the scene at rest
// ends the run, so the rest's frames and the waits for the user never
// enter the figure. Before the first second of live frames there is no
// figure to show. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The figure is made again once the counted frames took this long.
inline constexpr double kRateIntervalSeconds = 1.0;

struct DrawnRate {
  std::optional<double> framesPerSecond;  // the last figure; empty until one is measured
  std::optional<double> liveStart;        // when the last frame started, if it was a live one (seconds)
  int32_t frames = 0;                     // live frames counted towards the next figure
  double seconds = 0.0;                   // the time they took
};

// A frame starts at nowSeconds (a steady clock): the frame before it, when
// it was live, ended then and is counted. True when a new figure was made.
bool countFrameEnd(DrawnRate& rate, double nowSeconds);

// The frame that started at nowSeconds turned out live: it steps and draws
// the scene (a frame at rest is never counted).
void countLiveStart(DrawnRate& rate, double nowSeconds);

// What the overlay and the panel say of the frame rate.
struct FrameRateShown {
  std::optional<double> framesPerSecond;  // empty: none measured yet
  bool resting = false;                   // the scene rests: its kept picture is shown
  bool operator==(const FrameRateShown&) const = default;
};

// The overlay's line: "FPS:38.00", "FPS: measuring" or "Scene at rest".
std::string overlayRateText(const FrameRateShown& shown);

// The panel's line: "Frame time 26.3 ms (38 frames/s)", "Frame time:
// measuring", or at rest "Scene at rest (drawn at 38 frames/s)".
std::string panelRateText(const FrameRateShown& shown);
