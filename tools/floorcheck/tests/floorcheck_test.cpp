// The floor check: the README's tables read as rules, single includes held
// against them (one table of cases), and the project's own tree passing while
// a tree with one upward include does not.
#include "tools/floorcheck/floorcheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "testsupport/temp_folder.h"

namespace {

// Rules for the tests: lib/include sits below every folder, while lib's own sources sit on top at
// floor 4. The third "what" column is read as a cell but never used.
const char* kRules = R"(
<!-- floors -->
| floor | folders | what |
|---|---|---|
| 0 | `lib/include` | public headers |
| 1 | `common` | pure |
| 2 | `model`, `image` | pure / GL |
| 3 | `app` | window |
| 4 | `lib` | the library's sources |

| library | headers | folders |
|---|---|---|
| GLUT | `GL/freeglut`, `GL/glut` | `app` |
| assimp | `assimp/` | `model` |
<!-- /floors -->
)";

// On a read failure this records a test failure and returns empty rules, so the calling test still
// runs.
FloorRules rules() {
  const FloorRulesRead read = readFloorRules(kRules);
  EXPECT_TRUE(read.rules.has_value()) << read.problem;
  return read.rules.value_or(FloorRules{});
}

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FloorRulesTest, ReadsFloorsAndLibraries) {
  const FloorRules read = rules();
  EXPECT_EQ(read.floorOf.at("lib/include"), 0);
  EXPECT_EQ(read.floorOf.at("common"), 1);
  EXPECT_EQ(read.floorOf.at("image"), 2);
  EXPECT_EQ(read.floorOf.at("app"), 3);
  ASSERT_EQ(read.libraries.size(), 2u);
  EXPECT_EQ(read.libraries[0].headerPrefixes, (std::vector<std::string>{"GL/freeglut", "GL/glut"}));
  EXPECT_TRUE(read.libraries[1].folders.contains("model"));
}

// `problem` only has to appear somewhere inside the returned message.
struct BadRules {
  const char* name;
  const char* markdown;
  const char* problem;
};

class FloorRulesRefused : public testing::TestWithParam<BadRules> {};

TEST_P(FloorRulesRefused, SaysWhy) {
  const FloorRulesRead read = readFloorRules(GetParam().markdown);
  EXPECT_FALSE(read.rules.has_value());
  EXPECT_NE(read.problem.find(GetParam().problem), std::string::npos) << read.problem;
}

// no_markers has valid rows but no markers. folder_on_two_floors maps common to floors 0 and 1.
// no_folder has markers with nothing between them.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloorRulesRefused,
    testing::Values(BadRules{"no_markers", "| floor | folders |\n| 0 | `common` |\n", "no floor tables"},
                    BadRules{"folder_on_two_floors",
                             "<!-- floors -->\n| floor | folders |\n|---|---|\n| 0 | `common` |\n| 1 | `common` |\n"
                             "<!-- /floors -->",
                             "common stands on two floors"},
                    BadRules{"no_folder", "<!-- floors -->\n<!-- /floors -->", "names no folder"}),
    [](const testing::TestParamInfo<BadRules>& info) { return std::string(info.param.name); });

struct IncludeCase {
  const char* name;
  const char* file;
  const char* line;
  const char* breach;  // empty: allowed
};

class IncludeCheck : public testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeCheck, HoldsTheIncludeAgainstTheFloors) {
  const auto breaches = checkSourceFile(rules(), GetParam().file, std::string("// banner\n") + GetParam().line + "\n");
  if (std::string(GetParam().breach).empty()) {
    // gtest streams the message only on failure, so front() is reached only when breaches is
    // non-empty.
    EXPECT_TRUE(breaches.empty()) << breachText(breaches.front());
  } else {
    ASSERT_EQ(breaches.size(), 1u);
    EXPECT_EQ(breaches[0].line, 2);
    EXPECT_NE(breaches[0].reason.find(GetParam().breach), std::string::npos) << breachText(breaches[0]);
  }
}

