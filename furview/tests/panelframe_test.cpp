// The panel frame's display size and time step as furview sets them from
// GLUT's values before ImGui::NewFrame(): the window's size, the time since
// the last frame in seconds, never a step ImGui refuses.
#include "furview/panelframe.h"

#include <gtest/gtest.h>

#include <ostream>

#include "headless_imgui.h"

namespace {

struct FrameCase {
  const char* name;
  int lastMs;  // the clock before the frame
  int width, height, nowMs;
  float width_, height_, deltaSeconds;  // what io holds afterwards
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class PanelFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(PanelFrame, SetsSizeAndStepAndAdvancesTheClock) {
  HeadlessImGui ui;
  ImGuiIO& io = ImGui::GetIO();
  PanelClock clock{GetParam().lastMs};
  preparePanelFrame(io, clock, GetParam().width, GetParam().height, GetParam().nowMs);
  EXPECT_EQ(io.DisplaySize.x, GetParam().width_);
  EXPECT_EQ(io.DisplaySize.y, GetParam().height_);
  EXPECT_FLOAT_EQ(io.DeltaTime, GetParam().deltaSeconds);
  EXPECT_EQ(clock.lastMs, GetParam().nowMs);
  // ImGui takes the frame (it asserts on a step of zero or a negative size).
  ui.frame([] { ImGui::TextUnformatted("frame"); });
  EXPECT_EQ(ImGui::GetFrameCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Clock, PanelFrame,
    ::testing::Values(FrameCase{"FirstFrame", -1, 1000, 500, 5000, 1000.0f, 500.0f, kFirstPanelFrameSeconds},
                      FrameCase{"FortyMillisecondsLater", 1000, 1200, 660, 1040, 1200.0f, 660.0f, 0.040f},
                      FrameCase{"SameMillisecond", 1000, 1000, 500, 1000, 1000.0f, 500.0f, 0.001f},
                      FrameCase{"ClockWentBack", 1000, 1000, 500, 990, 1000.0f, 500.0f, 0.001f},
                      FrameCase{"MinimisedWindow", 1000, 0, 0, 1016, 0.0f, 0.0f, 0.016f}),
    [](const auto& info) { return std::string(info.param.name); });

// Frames started within one millisecond of each other, as a fast machine
// draws them, each reach ImGui with a step it takes.
TEST(PanelFrame, ManyFramesInOneMillisecond) {
  HeadlessImGui ui;
  PanelClock clock;
  for (int frame = 1; frame <= 5; ++frame) {
    preparePanelFrame(ImGui::GetIO(), clock, 800, 600, 250);
    ui.frame([] { ImGui::TextUnformatted("frame"); });
    EXPECT_EQ(ImGui::GetFrameCount(), frame);
    EXPECT_GT(ImGui::GetIO().DeltaTime, 0.0f);
  }
  EXPECT_EQ(ui.errors(), std::vector<std::string>{});
}

}  // namespace
