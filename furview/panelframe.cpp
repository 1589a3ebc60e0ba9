// Display size and time step for the panel's ImGui frame.
#include "furview/panelframe.h"

#include <algorithm>

void preparePanelFrame(ImGuiIO& io, PanelClock& clock, int width, int height, int nowMs) {
  io.DisplaySize = ImVec2(static_cast<float>(std::max(width, 0)), static_cast<float>(std::max(height, 0)));
  // A clock that did not move (or went back) still gives a step ImGui takes.
  io.DeltaTime = clock.lastMs < 0 ? kFirstPanelFrameSeconds : static_cast<float>(std::max(nowMs - clock.lastMs, 1)) / 1000.0f;
  clock.lastMs = nowMs;
}
