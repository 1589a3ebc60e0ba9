// The keyboard table and the mouse drag rules.
#include "app/commands.h"

#include "furmesh/furmesh.h"

KeyOutcome applyKey(const KeyTarget& target, unsigned char key) {
  FurDisplay& flags = target.preset.display;
  switch (key) {
    case 27:
      return KeyOutcome::quit;
    case 'k':
      if (target.mesh != nullptr) pushVerticesK(*target.mesh);
      break;
    case 'l':
      if (target.mesh != nullptr) pushVerticesL(*target.mesh);
      break;
    case 'n':
      flags.showNormals = !flags.showNormals;
      break;
    case 'p':
      flags.showHairDirections = !flags.showHairDirections;
      break;
    case 'r':
      flags.renderFur = !flags.renderFur;
      break;
    case 'w':
      flags.showWireframe = !flags.showWireframe;
      break;
    case 'x':
      target.preset.dynamics.gravityOn = !target.preset.dynamics.gravityOn;
      break;
    default:
      break;  // every other key, upper case included, is ignored
  }
  return KeyOutcome::none;
}

void applyMotion(DragState& drag, int x, int y) {
  const int dx = x - drag.lastMouseX;
  const int dy = drag.lastMouseY - y;  // positive when the pointer moves up
  if (drag.mouseButtons[0] == kButtonDown) {
    drag.dragRotY += 0.0025f * dx;
    drag.dragRotX += 0.0025f * dy;
  }
  if (drag.mouseButtons[1] == kButtonDown) {
    drag.dragPanZ += 0.0025f * dy;
    drag.dragPanX += 0.0025f * (drag.lastMouseX - x);
  }
  drag.lastMouseX = x;
  drag.lastMouseY = y;
}

void applyMouseButton(DragState& drag, int button, int state, int x, int y) {
  // Wheel events arrive as buttons 3 and up on some GLUTs: no button state.
  if (button >= 0 && button < 3) drag.mouseButtons[button] = state;
  drag.lastMouseX = x;
  drag.lastMouseY = y;
}
