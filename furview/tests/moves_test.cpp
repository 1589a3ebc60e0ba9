// Moves files: each action laid out on the recording's frames, and every
// bad file refused with its line and problem.
#include "furview/capture/moves.h"

#include <gtest/gtest.h>

#include "testsupport/temp_folder.h"

namespace {

// Traced at 10 frames/s: the comment line and the blank line are skipped, and "wait 0.1" moves to
// frame 1, where the drag presses. Its 0.3 s are 3 frames, each moving 10 and -3 pixels further,
// and the release comes at frame 4 with the full 30, -9. "key x" lands on the same frame 4. "wait
// 1" adds 10 frames, so esc (27) comes at frame 14, which is also the script's length.
TEST(Moves, ActionsFollowOneAnotherOnTheRecordingsFrames) {
  const MovesRead read = parseMoves("# swing it\n\nwait 0.1\ndrag 30 -9 0.3   # right and up\nkey x\nwait 1\nkey esc\n",
                                    "m.txt", 10);
  ASSERT_TRUE(read.script.has_value()) << read.problem;
  // Motion offsets add up from the press (10, 20, 30), not from the previous motion.
  const std::vector<MoveEvent> expected = {
      {1, MoveKind::press, 0, 0, 0},     {2, MoveKind::motion, 10, -3, 0}, {3, MoveKind::motion, 20, -6, 0},
      {4, MoveKind::motion, 30, -9, 0},  {4, MoveKind::release, 30, -9, 0}, {4, MoveKind::key, 0, 0, 'x'},
      {14, MoveKind::key, 0, 0, 27},
  };
  EXPECT_EQ(read.script->events, expected);
  EXPECT_EQ(read.script->frames, 14);
}

// At 10 frames/s the press is due at frame 0, the motions at 1 and 2, and the release at 2. "wait
// 0.5" adds 5 frames, so r is due at frame 7. next is a cursor that movesForFrame moves past each
// event it returns, so every event is handed out once only.
TEST(Moves, EachFrameTakesTheEventsDueByThenOnce) {
  const MovesRead read = parseMoves("drag 4 0 0.2\nwait 0.5\nkey r\n", "m.txt", 10);
  ASSERT_TRUE(read.script.has_value()) << read.problem;
  size_t next = 0;
  EXPECT_EQ(movesForFrame(*read.script, 0, next).size(), 1u);  // the press
  EXPECT_EQ(movesForFrame(*read.script, 1, next).size(), 1u);
  EXPECT_EQ(movesForFrame(*read.script, 2, next).size(), 2u);  // the last motion and the release
  EXPECT_TRUE(movesForFrame(*read.script, 6, next).empty());
  // A frame skipped still gets what was due before it.
  const std::vector<MoveEvent> late = movesForFrame(*read.script, 9, next);
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0].key, 'r');
  EXPECT_TRUE(movesForFrame(*read.script, 100, next).empty());
}

// A file holding only comments and blank lines gives an empty script, not a failure.
TEST(Moves, AnEmptyFileIsNoMoves) {
  const MovesRead read = parseMoves("# nothing\n\n", "m.txt", 30);
  ASSERT_TRUE(read.script.has_value());
  EXPECT_TRUE(read.script->events.empty());
}

// problem is the whole expected message: file name, line number from 1, and the complaint.
struct BadMoves {
  const char* name;
  const char* text;
  const char* problem;
};

class BadMovesFile : public ::testing::TestWithParam<BadMoves> {};

// unreadable stays false here; it is set only when the file itself cannot be read, as the last
// test shows.
TEST_P(BadMovesFile, IsRefusedWithItsLine) {
  const MovesRead read = parseMoves(GetParam().text, "swing.txt", 30);
  EXPECT_FALSE(read.script.has_value());
  EXPECT_FALSE(read.unreadable);
  EXPECT_EQ(read.problem, GetParam().problem);
}

const BadMoves kBadMoves[] = {
    {"UnknownAction", "wait 1\njump 3\n", "swing.txt:2: \"jump\" is not wait, drag or key"},
    {"WaitWithoutSeconds", "wait\n", "swing.txt:1: wait takes SECONDS"},
    {"NegativeWait", "# c\nwait -1\n", "swing.txt:2: wait: \"-1\" is not a number of seconds from 0 to 3600"},
    {"WaitNotANumber", "wait soon\n", "swing.txt:1: wait: \"soon\" is not a number of seconds from 0 to 3600"},
    {"DragMissingSeconds", "drag 10 0\n", "swing.txt:1: drag takes DX DY SECONDS"},
    {"DragFractionalPixels", "drag 1.5 0 1\n", "swing.txt:1: drag: \"1.5\" is not a whole number of pixels"},
    {"DragBadDy", "drag 1 up 1\n", "swing.txt:1: drag: \"up\" is not a whole number of pixels"},
    {"DragShorterThanAFrame", "drag 10 0 0.001\n",
     "swing.txt:1: drag: \"0.001\" is not a number of seconds of one frame at least, up to 3600"},
    {"KeyOfTwoLetters", "key xy\n", "swing.txt:1: key: \"xy\" is not one character or esc"},
    {"KeyWithoutKey", "\n\nkey\n", "swing.txt:3: key takes one key"},
};

INSTANTIATE_TEST_SUITE_P(Files, BadMovesFile, ::testing::ValuesIn(kBadMoves),
                         [](const auto& info) { return std::string(info.param.name); });

// A path that cannot be opened sets unreadable, and the problem is the path, then the system's
// reason in parentheses. A file that is present is parsed just as its text would be.
TEST(Moves, AFileThatCannotBeReadIsNamed) {
  TempFolder folder("moves");
  const std::string path = (folder.path / "none.txt").string();
  const MovesRead read = readMovesFile(path, 30);
  EXPECT_TRUE(read.unreadable);
  EXPECT_EQ(read.problem, path + ": cannot read (No such file or directory)");
  const MovesRead good = readMovesFile(folder.write("m.txt", "key x\n"), 30);
  ASSERT_TRUE(good.script.has_value()) << good.problem;
  EXPECT_EQ(good.script->events.size(), 1u);
}

}  // namespace
