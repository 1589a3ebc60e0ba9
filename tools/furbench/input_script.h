// The benchmark's input: one fixed, repeatable period of mouse and key input,
// applied straight to the app's input rules frame by frame. Every drag comes
// back to where it started, so each period leaves the model where it was.
#pragma once

struct DragState;
struct KeyTarget;

inline constexpr int kScriptFrames = 48;

// Applies the input of frame `frame` (0 .. kScriptFrames - 1) of the period.
void playScriptFrame(int frame, DragState& drag, const KeyTarget& keys);
