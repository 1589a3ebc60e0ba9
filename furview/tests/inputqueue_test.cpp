// The input queue: which events each frame takes from a burst that arrived
// during one slow frame, and what the panel sees down at each frame's start;
// which events go on to the viewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "furview/loop/inputqueue.h"

namespace {

// Used both as panelButton and as the index into state.mouseDown.
constexpr int kLeft = 0, kRight = 1;

// The press carries modifier state (default, all off). release copies it and clears only down.
InputEvent press(int button, int x, int y) {
  InputEvent e;
  e.kind = InputKind::mouseButton;
  e.down = true;
  e.panelButton = button;
  e.x = x;
  e.y = y;
  e.hasModifiers = true;
  return e;
}

InputEvent release(int button, int x, int y) {
  InputEvent e = press(button, x, y);
  e.down = false;
  return e;
}

// A drag is a motion event and a plain move is passiveMotion. The viewer cases below treat the two
// differently.
InputEvent moveTo(int x, int y, bool dragging = false) {
  InputEvent e;
  e.kind = dragging ? InputKind::motion : InputKind::passiveMotion;
  e.x = x;
  e.y = y;
  return e;
}

InputEvent wheelAt(int steps, int x, int y) {
  InputEvent e;
  e.kind = InputKind::wheel;
  e.wheelSteps = steps;
  e.x = x;
  e.y = y;
  return e;
}

// keyUp copies keyDown without modifiers, so a key release carries all modifiers off.
InputEvent keyDown(int code, KeyModifiers modifiers = {}) {
  InputEvent e;
  e.kind = InputKind::key;
  e.down = true;
  e.code = code;
  e.hasModifiers = true;
  e.modifiers = modifiers;
  return e;
}

InputEvent keyUp(int code) {
  InputEvent e = keyDown(code);
  e.down = false;
  return e;
}

// Slots for these keys start at kSpecialKeySlotBase. For example, the left arrow's slot is
// kSpecialKeySlotBase + 100.
InputEvent special(int code, bool down) {
  InputEvent e;
  e.kind = InputKind::specialKey;
  e.down = down;
  e.code = code;
  e.hasModifiers = true;
  return e;
}

constexpr int kBackspace = 8;
constexpr int kSpecialLeft = 100;  // the window system's left arrow

// What one frame shows: how many events it took, the buttons and the given
// key slots down, the characters typed and the wheel's steps.
struct FrameSeen {
  // events and leftDown have no default, so every listed frame gives at least these two. The rest
  // default to nothing down, no text and no wheel.
  size_t events;
  bool leftDown;
  bool rightDown = false;
  std::vector<int> keysDown = {};
  std::string typed = "";
  float wheel = 0.0f;
};

struct QueueCase {
  const char* name;
  std::vector<InputEvent> burst;  // all arrived during one frame
  std::vector<FrameSeen> frames;  // what the following frames see, until the queue is empty
  // Only these slots are compared, each frame, against keysDown.
  std::vector<int> watchedKeys = {};  // slots whose state every frame is checked for
};

class InputTrickle : public ::testing::TestWithParam<QueueCase> {};

// The whole burst is pushed before any frame. Each frame then takes a slice, and taken counts the
// events consumed so far. The slices must follow the burst's order, and the queue must be empty
// once the listed frames are done.
TEST_P(InputTrickle, EachFrameSeesItsShareInOrder) {
  const QueueCase& c = GetParam();
  InputQueue queue;
  for (const InputEvent& e : c.burst) pushInput(queue, e);
  size_t taken = 0;
  for (size_t f = 0; f < c.frames.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    // ASSERT stops a case whose frame list is longer than the queue's content.
    ASSERT_TRUE(hasPendingInput(queue));
    const PanelFrameInput frame = takeFrameInput(queue);
    const FrameSeen& want = c.frames[f];
    ASSERT_EQ(frame.events.size(), want.events);
    for (size_t i = 0; i < frame.events.size(); ++i) {
      // Frames take consecutive slices, so event i of this frame is burst entry taken + i.
      EXPECT_EQ(frame.events[i].kind, c.burst[taken + i].kind) << "in order, event " << taken + i;
    }
    taken += frame.events.size();
    EXPECT_EQ(frame.state.mouseDown[kLeft], want.leftDown);
    EXPECT_EQ(frame.state.mouseDown[kRight], want.rightDown);
    for (const int slot : c.watchedKeys) {
      const bool wanted = std::find(want.keysDown.begin(), want.keysDown.end(), slot) != want.keysDown.end();
      EXPECT_EQ(frame.state.keysDown[slot], wanted) << "slot " << slot;
    }
    EXPECT_EQ(std::string(frame.characters.begin(), frame.characters.end()), want.typed);
    EXPECT_EQ(frame.wheel, want.wheel);
  }
  EXPECT_FALSE(hasPendingInput(queue)) << "drained after the frames listed";
  EXPECT_EQ(taken, c.burst.size());
}

// A button's press and its release never share a frame, so the panel sees the button down for at
// least one frame. A click whose press follows a move takes 2 events, then 1 more. Moves and wheel
// steps join one frame: 1 + 1 - 1 gives wheel 1. A letter sets its lower and upper case slots, and
// its up goes out with the next key's down, 1 then 2 events. Control with code 1 also sets 'a' and
// 'A'. A held key's repeats type "xxx" in one frame.
const QueueCase kQueueCases[] = {
    {"QuickClickTakesTwoFrames",
     {moveTo(10, 20), press(kLeft, 10, 20), release(kLeft, 10, 20)},
     {{2, true}, {1, false}}},
    {"TwoQuickClicksTakeFourFrames",
     {press(kLeft, 5, 5), release(kLeft, 5, 5), press(kLeft, 5, 5), release(kLeft, 5, 5)},
     {{1, true}, {1, false}, {1, true}, {1, false}}},
    {"DragMovesAfterThePressAndReleasesWithTheMoves",
     {press(kLeft, 0, 0), moveTo(5, 0, true), moveTo(9, 0, true), release(kLeft, 9, 0)},
     {{1, true}, {3, false}}},
    {"ReleaseElsewhereWaitsForThePressToBeSeen",
     {press(kLeft, 0, 0), release(kLeft, 40, 0)},
     {{1, true}, {1, false}}},
    {"TwoButtonsChangeInOneFrame",
     {press(kLeft, 3, 3), press(kRight, 3, 3), release(kLeft, 3, 3)},
     {{2, true, true}, {1, false, true}}},
    {"MovesAloneAllInOneFrame",
     {moveTo(1, 1), moveTo(2, 2), moveTo(3, 3)},
     {{3, false}}},
    {"BackspaceTapsOneFrameEachWay",
     {keyDown(kBackspace), keyUp(kBackspace), keyDown(kBackspace), keyUp(kBackspace)},
     {{1, false, false, {kBackspace}}, {1, false}, {1, false, false, {kBackspace}}, {1, false}},
     {kBackspace}},
    {"TypingTakesACharacterAFrame",
     {keyDown('a'), keyUp('a'), keyDown('b'), keyUp('b')},
     {{1, false, false, {'a', 'A'}, "a"}, {2, false, false, {'b', 'B'}, "b"}, {1, false}},
     {'a', 'A', 'b', 'B'}},
    {"HeldKeyRepeatsInOneFrame",
     {keyDown('x'), keyDown('x'), keyDown('x')},
     {{3, false, false, {'x', 'X'}, "xxx"}},
     {'x'}},
    {"ControlLetterSetsItsLetter",
     {keyDown(1, KeyModifiers{true, false, false}), keyUp(1)},
     {{1, false, false, {1, 'a', 'A'}}, {1, false}},
     {1, 'a', 'A'}},
    {"CharacterAfterAClickWaitsForTheClick",
     {press(kLeft, 7, 7), release(kLeft, 7, 7), keyDown('q')},
     {{1, true}, {1, false}, {1, false, false, {'q'}, "q"}},
     {'q'}},
    {"SpecialKeyTapTakesTwoFrames",
     {special(kSpecialLeft, true), special(kSpecialLeft, false)},
     {{1, false, false, {kSpecialKeySlotBase + kSpecialLeft}}, {1, false}},
     {kSpecialKeySlotBase + kSpecialLeft}},
    {"WheelStepsAddUpInOneFrame",
     {wheelAt(1, 4, 4), wheelAt(1, 4, 4), wheelAt(-1, 4, 4)},
     {{3, false, false, {}, "", 1.0f}}},
    {"WheelAfterAMoveWaitsAFrame",
     {moveTo(8, 8), wheelAt(-1, 8, 8)},
     {{1, false}, {1, false, false, {}, "", -1.0f}}},
};

INSTANTIATE_TEST_SUITE_P(Bursts, InputTrickle, ::testing::ValuesIn(kQueueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InputQueue, AnEmptyQueueKeepsWhatIsDown) {
  InputQueue queue;
  pushInput(queue, press(kLeft, 12, 34));
  // The press takes the first frame, and the key down takes the second.
  pushInput(queue, keyDown('k'));  // waits a frame behind the press
  takeFrameInput(queue);
  takeFrameInput(queue);
  ASSERT_FALSE(hasPendingInput(queue));
  // With nothing queued, the frame has no events. It keeps the button and key still down and the
  // mouse at the last position, 12, 34.
  const PanelFrameInput idle = takeFrameInput(queue);
  EXPECT_TRUE(idle.events.empty());
  EXPECT_TRUE(idle.state.mouseDown[kLeft]);
  EXPECT_TRUE(idle.state.keysDown['k']);
  EXPECT_EQ(idle.state.mouseX, 12.0f);
  EXPECT_EQ(idle.state.mouseY, 34.0f);
  EXPECT_TRUE(idle.characters.empty());
}

TEST(InputQueue, ModifiersFollowTheEventsThatCarryThem) {
  InputQueue queue;
  pushInput(queue, keyDown('s', KeyModifiers{true, true, false}));
  // The move leaves the modifiers the key down set.
  pushInput(queue, moveTo(1, 1));  // a move knows no modifiers: they stay
  EXPECT_EQ(takeFrameInput(queue).state.modifiers, (KeyModifiers{true, true, false}));
  pushInput(queue, keyUp('s'));
  // keyUp's modifiers are all off, and the key up carries them, so the state clears.
  EXPECT_EQ(takeFrameInput(queue).state.modifiers, KeyModifiers{});
}

TEST(InputQueue, EventsBehindAWaitingOneStayInOrder) {
  InputQueue queue;
  // The release waits; the move and the key behind it must not pass it.
  for (const InputEvent& e : {press(kLeft, 0, 0), release(kLeft, 0, 0), moveTo(0, 0), keyDown('z')}) {
    pushInput(queue, e);
  }
  // The release of a button pressed in this frame waits, so only the press is taken.
  EXPECT_EQ(takeFrameInput(queue).events.size(), 1u);
  const PanelFrameInput second = takeFrameInput(queue);
  ASSERT_GE(second.events.size(), 1u);
  // The second frame must start with the waiting release, not with the move or key behind it.
  EXPECT_EQ(second.events[0].kind, InputKind::mouseButton);
  EXPECT_FALSE(second.events[0].down);
}

// The two want flags are what the panel reports for the frame. reaches is whether the event should
// also go to the viewer.
struct ViewerCase {
  const char* name;
  InputEvent event;
  bool panelWantsMouse;
  bool panelWantsKeyboard;
  bool reaches;
};

class ViewerShare : public ::testing::TestWithParam<ViewerCase> {};

TEST_P(ViewerShare, GoesOnWhenThePanelDoesNotTakeIt) {
  const ViewerCase& c = GetParam();
  EXPECT_EQ(reachesViewer(c.event, c.panelWantsMouse, c.panelWantsKeyboard), c.reaches);
}

// Presses, drags and wheel steps stop at the panel when it wants the mouse. A release reaches the
// viewer even then, so a drag begun on the scene ends. Key downs stop when the panel wants the
// keyboard. Passive moves, key ups and special keys never reach the viewer.
const ViewerCase kViewerCases[] = {
    {"PressOnTheScene", press(kLeft, 500, 200), false, false, true},
    {"PressOnThePanel", press(kLeft, 50, 50), true, false, false},
    {"ReleaseOverThePanelStillEndsTheDrag", release(kLeft, 50, 50), true, false, true},
    {"DragOnTheScene", moveTo(600, 200, true), false, false, true},
    {"DragOnThePanel", moveTo(60, 60, true), true, false, false},
    {"PassiveMoveNever", moveTo(600, 200), false, false, false},
    {"WheelOnTheSceneZooms", wheelAt(1, 600, 200), false, false, true},
    {"WheelOverThePanelScrollsIt", wheelAt(-1, 60, 60), true, false, false},
    {"KeyNotTyped", keyDown('r'), false, false, true},
    {"KeyTypedIntoAField", keyDown('r'), false, true, false},
    {"KeyUpNever", keyUp('r'), false, false, false},
    {"SpecialKeyNever", special(kSpecialLeft, true), false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Events, ViewerShare, ::testing::ValuesIn(kViewerCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
