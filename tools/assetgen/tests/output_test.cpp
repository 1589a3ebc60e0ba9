// The generator program as the build runs it: reruns write the same bytes,
// the files are exactly the asset set, the runtime tree is current, and bad
// command lines fail with a non-zero status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tools/assetgen/asset_set.h"
#include "tools/assetgen/tests/temp_folder.h"

namespace fs = std::filesystem;

namespace {

int runGenerator(const std::string& args) {
  std::string command = std::string("'") + FURASSETGEN_PATH + "' " + args + " 2>/dev/null";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<uint8_t> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> filesBelow(const fs::path& root) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), root).generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> expectedNames() {
  std::vector<std::string> names;
  for (const AssetFile& f : buildAssetSet()) names.push_back(f.path);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(GeneratorProgram, TwoRunsWriteTheSameFilesByteForByte) {
  TempFolder a("run-a"), b("run-b");
  ASSERT_EQ(runGenerator(a.path.string()), 0);
  ASSERT_EQ(runGenerator(b.path.string()), 0);
  std::vector<std::string> names = filesBelow(a.path);
  EXPECT_EQ(names, expectedNames());
  EXPECT_EQ(filesBelow(b.path), names);
  for (const std::string& name : names) {
    std::vector<uint8_t> first = readAll(a.path / name);
    EXPECT_FALSE(first.empty()) << name;
    EXPECT_TRUE(first == readAll(b.path / name)) << name << " differs between runs";
  }
}

TEST(GeneratorProgram, WritesWhatTheLibraryBuilds) {
  TempFolder out("library");
  ASSERT_EQ(runGenerator(out.path.string()), 0);
  for (const AssetFile& f : buildAssetSet()) {
    EXPECT_TRUE(readAll(out.path / f.path) == f.bytes) << f.path;
  }
}

TEST(GeneratorProgram, BuildLeavesCurrentAssetsInTheRuntimeTree) {
  for (const AssetFile& f : buildAssetSet()) {
    fs::path staged = fs::path(FUR_RUNTIME_DIR) / f.path;
    ASSERT_TRUE(fs::exists(staged)) << staged;
    EXPECT_TRUE(readAll(staged) == f.bytes) << staged << " is stale";
  }
}

TEST(GeneratorProgram, RejectsBadCommandLines) {
  EXPECT_EQ(runGenerator(""), 2);
  EXPECT_EQ(runGenerator("one two"), 2);
  TempFolder blocked("blocked");
  std::ofstream(blocked.path / "file") << "not a folder";
  EXPECT_EQ(runGenerator((blocked.path / "file" / "out").string()), 1);
}