// library_sources_use_below: lib/src/scene.cpp stands in lib (floor 4), and app is floor 3, so it
// passes. public_header_reaches_up: lib/include/lib/a.h stands in lib/include (floor 0), and
// common is floor 1, so it is "up". library_by_prefix: the regex accepts spaces after '#', and the
// assimp prefix allows only model.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeCheck,
    testing::Values(IncludeCase{"own_folder", "model/a.cpp", "#include \"model/b.h\"", ""},
                    IncludeCase{"floor_below", "app/a.cpp", "#include \"common/b.h\"", ""},
                    IncludeCase{"upward", "common/a.h", "#include \"app/b.h\"",
                                "includes up: common (floor 1) may not include app (floor 3)"},
                    IncludeCase{"across", "model/a.cpp", "#include \"image/b.h\"",
                                "includes across: model (floor 2) may not include image (floor 2)"},
                    IncludeCase{"folder_on_no_floor", "app/a.cpp", "#include \"mystery/b.h\"",
                                "mystery stands on no floor"},
                    IncludeCase{"library_where_allowed", "app/a.cpp", "#include <GL/freeglut.h>", ""},
                    IncludeCase{"library_elsewhere", "image/a.cpp", "#include <GL/freeglut.h>",
                                "image may not use GLUT"},
                    IncludeCase{"library_by_prefix", "app/a.cpp", "#  include <assimp/scene.h>",
                                "app may not use assimp"},
                    IncludeCase{"standard_header", "common/a.h", "#include <vector>", ""},
                    // A library's public headers ("lib/x.h", found in lib/include/lib/)
                    // stand below everything; its sources ("lib/src/...") on top.
                    IncludeCase{"public_header_from_below", "common/a.h", "#include \"lib/scene.h\"", ""},
                    IncludeCase{"public_headers_include_each_other", "lib/include/lib/a.h",
                                "#include \"lib/b.h\"", ""},
                    IncludeCase{"public_header_reaches_up", "lib/include/lib/a.h", "#include \"common/b.h\"",
                                "includes up: lib/include (floor 0) may not include common (floor 1)"},
                    IncludeCase{"library_sources_use_below", "lib/src/scene.cpp", "#include \"app/b.h\"", ""},
                    IncludeCase{"library_sources_from_below", "app/a.cpp", "#include \"lib/src/scene_state.h\"",
                                "includes up: app (floor 3) may not include lib (floor 4)"}),
    [](const testing::TestParamInfo<IncludeCase>& info) { return std::string(info.param.name); });

// The project as it stands keeps to the floors its README writes down.
TEST(FloorTreeTest, TheProjectKeepsItsFloors) {
  // Each breach is added as its own failure, so one run lists every breach.
  const FloorRulesRead read = readFloorRules(readText(std::string(FUR_SOURCE_DIR) + "/README.md"));
  ASSERT_TRUE(read.rules.has_value()) << "README.md: " << read.problem;
  const auto breaches = checkTree(*read.rules, FUR_SOURCE_DIR);
  for (const auto& breach : breaches) ADD_FAILURE() << breachText(breach);
}

// A tree with the README's own rules and one upward include is caught, and
// its tests folder (which may reach any folder) is not.
TEST(FloorTreeTest, CatchesAnUpwardIncludeInAGeneratedTree) {
  const FloorRulesRead read = readFloorRules(readText(std::string(FUR_SOURCE_DIR) + "/README.md"));
  ASSERT_TRUE(read.rules.has_value()) << read.problem;
  TempFolder tree("floors");
  tree.write("common/vec.h", "#pragma once\n#include <vector>\n");
  // The test expects the README's table to place furview above common, which makes this the one
  // upward include.
  tree.write("common/reach.h", "#pragma once\n#include \"furview/session.h\"\n");
  // The same include under a tests folder must not count, since checkTree skips that subtree.
  tree.write("common/tests/reach_test.cpp", "#include \"furview/session.h\"\n");
  const auto breaches = checkTree(*read.rules, tree.path.string());
  // common/vec.h uses only a standard header, so exactly one breach is expected.
  ASSERT_EQ(breaches.size(), 1u);
  EXPECT_EQ(breaches[0].file, "common/reach.h");
  EXPECT_NE(breaches[0].reason.find("includes up: common"), std::string::npos) << breachText(breaches[0]);
}

}  // namespace
