// furview's frame rate end to end on a virtual display: the overlay and the
// panel say one figure of the frames actually drawn (each text as drawn is
// logged with --log-rate), nothing before the first second of frames, the
// rest said as such, and no figure falling with the time spent at rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "furview/tests/furview_window_support.h"
#include "testsupport/temp_folder.h"

namespace {

// Every frame lasts 30 ms at least: no honest figure passes 1000 / 30.
constexpr int kFrameDelayMs = 30;

struct RateLine {
  std::string overlay, panel;
};

// The rate lines logged so far, in order.
std::vector<RateLine> rateLines(const std::string& out) {
  static const std::regex line("furview: frame rate: overlay \"([^\"]*)\", panel \"([^\"]*)\"\n");
  std::vector<RateLine> lines;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it) {
    lines.push_back(RateLine{(*it)[1], (*it)[2]});
  }
  return lines;
}

// The figure of "FPS:38.00", or a negative number for any other text.
double overlayFigure(const std::string& text) {
  return text.rfind("FPS:", 0) == 0 && text != "FPS: measuring" ? std::stod(text.substr(4)) : -1.0;
}

// Whether the last rate line says the rest in both places (the panel, built
// before its frame knows it rests, says it a frame after the overlay).
bool bothSayTheRest(const std::string& out) {
  const std::vector<RateLine> lines = rateLines(out);
  return !lines.empty() && lines.back().overlay == "Scene at rest" && lines.back().panel.rfind("Scene at rest", 0) == 0;
}

// Waits (draining the program's pipes) until ready() or the limit.
template <typename Ready>
bool waitUntil(RunningFurview& viewer, Ready ready) {
  for (int waited = 0; waited < kFurviewTimeoutMs && !viewer.run.exited; waited += 100) {
    if (ready()) return true;
    viewer.wait(100);
  }
  return ready();
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Each live line: the panel's frames a second and frame time agree with the
// overlay's figure within 10 %. Returns the overlay's figures.
std::vector<double> checkLiveLines(const std::vector<RateLine>& lines, size_t from, size_t to) {
  static const std::regex panelLive("Frame time ([0-9.]+) ms \\(([0-9.]+) frames/s\\)");
  std::vector<double> figures;
  for (size_t i = from; i < to; ++i) {
    const double overlay = overlayFigure(lines[i].overlay);
    std::smatch panel;
    if (overlay < 0.0 || !std::regex_match(lines[i].panel, panel, panelLive)) continue;
    const double milliseconds = std::stod(panel[1]), perSecond = std::stod(panel[2]);
    std::printf("overlay %.2f frames/s, panel %.1f ms (%.1f frames/s)\n", overlay, milliseconds, perSecond);
    EXPECT_NEAR(perSecond, overlay, 0.1 * overlay) << lines[i].panel;
    EXPECT_NEAR(1000.0 / milliseconds, overlay, 0.1 * overlay) << lines[i].panel;
    EXPECT_LE(overlay, 1000.0 / kFrameDelayMs + 0.5) << "every frame lasts " << kFrameDelayMs << " ms at least";
    figures.push_back(overlay);
  }
  return figures;
}

TEST(FurviewFrameRate, TheOverlayAndThePanelSayOneFigureAndTheRestIsSaidAsSuch) {
  TempFolder folder("furview-rate");
  RunningFurview viewer({shippedDog(), "--log-rate", "--log-rest", "--frame-delay", std::to_string(kFrameDelayMs)},
                        folder.path.string(), "furview - dog.obj");
  ASSERT_NE(viewer.display, nullptr) << "needs an X display";
  ASSERT_NE(viewer.window, 0u) << viewer.run.out << viewer.run.err;
  // A slow drag of two seconds keeps the scene drawn live for longer than
  // the first figure needs (a still dog's hair may settle before that).
  dragMouse(viewer.display, viewer.window, 1, 700, 250, 780, 250, 40, 50);
  movePointer(viewer, 990, 490);

  // The hair settles and the scene rests; the rest is said in both places.
  ASSERT_TRUE(waitUntil(viewer, [&] { return bothSayTheRest(viewer.run.out); })) << viewer.run.out;
  std::vector<RateLine> lines = rateLines(viewer.run.out);
  // The first frames show no figure: there is none yet.
  EXPECT_EQ(lines.front().overlay, "FPS: measuring");
  EXPECT_EQ(lines.front().panel, "Frame time: measuring");
  const size_t restAt = lines.size() - 1;
  const std::vector<double> before = checkLiveLines(lines, 0, restAt);
  ASSERT_FALSE(before.empty()) << "a figure while the model was dragged and its hair settled\n" << viewer.run.out;
  const double slowest = *std::min_element(before.begin(), before.end());

  // Resting a good while, then woken by a drag: no figure counts the time
  // spent at rest (it would fall to a fraction of the frames' own rate).
  const size_t rests = count(viewer.run.out, "the scene rests");
  viewer.wait(5000);
  EXPECT_EQ(count(viewer.run.out, "the scene is drawn live"), count(viewer.run.out, "the scene rests") - 1)
      << "still at rest";
  dragMouse(viewer.display, viewer.window, 1, 700, 250, 760, 250, 12, 100);
  movePointer(viewer, 990, 490);
  ASSERT_TRUE(waitUntil(viewer, [&] { return count(viewer.run.out, "the scene rests") > rests; })) << viewer.run.out;
  ASSERT_TRUE(waitUntil(viewer, [&] { return bothSayTheRest(viewer.run.out); })) << viewer.run.out;
  lines = rateLines(viewer.run.out);
  const std::vector<double> after = checkLiveLines(lines, restAt + 1, lines.size());
  EXPECT_FALSE(after.empty()) << "a figure while the dragged hair settled\n" << viewer.run.out;
  for (double figure : after) {
    EXPECT_GT(figure, slowest / 3.0) << "a figure after the rest counts the rest's time";
  }
  savePicture(viewer.capture(), "furview-rate-at-rest");
}

}  // namespace
