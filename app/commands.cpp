// The keyboard table and the mouse drag rules.
#include "app/commands.h"

#include "app/application.h"
#include "furmesh/furmesh.h"
#include "render/furobject.h"

KeyOutcome applyKey(Scene& scene, unsigned char key) {
  FurObject* first = scene.objectCount > 0 ? scene.objects[0] : nullptr;
  switch (key) {
    case 27:
      return KeyOutcome::quit;
    case 'k':
      if (first) pushVerticesK(*first->furMesh);
      break;
    case 'l':
      if (first) pushVerticesL(*first->furMesh);
      break;
    case 'n':
      scene.showNormals = !scene.showNormals;
      break;
    case 'p':
      scene.showHairDirections = !scene.showHairDirections;
      break;
    case 'r':
      scene.renderFur = !scene.renderFur;
      break;
    case 'w':
      scene.showWireframe = !scene.showWireframe;
      break;
    case 'x':
      if (first) first->hairDynamics->gravityOn = !first->hairDynamics->gravityOn;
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
