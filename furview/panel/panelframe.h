// The platform's share of each ImGui frame, done by furview itself: the
// display size and the time since the last frame, from the values GLUT
// gives, and the frame's share of the queued input. Older GLUT back-ends start ImGui's frame inside their NewFrame and
// newer ones do not; doing this here lets furview call ImGui::NewFrame()
// itself, once per frame, with either. No GLUT and no GL here.
#pragma once

#include <imgui.h>

#include "furview/loop/inputqueue.h"

// When the last frame began, in GLUT's milliseconds; below zero before the
// first frame.
struct PanelClock {
  int lastMs = -1;
};

// The first frame's step: ImGui needs a time step above zero.
inline constexpr float kFirstPanelFrameSeconds = 1.0f / 60.0f;

// Sets io's display size (width x height pixels) and time step (nowMs from
// the last frame, 1 ms at least) and advances the clock.
void preparePanelFrame(ImGuiIO& io, PanelClock& clock, int width, int height, int nowMs);

// Hands one frame's share of the queued input to io before NewFrame: the
// pointer, the buttons and keys down, the modifiers, the wheel's steps and
// the characters typed.
void feedPanelInput(ImGuiIO& io, const PanelFrameInput& frame);
