// Trickling the queued input into frames: each frame takes events up to the
// first that would undo or blur a change the frame has already made.
#include "furview/loop/inputqueue.h"

namespace {

// What one frame has changed so far.
struct FrameChanges {
  uint32_t buttons = 0;  // bit per panel button
  std::bitset<kPanelKeySlots> keys;
  bool moved = false;
  bool wheeled = false;
  bool typed = false;
};

bool pointerMoves(const PanelInputState& state, const InputEvent& event) {
  return state.mouseX != static_cast<float>(event.x) || state.mouseY != static_cast<float>(event.y);
}

void movePointer(PanelInputState& state, FrameChanges& changes, const InputEvent& event) {
  if (!pointerMoves(state, event)) return;
  state.mouseX = static_cast<float>(event.x);
  state.mouseY = static_cast<float>(event.y);
  changes.moved = true;
}

bool typesCharacter(const InputEvent& event) { return event.kind == InputKind::key && event.down && event.code >= 32; }

std::vector<int> slotsOf(const InputEvent& event) {
  if (event.kind == InputKind::specialKey) {
    const int slot = kSpecialKeySlotBase + event.code;
    if (event.code < 0 || slot >= kPanelKeySlots) return {};
    return {slot};
  }
  return keySlotsOf(event);
}

// Whether the event must wait for the next frame.
bool waits(const PanelInputState& state, const FrameChanges& changes, const InputEvent& event) {
  switch (event.kind) {
    case InputKind::motion:
    case InputKind::passiveMotion:
      // A press or a wheel turn must be seen where it happened, before the
      // pointer leaves.
      return (changes.buttons != 0 || changes.wheeled) && pointerMoves(state, event);
    case InputKind::mouseButton: {
      if (pointerMoves(state, event) && changes.buttons != 0) return true;
      if (event.panelButton < 0 || event.panelButton >= kPanelMouseButtons) return false;
      const bool changesButton = state.mouseDown[event.panelButton] != event.down;
      return changesButton && ((changes.buttons & (1u << event.panelButton)) != 0 || changes.wheeled);
    }
    case InputKind::wheel:
      return changes.buttons != 0 || changes.moved || (pointerMoves(state, event) && changes.wheeled);
    case InputKind::key:
    case InputKind::specialKey: {
      bool changesKey = false, keyChangedAlready = false;
      for (const int slot : slotsOf(event)) {
        changesKey = changesKey || state.keysDown[slot] != event.down;
        keyChangedAlready = keyChangedAlready || changes.keys[slot];
      }
      if (changesKey && (keyChangedAlready || changes.typed || changes.buttons != 0)) return true;
      // A character typed after a click goes to what the click focused.
      return typesCharacter(event) && (changes.buttons != 0 || changes.wheeled);
    }
  }
  return false;
}

void apply(PanelFrameInput& frame, FrameChanges& changes, const InputEvent& event) {
  PanelInputState& state = frame.state;
  // A wheel turn's own position is no move that later turns must wait for;
  // a key's position is only where the pointer was, for the viewer.
  if (event.kind == InputKind::wheel) {
    state.mouseX = static_cast<float>(event.x);
    state.mouseY = static_cast<float>(event.y);
  } else if (event.kind != InputKind::key && event.kind != InputKind::specialKey) {
    movePointer(state, changes, event);
  }
  if (event.hasModifiers) state.modifiers = event.modifiers;
  switch (event.kind) {
    case InputKind::mouseButton:
      if (event.panelButton >= 0 && event.panelButton < kPanelMouseButtons &&
          state.mouseDown[event.panelButton] != event.down) {
        state.mouseDown[event.panelButton] = event.down;
        changes.buttons |= 1u << event.panelButton;
      }
      break;
    case InputKind::wheel:
      frame.wheel += static_cast<float>(event.wheelSteps);
      changes.wheeled = changes.wheeled || event.wheelSteps != 0;
      break;
    case InputKind::key:
    case InputKind::specialKey:
      for (const int slot : slotsOf(event)) {
        if (state.keysDown[slot] == event.down) continue;
        state.keysDown[slot] = event.down;
        changes.keys[slot] = true;
      }
      if (typesCharacter(event)) {
        frame.characters.push_back(static_cast<uint32_t>(event.code));
        changes.typed = true;
      }
      break;
    case InputKind::motion:
    case InputKind::passiveMotion:
      break;
  }
  frame.events.push_back(event);
}

}  // namespace

std::vector<int> keySlotsOf(const InputEvent& event) {
  const int c = event.code;
  if (event.kind != InputKind::key || c < 0 || c > 255) return {};
  if (c >= 1 && c <= 26) return {c, c - 1 + 'a', c - 1 + 'A'};
  if (c >= 'a' && c <= 'z') return {c, c - 'a' + 'A'};
  if (c >= 'A' && c <= 'Z') return {c, c - 'A' + 'a'};
  return {c};
}

PanelFrameInput takeFrameInput(InputQueue& queue) {
  PanelFrameInput frame;
  frame.state = queue.state;
  FrameChanges changes;
  while (!queue.pending.empty()) {
    const InputEvent& event = queue.pending.front();
    if (!frame.events.empty() && waits(frame.state, changes, event)) break;
    apply(frame, changes, event);
    queue.pending.pop_front();
  }
  queue.state = frame.state;
  return frame;
}

bool reachesViewer(const InputEvent& event, bool panelWantsMouse, bool panelWantsKeyboard) {
  switch (event.kind) {
    case InputKind::mouseButton:
      return !event.down || !panelWantsMouse;
    case InputKind::motion:
    case InputKind::wheel:
      return !panelWantsMouse;
    case InputKind::key:
      return event.down && !panelWantsKeyboard;
    case InputKind::passiveMotion:
    case InputKind::specialKey:
      return false;
  }
  return false;
}
