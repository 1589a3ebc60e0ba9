// furview's start-up on a big model says how far it has come: a line on
// standard error, "furview: " first, through every long step (the read, the
// fur mesh, the strands and shells, the weld, the first frames), with and
// without --frames. The lines' period is lowered through the variable
// furview reads for it, so that every step shows however fast the machine.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "furview/tests/furview_e2e_support.h"
#include "testsupport/temp_folder.h"

namespace {

// A latitude-longitude ball as binary STL: 2 x slices x (stacks - 1)
// triangles, each with its own three corners, as STL writes them.
std::string latLongBallStl(int slices, int stacks) {
  const auto at = [&](int ring, int slice) {
    const double t = M_PI * ring / stacks, p = 2.0 * M_PI * (slice % slices) / slices;
    return std::array<float, 3>{static_cast<float>(std::sin(t) * std::cos(p)), static_cast<float>(std::cos(t)),
                                static_cast<float>(-std::sin(t) * std::sin(p))};
  };
  std::vector<std::array<std::array<float, 3>, 3>> triangles;
  for (int ring = 0; ring < stacks; ++ring) {
    for (int s = 0; s < slices; ++s) {
      if (ring > 0) triangles.push_back({at(ring, s), at(ring + 1, s), at(ring, s + 1)});
      if (ring < stacks - 1) triangles.push_back({at(ring, s + 1), at(ring + 1, s), at(ring + 1, s + 1)});
    }
  }
  std::string bytes(80, ' ');
  const auto put = [&bytes](const void* data, size_t size) { bytes.append(static_cast<const char*>(data), size); };
  const uint32_t count = static_cast<uint32_t>(triangles.size());
  put(&count, 4);
  const float noNormal[3] = {0.0f, 0.0f, 0.0f};
  const uint16_t attributes = 0;
  for (const auto& triangle : triangles) {
    put(noNormal, sizeof noNormal);
    for (const auto& corner : triangle) put(corner.data(), 12);
    put(&attributes, 2);
  }
  return bytes;
}

// A millisecond: the shortest of these steps on this model (the fur mesh,
// the weld) takes several on any machine, and they take well under the
// default second on a quiet one.
constexpr const char* kPeriod = "FURVIEW_PROGRESS_SECONDS=0.001";

// The lines of err that start with "furview: " and hold what.
int linesWith(const std::string& err, const std::string& what) {
  std::istringstream lines(err);
  int found = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("furview: ", 0) == 0 && line.find(what) != std::string::npos) ++found;
  }
  return found;
}

class BigModelStart : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempFolder("furview-progress");
    model_ = folder_->write("ball.stl", latLongBallStl(400, 251));
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  // Every start-up step before the frames says what it does.
  static void expectStepLines(const std::string& err) {
    EXPECT_GT(linesWith(err, "reading " + model_ + ": "), 0) << err;
    EXPECT_GT(linesWith(err, "building the fur mesh: "), 0) << err;
    EXPECT_GT(linesWith(err, "growing the strands and making the shells: "), 0) << err;
    EXPECT_GT(linesWith(err, "welding repeated positions and starting the hair: "), 0) << err;
  }
  static TempFolder* folder_;
  static std::string model_;
};

TempFolder* BigModelStart::folder_ = nullptr;
std::string BigModelStart::model_;

TEST_F(BigModelStart, SaysHowFarItHasComeUpToTheScreenshotsFrames) {
  const std::string out = (folder_->path / "ball.png").string();
  ProgramRun run;
  ASSERT_TRUE(startProgram(run, furviewExe(),
                           {model_, "--no-panel", "--size", "320x240", "--screenshot", out, "--frames", "3"}, "",
                           {kPeriod}));
  ASSERT_TRUE(waitForExit(run, kFurviewTimeoutMs)) << run.err;
  ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
  expectStepLines(run.err);
  // Nothing else on standard error: every line there is a progress line.
  EXPECT_EQ(withoutProgressLines(run.err), "") << run.err;
  // The frames counted against the three asked for, the first of them
  // (which builds the shells' lists) among them.
  EXPECT_GT(linesWith(run.err, "drawing the frames before the screenshot: 0 of 3 (0 %)"), 0) << run.err;
}

// Without --frames the start ends with the first frame; the window then
// runs on, and is ended once that step has been shown.
TEST_F(BigModelStart, SaysHowFarItHasComeUpToTheFirstFrame) {
  ProgramRun run;
  ASSERT_TRUE(startProgram(run, furviewExe(), {model_, "--no-panel", "--size", "320x240"}, "", {kPeriod}));
  const std::string firstFrame = "drawing the first frame: 0 of 1 (0 %)";
  const auto start = std::chrono::steady_clock::now();
  const auto limit = std::chrono::milliseconds(kFurviewTimeoutMs);
  while (linesWith(run.err, firstFrame) == 0 && !run.exited && std::chrono::steady_clock::now() - start < limit) {
    waitWhileRunning(run, 100);
  }
  const bool sawFirstFrame = linesWith(run.err, firstFrame) > 0;
  killProgram(run);
  ASSERT_TRUE(sawFirstFrame) << run.out << run.err;
  expectStepLines(run.err);
}

}  // namespace
