// The panel frame's display size and time step as furview sets them from
// GLUT's values before ImGui::NewFrame(): the window's size, the time since
// the last frame in seconds, never a step ImGui refuses.
#include "furview/panel/panelframe.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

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

// ---- Queued input reaching ImGui a frame at a time ----

InputEvent mouseButton(bool down, int x, int y) {
  InputEvent e;
  e.kind = InputKind::mouseButton;
  e.down = down;
  e.panelButton = 0;
  e.x = x;
  e.y = y;
  e.hasModifiers = true;
  return e;
}

InputEvent characterKey(int code, bool down) {
  InputEvent e;
  e.kind = InputKind::key;
  e.code = code;
  e.down = down;
  e.hasModifiers = true;
  return e;
}

// Frames of half a second, as a heavy model draws them: every queued event
// arrived during the frame before.
void runQueuedFrames(HeadlessImGui& ui, InputQueue& queue, const std::function<void()>& draw) {
  for (int guard = 0; hasPendingInput(queue) && guard < 100; ++guard) {
    ImGui::GetIO().DeltaTime = 0.5f;
    feedPanelInput(ImGui::GetIO(), takeFrameInput(queue));
    ui.frame(draw);
  }
  EXPECT_FALSE(hasPendingInput(queue));
}

TEST(QueuedPanelInput, EveryQuickClickInOneSlowFrameTogglesTheCheckbox) {
  HeadlessImGui ui;
  bool checked = false;
  ImVec2 centre;
  const auto draw = [&] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::Begin("panel");
    ImGui::Checkbox("render fur", &checked);
    centre = ImVec2((ImGui::GetItemRectMin().x + 10.0f), (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) / 2);
    ImGui::End();
  };
  // A window is hidden in its first frame: the click goes to the second.
  ui.frame(draw);
  ui.frame(draw);
  InputQueue queue;
  for (int click = 1; click <= 5; ++click) {
    const int x = static_cast<int>(centre.x), y = static_cast<int>(centre.y);
    pushInput(queue, mouseButton(true, x, y));
    pushInput(queue, mouseButton(false, x, y));
    runQueuedFrames(ui, queue, draw);
    EXPECT_EQ(checked, click % 2 == 1) << "click " << click;
  }
  EXPECT_EQ(ui.errors(), std::vector<std::string>{});
}

TEST(QueuedPanelInput, BackspaceTapsInOneSlowFrameEachDeleteOneCharacter) {
  HeadlessImGui ui;
  char text[64] = "furview.toml";
  ImVec2 fieldEnd;
  const auto draw = [&] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::Begin("panel");
    ImGui::SetNextItemWidth(300.0f);
    ImGui::InputText("file", text, sizeof text);
    // Right of the text inside the field: a click there puts the cursor at
    // the text's end.
    fieldEnd = ImVec2(ImGui::GetItemRectMin().x + 280.0f, (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) / 2);
    ImGui::End();
  };
  ui.frame(draw);
  ui.frame(draw);
  InputQueue queue;
  pushInput(queue, mouseButton(true, static_cast<int>(fieldEnd.x), static_cast<int>(fieldEnd.y)));
  pushInput(queue, mouseButton(false, static_cast<int>(fieldEnd.x), static_cast<int>(fieldEnd.y)));
  for (int tap = 0; tap < 5; ++tap) {
    pushInput(queue, characterKey(HeadlessImGui::kBackspaceKey, true));
    pushInput(queue, characterKey(HeadlessImGui::kBackspaceKey, false));
  }
  runQueuedFrames(ui, queue, draw);
  EXPECT_STREQ(text, "furview");
  // Typed characters arrive in order too.
  for (const char c : std::string("-2.toml")) {
    pushInput(queue, characterKey(c, true));
    pushInput(queue, characterKey(c, false));
  }
  runQueuedFrames(ui, queue, draw);
  EXPECT_STREQ(text, "furview-2.toml");
  EXPECT_EQ(ui.errors(), std::vector<std::string>{});
}

}  // namespace
