// A recording run's bookkeeping: the turntable's turn per frame, the
// progress line, the frames taken until the last one, and how each way of
// ending leaves the file and says so.
#include "furview/capture/recordplan.h"

#include <gtest/gtest.h>

#include <numbers>

#include "testsupport/temp_folder.h"

namespace {

// Frames are kSide by kSide pixels at 4 bytes each: 16 x 16 x 4 = 1024 bytes.
constexpr int kSide = 16;

// Every byte, alpha included, holds level.
std::vector<uint8_t> greyFrame(uint8_t level) { return std::vector<uint8_t>(kSide * kSide * 4, level); }

// The result is in radians per frame, from degrees per second and frames per second. At 90
// degrees/s and 30 frames/s, thirty frames turn pi/2. A negative rate turns the other way: -360 at
// 10 frames/s is -2pi/10 a frame. A rate of zero gives exactly zero.
TEST(RecordPlan, TheTurntableTurnsItsDegreesEachSecond) {
  EXPECT_FLOAT_EQ(turntableTurnPerFrame(90.0, 30) * 30.0f, static_cast<float>(std::numbers::pi / 2.0));
  EXPECT_FLOAT_EQ(turntableTurnPerFrame(-360.0, 10), static_cast<float>(-2.0 * std::numbers::pi / 10.0));
  EXPECT_EQ(turntableTurnPerFrame(0.0, 30), 0.0f);
}

// The times follow from the rate so far. 30 frames in 2.0 s is 15 frames/s, so the 120 frames left
// take about 8 s. With every frame done, 0 s are left.
TEST(RecordPlan, ProgressSaysTheFramesDoneAndTheTimeLeft) {
  EXPECT_EQ(recordProgressLine(30, 150, 2.0), "furview: recording 30 of 150 frames, about 8 s left\n");
  EXPECT_EQ(recordProgressLine(150, 150, 9.0), "furview: recording 150 of 150 frames, about 0 s left\n");
}

// addRecordFrame returns true once the run is over: here on the third of the 3 planned frames.
// After that, recordingOpen is false. Ending without an interrupt gives status 0, nothing on err,
// and on out a summary line, then the path.
TEST(RecordPlan, TakesFramesUntilTheLastThenEndsWithThePath) {
  TempFolder folder("recordplan");
  const std::string path = (folder.path / "clip.gif").string();
  RecordPlan plan = openRecordPlan(path, kSide, kSide, 10, 3, 0.0);
  ASSERT_TRUE(plan.error.empty()) << plan.error;
  EXPECT_FALSE(addRecordFrame(plan, greyFrame(10)));
  EXPECT_FALSE(addRecordFrame(plan, greyFrame(20)));
  EXPECT_TRUE(addRecordFrame(plan, greyFrame(30)));
  EXPECT_FALSE(recordingOpen(plan));
  const RecordEnd end = endRecording(plan, false);
  EXPECT_EQ(end.exitStatus, 0);
  EXPECT_EQ(end.err, "");
  EXPECT_EQ(end.out, "recorded 3 frames at 10 frames/s\n" + path + "\n");
  EXPECT_TRUE(std::filesystem::exists(path));
}

// A run of 50 planned frames ended early, by Escape, by an interrupt, or before any frame.
struct StopCase {
  const char* name;
  int frames;  // written before the stop
  bool interrupted;
  int status;
  bool fileKept;
  const char* err;  // "@" stands for the file's path
};

class RecordPlanStopped : public ::testing::TestWithParam<StopCase> {};

// A run stopped after some frames keeps its file and says how many were written: status 0 when
// stopped, 130 when interrupted. With no frames, status is 1 and no file is left.
TEST_P(RecordPlanStopped, KeepsTheFramesSoFarAndSaysSo) {
  const StopCase& c = GetParam();
  TempFolder folder("recordplan");
  const std::string path = (folder.path / "clip.gif").string();
  RecordPlan plan = openRecordPlan(path, kSide, kSide, 10, 50, 30.0);
  ASSERT_TRUE(plan.error.empty()) << plan.error;
  for (int n = 0; n < c.frames; ++n) EXPECT_FALSE(addRecordFrame(plan, greyFrame(static_cast<uint8_t>(n))));
  const RecordEnd end = endRecording(plan, c.interrupted);
  EXPECT_EQ(end.exitStatus, c.status);
  std::string err = c.err;
  // Only the first '@' is replaced.
  if (const size_t at = err.find('@'); at != std::string::npos) err.replace(at, 1, path);
  EXPECT_EQ(end.err, err);
  // A failure is also its own line for the panel, without the program's name.
  EXPECT_EQ(end.problem.empty(), c.status != 1);
  // The panel's line is the err line without the "furview: " lead and the newline.
  if (c.status == 1) {
    EXPECT_EQ("furview: " + end.problem + "\n", err);
  }
  EXPECT_EQ(std::filesystem::exists(path), c.fileKept);
  // The folder must hold the finished file or nothing, with no other files left behind.
  EXPECT_EQ(std::filesystem::is_empty(folder.path), !c.fileKept);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RecordPlanStopped,
    ::testing::Values(StopCase{"EscapeAfterFrames", 4, false, 0, true, "furview: recording stopped after 4 of 50 frames\n"},
                      StopCase{"InterruptAfterFrames", 2, true, 130, true,
                               "furview: recording stopped after 2 of 50 frames\n"},
                      StopCase{"BeforeTheFirstFrame", 0, false, 1, false,
                               "furview: @: the run ended before the first frame; nothing was recorded\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// 7 bytes is not the 1024 a 16 x 16 frame needs. The first frame therefore ends the run, with
// status 1, the problem on err and in problem, and the folder left empty.
TEST(RecordPlan, AFrameThatCannotBeWrittenEndsTheRunWithStatus1AndNoFile) {
  TempFolder folder("recordplan");
  const std::string path = (folder.path / "clip.mp4").string();
  RecordPlan plan = openRecordPlan(path, kSide, kSide, 10, 5, 0.0);
  ASSERT_TRUE(plan.error.empty()) << plan.error;
  EXPECT_TRUE(addRecordFrame(plan, std::vector<uint8_t>(7, 0)));  // the run ends
  const RecordEnd end = endRecording(plan, false);
  EXPECT_EQ(end.exitStatus, 1);
  EXPECT_EQ(end.err, "furview: " + path + ": a frame of the wrong size\n");
  EXPECT_EQ(end.problem, path + ": a frame of the wrong size");
  EXPECT_TRUE(std::filesystem::is_empty(folder.path));
}

}  // namespace
