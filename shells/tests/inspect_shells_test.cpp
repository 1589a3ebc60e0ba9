// furinspect shells: per-layer texel counts and the height table of a
// deliverable, compared with the library run on the same draws.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "presets/presets.h"
#include "shell_fixture.h"
#include "shells/growth.h"
#include "shells/shellheights.h"
#include "testsupport/program_run.h"

namespace {

using Args = std::vector<std::string>;

// Runs the program to exit and captures its status, standard output and standard error.
ProgramRun furinspect(const Args& args) { return runToExit(FURINSPECT_PATH, args); }

// Builds what `furinspect shells` should print. It discards `skip` draws from a fresh source,
// grows the volume, prints one line per layer with its texel count, then one height line per shell
// with six decimals from %f. For example, skip 500 discards 500 draws before growth.
std::string expectedOutput(const Deliverable& d, int skip) {
  TestShellSet set(d.preset);
  RandomSource random;
  for (int i = 0; i < skip; ++i) nextRandom(random);
  EXPECT_FALSE(growShellVolume(*set, random, d.preset.growth.withUndercoat).has_value());
  std::string text;
  char line[64];
  for (int layer = 0; layer < d.preset.growth.shellCount; ++layer) {
    std::snprintf(line, sizeof line, "layer %d: %d\n", layer, countLayerTexels(*set, layer));
    text += line;
  }
  const std::vector<float> heights = buildShellHeights(d.preset.growth.shellCount, d.preset.surface.shellHeightExponent);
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

// The --skip pair is added only when skip is nonzero, so the furdog 0 and fursp 0 cases run the
// plain command.
TEST_P(InspectShells, PrintsLayerCountsThenHeights) {
  const InspectCase& c = GetParam();
  const Deliverable* d = findDeliverable(c.preset);
  ASSERT_NE(d, nullptr);
  Args args{"shells", c.preset};
  if (c.skip) args.insert(args.end(), {"--skip", std::to_string(c.skip)});
  const ProgramRun run = furinspect(args);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, expectedOutput(*d, c.skip));
}

INSTANTIATE_TEST_SUITE_P(Deliverables, InspectShells,
                         ::testing::Values(InspectCase{"furdog", 0}, InspectCase{"furdog", 500},
                                           InspectCase{"furgrass", 3}, InspectCase{"fursp", 0}));

// rfind with position 0 tests a prefix. furdog must print layers 0 to 29 and no layer 30, a first
// height of 0.182574, and a last height of exactly 1.000000.
TEST(InspectShells, FurdogFirstLinesHaveTheDocumentedShape) {
  const ProgramRun run = furinspect({"shells", "furdog"});
  ASSERT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out.rfind("layer 0: ", 0), 0u);
  EXPECT_NE(run.out.find("\nlayer 29: "), std::string::npos);
  EXPECT_EQ(run.out.find("\nlayer 30: "), std::string::npos);
  EXPECT_NE(run.out.find("\nheight 0: 0.182574\n"), std::string::npos);
  EXPECT_NE(run.out.find("\nheight 29: 1.000000\n"), std::string::npos);
}

// A single skipped draw must change the output, so the program draws from the source the --skip
// option advances.
TEST(InspectShells, SkippingDrawsChangesTheVolume) {
  const ProgramRun plain = furinspect({"shells", "furdog"});
  const ProgramRun skipped = furinspect({"shells", "furdog", "--skip", "1"});
  ASSERT_EQ(plain.exitStatus, 0);
  ASSERT_EQ(skipped.exitStatus, 0);
  EXPECT_NE(plain.out, skipped.out);
}

class InspectShellsRejects : public ::testing::TestWithParam<Args> {};

// Covers a missing preset, an unknown preset, --skip without a value, a negative value, a
// non-numeric value, an unknown option and an extra argument.
TEST_P(InspectShellsRejects, WithStatusTwoAndNothingOnStandardOutput) {
  const ProgramRun run = furinspect(GetParam());
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(BadArguments, InspectShellsRejects,
                         ::testing::Values(Args{"shells"}, Args{"shells", "furcat"},
                                           Args{"shells", "furdog", "--skip"},
                                           Args{"shells", "furdog", "--skip", "-4"},
                                           Args{"shells", "furdog", "--skip", "x1"},
                                           Args{"shells", "furdog", "--jump", "3"},
                                           Args{"shells", "furdog", "extra"}));

// The error text must name the preset that was not found.
TEST(InspectShellsRejects, UnknownPresetIsNamedOnStandardError) {
  EXPECT_NE(furinspect({"shells", "furcat"}).err.find("furcat"), std::string::npos);
}

}  // namespace
