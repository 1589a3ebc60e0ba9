// The start-up's progress lines: their text for a step that counts, one
// that counts a share and one that does not, and the period the variable
// sets (a number above 0 up to a second; anything else keeps the second).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "furview/startprogress.h"

namespace {

TEST(StartProgressLine, SaysWhatAndHowFar) {
  EXPECT_EQ(startProgressLine("drawing the frames before the screenshot", 2, 5, false, 4.2),
            "furview: drawing the frames before the screenshot: 2 of 5 (40 %), 4 s\n");
  EXPECT_EQ(startProgressLine("reading ball.stl", 95, 100, true, 3.0), "furview: reading ball.stl: 95 %, 3 s\n");
  EXPECT_EQ(startProgressLine("building the fur mesh", 0, 0, false, 2.0),
            "furview: building the fur mesh: 2 s so far\n");
}

struct PeriodCase {
  const char* name;
  const char* value;  // nullptr: not set
  double seconds;
};

const PeriodCase kPeriods[] = {
    {"unset", nullptr, 1.0},       {"lowered", "0.05", 0.05}, {"zero", "0", 1.0},
    {"negative", "-1", 1.0},       {"above_a_second", "5", 1.0}, {"not_a_number", "soon", 1.0},
    {"trailing_text", "0.1s", 1.0},
};

class StartProgressPeriod : public testing::TestWithParam<PeriodCase> {};

TEST_P(StartProgressPeriod, ComesFromTheVariable) {
  const PeriodCase& c = GetParam();
  if (c.value != nullptr) {
    setenv(kStartProgressEveryVariable, c.value, 1);
  } else {
    unsetenv(kStartProgressEveryVariable);
  }
  EXPECT_DOUBLE_EQ(startProgressEverySeconds(), c.seconds);
  unsetenv(kStartProgressEveryVariable);
}

INSTANTIATE_TEST_SUITE_P(Values, StartProgressPeriod, testing::ValuesIn(kPeriods),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
