// furview's run-time folder: beside the executable in the build tree, under
// share/furview once installed, neither when a marker file is missing.
#include <gtest/gtest.h>

#include "furview/runtime_root.h"
#include "testsupport/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Writes every marker in kRuntimeMarkers. findRuntimeRoot accepts a folder only when all of them
// are there.
void writeMarkers(const fs::path& root) {
  for (const char* marker : kRuntimeMarkers) writeBytes(root / marker, std::string_view("x"));
}

// findRuntimeRoot takes the executable's path and first tries the folder that holds it. The answer
// comes back in weakly canonical form.
TEST(RuntimeRoot, BesideTheExecutableInTheBuildTree) {
  TempFolder folder("root");
  writeMarkers(folder.path / "runtime");
  EXPECT_EQ(findRuntimeRoot(folder.path / "runtime" / "furview"), fs::weakly_canonical(folder.path / "runtime"));
}

// Beside bin, the second place tried is share/furview under the executable folder's parent.
TEST(RuntimeRoot, UnderShareOnceInstalled) {
  TempFolder folder("root");
  writeMarkers(folder.path / "share" / "furview");
  EXPECT_EQ(findRuntimeRoot(folder.path / "bin" / "furview"),
            fs::weakly_canonical(folder.path / "share" / "furview"));
}

// With markers in both places, the executable's own folder is returned.
TEST(RuntimeRoot, TheBuildTreeWinsOverAnInstalledCopy) {
  TempFolder folder("root");
  writeMarkers(folder.path / "bin");
  writeMarkers(folder.path / "share" / "furview");
  EXPECT_EQ(findRuntimeRoot(folder.path / "bin" / "furview"), fs::weakly_canonical(folder.path / "bin"));
}

// Each pass uses a fresh folder holding exactly one marker, and none of them is enough.
TEST(RuntimeRoot, AFolderMissingOneMarkerIsNotARoot) {
  for (const char* kept : kRuntimeMarkers) {
    TempFolder folder("root");
    writeBytes(folder.path / "bin" / kept, std::string_view("x"));
    EXPECT_FALSE(findRuntimeRoot(folder.path / "bin" / "furview").has_value()) << "only " << kept;
  }
}

// The text names the executable's path and the share/furview folder beside its bin.
TEST(RuntimeRoot, TheMissingTextNamesBothPlaces) {
  EXPECT_EQ(runtimeRootMissingText("/opt/fur/bin/furview"),
            "furview: cannot find its shader and texture files next to /opt/fur/bin/furview or in "
            "/opt/fur/share/furview\n");
}

// The test binary's own file name shows that the running program is found.
TEST(RuntimeRoot, TheCurrentExecutableIsThisTest) {
  EXPECT_EQ(currentExecutable(nullptr).filename(), "furview_runtime_root_test");
}

}  // namespace
