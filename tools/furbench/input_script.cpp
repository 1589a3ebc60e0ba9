// One period of scripted input: a left drag right and back (the fur swings),
// a short left drag up and back, gravity on, a middle drag that pulls the
// model away and back, the 'k' and 'l' pushes, gravity off again.
#include "tools/furbench/input_script.h"

#include "app/commands.h"

namespace {

constexpr int kLeft = 0;
constexpr int kMiddle = 1;

struct Pointer {
  int x = 500;
  int y = 250;
};
Pointer pointer;

void moveBy(DragState& drag, int dx, int dy) {
  pointer.x += dx;
  pointer.y += dy;
  applyMotion(drag, pointer.x, pointer.y);
}

}  // namespace

void playScriptFrame(int frame, DragState& drag, const KeyTarget& keys) {
  if (frame == 0) {
    pointer = Pointer{};
    applyMouseButton(drag, kLeft, kButtonDown, pointer.x, pointer.y);
  } else if (frame <= 10) {
    moveBy(drag, 9, 0);   // 0.0225 rad per frame about y
  } else if (frame <= 20) {
    moveBy(drag, -9, 0);
  } else if (frame <= 24) {
    moveBy(drag, 0, -6);  // about x
  } else if (frame <= 28) {
    moveBy(drag, 0, 6);
  } else if (frame == 29) {
    applyMouseButton(drag, kLeft, kButtonUp, pointer.x, pointer.y);
    applyKey(keys, 'x');
  } else if (frame == 30) {
    applyMouseButton(drag, kMiddle, kButtonDown, pointer.x, pointer.y);
  } else if (frame <= 34) {
    moveBy(drag, 3, -4);
  } else if (frame <= 38) {
    moveBy(drag, -3, 4);
  } else if (frame == 39) {
    applyMouseButton(drag, kMiddle, kButtonUp, pointer.x, pointer.y);
    applyKey(keys, 'k');
  } else if (frame == 42) {
    applyKey(keys, 'l');
  } else if (frame == 45) {
    applyKey(keys, 'x');
  }
}
