// Display size, time step and input for the panel's ImGui frame.
#include "furview/panel/panelframe.h"

#include <algorithm>

void preparePanelFrame(ImGuiIO& io, PanelClock& clock, int width, int height, int nowMs) {
  io.DisplaySize = ImVec2(static_cast<float>(std::max(width, 0)), static_cast<float>(std::max(height, 0)));
  // A clock that did not move (or went back) still gives a step ImGui takes.
  io.DeltaTime = clock.lastMs < 0 ? kFirstPanelFrameSeconds : static_cast<float>(std::max(nowMs - clock.lastMs, 1)) / 1000.0f;
  clock.lastMs = nowMs;
}

void feedPanelInput(ImGuiIO& io, const PanelFrameInput& frame) {
  const PanelInputState& state = frame.state;
  io.MousePos = ImVec2(state.mouseX, state.mouseY);
  for (int i = 0; i < kPanelMouseButtons; ++i) io.MouseDown[i] = state.mouseDown[i];
  io.MouseWheel += frame.wheel;
  constexpr int slots = std::min(kPanelKeySlots, static_cast<int>(IM_ARRAYSIZE(io.KeysDown)));
  for (int i = 0; i < slots; ++i) io.KeysDown[i] = state.keysDown[i];
  io.KeyCtrl = state.modifiers.ctrl;
  io.KeyShift = state.modifiers.shift;
  io.KeyAlt = state.modifiers.alt;
  for (const uint32_t c : frame.characters) io.AddInputCharacter(c);
}
