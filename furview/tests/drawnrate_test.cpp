// The frame rate furview shows: only live frames count, a rest and its
// waits never enter the figure, the first figure waits for a second of
// frames, and the overlay's and the panel's texts say one figure.
#include "furview/loop/drawnrate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// One frame starting at a time, live or at rest.
struct FrameStart {
  double at;
  bool live;
};

struct RateCase {
  const char* name;
  std::vector<FrameStart> frames;
  std::optional<double> figure;  // after the last frame's start
};

class DrawnRateRun : public ::testing::TestWithParam<RateCase> {};

TEST_P(DrawnRateRun, CountsTheLiveFramesOnly) {
  DrawnRate rate;
  for (const FrameStart& frame : GetParam().frames) {
    countFrameEnd(rate, frame.at);
    if (frame.live) countLiveStart(rate, frame.at);
  }
  ASSERT_EQ(rate.framesPerSecond.has_value(), GetParam().figure.has_value());
  if (GetParam().figure) {
    EXPECT_NEAR(*rate.framesPerSecond, *GetParam().figure, 1e-9);
  }
}

// n live frames of `each` seconds from `from` on.
std::vector<FrameStart> live(double from, int n, double each) {
  std::vector<FrameStart> frames;
  for (int i = 0; i < n; ++i) frames.push_back({from + i * each, true});
  return frames;
}

std::vector<FrameStart> joined(std::vector<FrameStart> a, const std::vector<FrameStart>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const RateCase kRateCases[] = {
    // 40 frames of 25 ms: the 41st start ends a second of them.
    {"FortyFramesOfAQuarterOfATenth", live(0.0, 41, 0.025), 40.0},
    {"NoFigureBeforeASecondOfFrames", live(0.0, 30, 0.025), std::nullopt},
    {"TheFirstFrameAloneIsNoFigure", live(5.0, 1, 0.0), std::nullopt},
    // Ten live frames of 50 ms, a rest of a minute (its frames drawn at
    // once, then sleeps), and ten more: the minute is not counted.
    {"ARestInBetweenIsLeftOut",
     joined(joined(live(0.0, 10, 0.05), {{0.5, false}, {0.51, false}, {60.0, false}}), live(61.0, 11, 0.05)), 20.0},
    // A frame that takes two seconds is one frame in two seconds.
    {"OneSlowFrame", {{0.0, true}, {2.0, true}}, 0.5},
};

INSTANTIATE_TEST_SUITE_P(Runs, DrawnRateRun, ::testing::ValuesIn(kRateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawnRate, ANewFigureIsMadeOncePerSecondOfFrames) {
  DrawnRate rate;
  int figures = 0;
  for (int i = 0; i <= 100; ++i) {
    figures += countFrameEnd(rate, i * 0.05) ? 1 : 0;
    countLiveStart(rate, i * 0.05);
  }
  EXPECT_EQ(figures, 5);
  EXPECT_NEAR(*rate.framesPerSecond, 20.0, 1e-9);
}

struct TextCase {
  const char* name;
  FrameRateShown shown;
  const char* overlay;
  const char* panel;
};

class RateTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(RateTexts, SayOneFigure) {
  EXPECT_EQ(overlayRateText(GetParam().shown), GetParam().overlay);
  EXPECT_EQ(panelRateText(GetParam().shown), GetParam().panel);
}

INSTANTIATE_TEST_SUITE_P(
    States, RateTexts,
    ::testing::Values(TextCase{"Measuring", {std::nullopt, false}, "FPS: measuring", "Frame time: measuring"},
                      TextCase{"Live", {40.0, false}, "FPS:40.00", "Frame time 25.0 ms (40 frames/s)"},
                      TextCase{"SlowLive", {0.4, false}, "FPS:0.40", "Frame time 2500.0 ms (0.4 frames/s)"},
                      TextCase{"Resting", {38.0, true}, "Scene at rest", "Scene at rest (drawn at 38 frames/s)"},
                      TextCase{"RestingBeforeAnyFigure", {std::nullopt, true}, "Scene at rest", "Scene at rest"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
