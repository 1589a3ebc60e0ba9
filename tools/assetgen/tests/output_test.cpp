// The generator program as the build runs it: reruns write the same bytes,
// the files are exactly the asset set, the runtime tree is current, and bad
// command lines fail with a non-zero status.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/program_run.h"
#include "testsupport/temp_folder.h"
#include "tools/assetgen/asset_set.h"

namespace fs = std::filesystem;

namespace {

// The generator's exit status for the command line args.
int runGenerator(const std::vector<std::string>& args) { return runToExit(FURASSETGEN_PATH, args).exitStatus; }

// Relative paths of every regular file below root, with forward slashes, sorted so the list does
// not depend on directory iteration order.
std::vector<std::string> filesBelow(const fs::path& root) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), root).generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Paths from the library's asset set, sorted the same way as filesBelow so the two lists compare
// directly.
std::vector<std::string> expectedNames() {
  std::vector<std::string> names;
  for (const AssetFile& f : buildAssetSet()) names.push_back(f.path);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(GeneratorProgram, TwoRunsWriteTheSameFilesByteForByte) {
  TempFolder a("run-a"), b("run-b");
  ASSERT_EQ(runGenerator({a.path.string()}), 0);
  ASSERT_EQ(runGenerator({b.path.string()}), 0);
  std::vector<std::string> names = filesBelow(a.path);
  // The first run must write exactly the asset set's files, no more and no fewer, and the second
  // run the same names.
  EXPECT_EQ(names, expectedNames());
  EXPECT_EQ(filesBelow(b.path), names);
  for (const std::string& name : names) {
    std::vector<uint8_t> first = readBytes(a.path / name);
    // Empty files are rejected too, since two empty files would compare equal.
    EXPECT_FALSE(first.empty()) << name;
    EXPECT_TRUE(first == readBytes(b.path / name)) << name << " differs between runs";
  }
}

TEST(GeneratorProgram, WritesWhatTheLibraryBuilds) {
  TempFolder out("library");
  ASSERT_EQ(runGenerator({out.path.string()}), 0);
  for (const AssetFile& f : buildAssetSet()) {
    // Each file must match buildAssetSet's bytes exactly.
    EXPECT_TRUE(readBytes(out.path / f.path) == f.bytes) << f.path;
  }
}

TEST(GeneratorProgram, BuildLeavesCurrentAssetsInTheRuntimeTree) {
  for (const AssetFile& f : buildAssetSet()) {
    // Checks the copies the build staged; a copy whose bytes differ from what the library now
    // produces is reported as stale.
    fs::path staged = fs::path(FUR_RUNTIME_DIR) / f.path;
    ASSERT_TRUE(fs::exists(staged)) << staged;
    EXPECT_TRUE(readBytes(staged) == f.bytes) << staged << " is stale";
  }
}

TEST(GeneratorProgram, RejectsBadCommandLines) {
  // Status 2 for no argument or too many arguments; status 1 when the output folder cannot be made
  // because a regular file sits where a folder is needed.
  EXPECT_EQ(runGenerator({}), 2);
  EXPECT_EQ(runGenerator({"one", "two"}), 2);
  TempFolder blocked("blocked");
  std::ofstream(blocked.path / "file") << "not a folder";
  EXPECT_EQ(runGenerator({(blocked.path / "file" / "out").string()}), 1);
}
