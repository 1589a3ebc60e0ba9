// The window's input, queued between frames and handed to the panel a frame
// at a time. The panel's toolkit only looks at which buttons and keys are
// down when its frame starts, so a press and its release that both arrive
// while one slow frame is drawn would cancel out; here each frame takes
// events in order up to the first one that would change a button or key
// already changed in it, and the rest wait for the next frame. Pure: the
// window shell fills the events and applies what each frame takes.
#pragma once

#include <array>
#include <bitset>
#include <cfloat>
#include <cstdint>
#include <deque>
#include <vector>

enum class InputKind {
  mouseButton,    // a button went down or up at (x, y)
  motion,         // the pointer moved with a button held (a drag)
  passiveMotion,  // the pointer moved with no button held
  wheel,          // the wheel turned by wheelSteps at (x, y)
  key,            // a character key went down or up (code: the character, 0..255)
  specialKey,     // an arrow, function or paging key went down or up (code: the window system's number)
};

struct KeyModifiers {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool operator==(const KeyModifiers&) const = default;
};

// The panel numbers its mouse buttons left 0, right 1, middle 2.
inline constexpr int kPanelMouseButtons = 3;
// The panel's key slots: characters 0..255, special keys from 256 on.
inline constexpr int kPanelKeySlots = 512;
inline constexpr int kSpecialKeySlotBase = 256;

struct InputEvent {
  InputKind kind = InputKind::passiveMotion;
  bool down = false;        // mouseButton, key, specialKey
  int panelButton = -1;     // mouseButton: 0..2 as the panel numbers them, -1 for others (wheel buttons)
  int windowButton = 0;     // mouseButton: as the window system numbers it, for the viewer
  int x = 0, y = 0;         // the pointer (the panel takes it from mouse events only)
  int code = 0;             // key, specialKey
  int wheelSteps = 0;       // wheel: +1 away from the user, -1 towards
  bool hasModifiers = false;  // mouseButton, key, specialKey: the modifiers held then
  KeyModifiers modifiers;
};

// What the panel sees down at the start of a frame.
struct PanelInputState {
  float mouseX = -FLT_MAX, mouseY = -FLT_MAX;  // unknown before the first event
  std::array<bool, kPanelMouseButtons> mouseDown{};
  std::bitset<kPanelKeySlots> keysDown;
  KeyModifiers modifiers;
};

// One frame's share of the queue.
struct PanelFrameInput {
  PanelInputState state;           // after this frame's events
  float wheel = 0.0f;              // wheel steps in this frame
  std::vector<uint32_t> characters;  // typed in this frame, in order
  std::vector<InputEvent> events;  // the events taken, in order (the viewer's share is picked from them)
};

struct InputQueue {
  std::deque<InputEvent> pending;
  PanelInputState state;  // as the last frame left it
};

inline void pushInput(InputQueue& queue, const InputEvent& event) { queue.pending.push_back(event); }
inline bool hasPendingInput(const InputQueue& queue) { return !queue.pending.empty(); }

// The key slots a character key sets: letters under both cases, and the
// control letters 1..26 also under the letter they come from (the window
// system cannot tell Ctrl+I from Tab).
std::vector<int> keySlotsOf(const InputEvent& event);

// Takes this frame's events from the front of the queue, stopping before
// the first one that would change a mouse button or key already changed in
// this frame (or that could not be told apart from such a change: a move
// or a typed character after a button change, a wheel turn after a move).
// At least one event is taken when any is pending.
PanelFrameInput takeFrameInput(InputQueue& queue);

// Whether an event taken this frame goes on to the viewer, given what the
// panel wants after seeing the frame's input: presses, drags and keys the
// panel does not take (the wheel zooms the scene where the panel does not
// scroll); a button's release always (a drag begun on the scene
// ends even when the pointer comes up over the panel).
bool reachesViewer(const InputEvent& event, bool panelWantsMouse, bool panelWantsKeyboard);
