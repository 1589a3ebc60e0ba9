// furbench on furview's settings: a bad settings file ends it with the
// reader's message and status 2, and a settings case whose hair the spring
// solver drives runs a round to its report. Runs furbench as a child with
// the display the test has.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/program_run.h"
#include "testsupport/temp_folder.h"

namespace {

const std::string kFurbench = std::string(FUR_RUNTIME_DIR) + "/furbench";
const std::string kDog = std::string(FUR_RUNTIME_DIR) + "/objects/dog.obj";

// A loaded two-core machine runs a round slowly; the limit only catches a hang.
constexpr int kTimeoutMs = 600000;

TEST(FurbenchSettings, BadFileEndsWithTheReadersMessageAndStatus2) {
  TempFolder folder("furbench-settings");
  const std::string file = folder.write("bad.toml", "preset = \"furdog\"\n[dynamics]\ndriver = \"bogus\"\n");
  const ProgramRun run = runToExit(kFurbench, {"--model", kDog, "--settings", file}, "", kTimeoutMs);
  EXPECT_EQ(run.exitStatus, 2) << run.out << run.err;
  EXPECT_NE(run.err.find(file + ":3: dynamics.driver:"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("RESULT"), std::string::npos) << run.out;
}

TEST(FurbenchSettings, SpringSolverCaseRunsARound) {
  TempFolder folder("furbench-settings");
  const std::string file = folder.write("solver.toml", "preset = \"furdog\"\n[dynamics]\ndriver = \"spring_solver\"\n");
  const ProgramRun run = runToExit(kFurbench, {"--model", kDog, "--settings", file, "--rounds", "1"}, "", kTimeoutMs);
  ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("hair driven by spring_solver"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("RESULT preset=solver+dog.obj+spring_solver case=own"), std::string::npos) << run.out;
}

}  // namespace
