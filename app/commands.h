// What the keyboard and the mouse do to the scene, without GLUT: the key
// table, the drag accumulators and the button states. The GLUT callbacks are
// thin wrappers around these, so the rules are testable without a window.
#pragma once

#include <cstdint>

#include "common/furpreset.h"

struct FurMesh;

// GLUT's button states, repeated here so the logic needs no GLUT header.
inline constexpr int32_t kButtonDown = 0;
inline constexpr int32_t kButtonUp = 1;

struct DragState {
  int32_t mouseButtons[3] = {kButtonUp, kButtonUp, kButtonUp};  // left, middle, right
  int32_t lastMouseX = 0;
  int32_t lastMouseY = 0;
  float dragRotX = 0.0f;  // pending rotation about X, radians
  float dragRotY = 0.0f;  // pending rotation about Y, radians
  float dragPanX = 0.0f;  // pending pan, applied as -dragPanX along X
  float dragPanZ = 3.0f;  // pending pan, applied as -dragPanZ along Z; the first frame puts the model 3 units in front of the eye
};

// What the keys act on: the fur record (its display switches and gravity)
// and the mesh of the scene's first fur object (null without one: the
// pushes do nothing).
struct KeyTarget {
  FurPreset& preset;
  FurMesh* mesh = nullptr;
};

enum class KeyOutcome { none, quit };

// Applies one character key (flags, gravity, one-shot pushes).
KeyOutcome applyKey(const KeyTarget& target, unsigned char key);

// Pointer moved with a button held: adds to the drag accumulators.
void applyMotion(DragState& drag, int x, int y);

// Button pressed or released: records its state and the pointer position.
void applyMouseButton(DragState& drag, int button, int state, int x, int y);
