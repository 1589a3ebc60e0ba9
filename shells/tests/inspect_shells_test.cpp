// furinspect shells: per-layer texel counts and the height table of a
// deliverable, compared with the library run on the same draws.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "presets/presets.h"
#include "shell_fixture.h"
#include "shells/growth.h"
#include "shells/shellheights.h"

namespace {

struct ProgramRun {
  int status = -1;
  std::string out;
};

ProgramRun furinspect(const std::string& args) {
  const std::string command = std::string(FUR_BINARY_DIR "/tools/furinspect ") + args + " 2>/dev/null";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

std::string expectedOutput(const Deliverable& d, int skip) {
  TestShellSet set(d.preset);
  RandomSource random;
  for (int i = 0; i < skip; ++i) nextRandom(random);
  EXPECT_FALSE(growShellVolume(*set, random, d.preset.withUndercoat).has_value());
  std::string text;
  char line[64];
  for (int layer = 0; layer < d.preset.shellCount; ++layer) {
    std::snprintf(line, sizeof line, "layer %d: %d\n", layer, countLayerTexels(*set, layer));
    text += line;
  }
  const std::vector<float> heights = buildShellHeights(d.preset.shellCount, d.shellHeightExponent);
  for (size_t i = 0; i < heights.size(); ++i) {
    std::snprintf(line, sizeof line, "height %zu: %f\n", i, static_cast<double>(heights[i]));
    text += line;
  }
  return text;
}

struct InspectCase {
  const char* preset;
  int skip;
};

class InspectShells : public ::testing::TestWithParam<InspectCase> {};

TEST_P(InspectShells, PrintsLayerCountsThenHeights) {
  const InspectCase& c = GetParam();
  const Deliverable* d = findDeliverable(c.preset);
  ASSERT_NE(d, nullptr);
  const ProgramRun run = furinspect("shells " + std::string(c.preset) + (c.skip ? " --skip " + std::to_string(c.skip) : ""));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, expectedOutput(*d, c.skip));
}

INSTANTIATE_TEST_SUITE_P(Deliverables, InspectShells,
                         ::testing::Values(InspectCase{"furdog", 0}, InspectCase{"furdog", 500},
                                           InspectCase{"furgrass", 3}, InspectCase{"fursp", 0}));

TEST(InspectShells, FurdogFirstLinesHaveTheDocumentedShape) {
  const ProgramRun run = furinspect("shells furdog");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("layer 0: ", 0), 0u);
  EXPECT_NE(run.out.find("\nlayer 29: "), std::string::npos);
  EXPECT_EQ(run.out.find("\nlayer 30: "), std::string::npos);
  EXPECT_NE(run.out.find("\nheight 0: 0.182574\n"), std::string::npos);
  EXPECT_NE(run.out.find("\nheight 29: 1.000000\n"), std::string::npos);
}

TEST(InspectShells, SkippingDrawsChangesTheVolume) {
  const ProgramRun plain = furinspect("shells furdog");
  const ProgramRun skipped = furinspect("shells furdog --skip 1");
  ASSERT_EQ(plain.status, 0);
  ASSERT_EQ(skipped.status, 0);
  EXPECT_NE(plain.out, skipped.out);
}

class InspectShellsRejects : public ::testing::TestWithParam<const char*> {};

TEST_P(InspectShellsRejects, WithStatusTwoAndNothingOnStandardOutput) {
  const ProgramRun run = furinspect(GetParam());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(BadArguments, InspectShellsRejects,
                         ::testing::Values("shells", "shells furcat", "shells furdog --skip",
                                           "shells furdog --skip -4", "shells furdog --skip x1",
                                           "shells furdog --jump 3", "shells furdog extra"));

TEST(InspectShellsRejects, UnknownPresetIsNamedOnStandardError) {
  const std::string command = std::string(FUR_BINARY_DIR "/tools/furinspect shells furcat 2>&1 >/dev/null");
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[512] = {};
  const size_t got = fread(buffer, 1, sizeof buffer - 1, pipe);
  pclose(pipe);
  EXPECT_NE(std::string(buffer, got).find("furcat"), std::string::npos);
}

}  // namespace
