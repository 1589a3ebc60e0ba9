// Each public header of the library compiles alone, with nothing but the
// public folder on the include path: it includes what it uses, and only the
// standard library and the other public headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/program_run.h"
#include "testsupport/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kPublic = fs::path(FUR_SOURCE_DIR) / "fur/include";

std::vector<std::string> publicHeaders() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kPublic / "fur"))
    if (entry.path().extension() == ".h") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class PublicHeader : public testing::TestWithParam<std::string> {};

TEST_P(PublicHeader, CompilesAloneWithOnlyThePublicFolder) {
  TempFolder folder("fur-header");
  const std::string source = folder.write("alone.cpp", "#include \"fur/" + GetParam() + "\"\n");
  const ProgramRun run = runToExit(FUR_CXX_COMPILER, {"-std=c++20", "-Wall", "-Wextra", "-Werror", "-fsyntax-only",
                                                      "-I" + kPublic.string(),
                                                      source});
  EXPECT_EQ(run.exitStatus, 0) << GetParam() << ":\n" << run.err;
}

INSTANTIATE_TEST_SUITE_P(Headers, PublicHeader, testing::ValuesIn(publicHeaders()),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

// The check itself catches a header that reaches outside the public folder.
TEST(PublicHeaderCheck, RefusesAHeaderThatIncludesAnInternalOne) {
  TempFolder folder("fur-header-outside");
  const std::string source = folder.write("outside.cpp", "#include \"common/vec3.h\"\n");
  const ProgramRun run =
      runToExit(FUR_CXX_COMPILER, {"-std=c++20", "-fsyntax-only", "-I" + kPublic.string(), source});
  EXPECT_NE(run.exitStatus, 0) << "an internal header was found through the public folder";
}

}  // namespace
