// The configure step's check of the ImGui back-end sources furview compiles:
// with every file present it passes; with any missing it stops with one
// message naming each missing file and the Debian package that provides it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "testsupport/program_run.h"
#include "testsupport/temp_folder.h"

namespace {

// Written under examples/ in the temp folder unless the case lists them as missing.
const std::vector<std::string> kSources = {"imgui_impl_glut.cpp", "imgui_impl_opengl2.cpp"};
// Written under include/ unless the case lists them as missing.
const std::vector<std::string> kHeaders = {"imgui_impl_glut.h", "imgui_impl_opengl2.h"};

// text with every run of white space as one space: CMake wraps its
// messages' prose.
std::string joinedLines(const std::string& text) {
  // Each space or newline becomes one space, and a space is added only if the text so far does not
  // already end in one. For example, "a \n b" becomes "a b". Tabs are kept as they are.
  std::string joined;
  for (char c : text) {
    const bool space = c == ' ' || c == '\n';
    if (!space || joined.empty() || joined.back() != ' ') joined += space ? ' ' : c;
  }
  return joined;
}

struct BackendCase {
  const char* name;
  std::vector<std::string> missing;  // of the four files
};

void PrintTo(const BackendCase& c, std::ostream* os) { *os << c.name; }

class ImguiBackendCheck : public ::testing::TestWithParam<BackendCase> {};

TEST_P(ImguiBackendCheck, PassesOrNamesEachMissingFileAndThePackage) {
  TempFolder folder("imgui-backends");
  // True when the current case lists the file as missing.
  const auto missing = [&](const std::string& file) {
    return std::find(GetParam().missing.begin(), GetParam().missing.end(), file) != GetParam().missing.end();
  };
  for (const std::string& file : kSources) {
    if (!missing(file)) folder.write("examples/" + file, "// back-end\n");
  }
  for (const std::string& file : kHeaders) {
    if (!missing(file)) folder.write("include/" + file, "// back-end\n");
  }
  const std::string sources = (folder.path / "examples").string();
  const std::string headers = (folder.path / "include").string();
  // CMake runs FurImgui.cmake in script mode (-P), with the two folders given as cache
  // definitions.
  const ProgramRun run = runToExit(FUR_CMAKE_COMMAND, {"-DFUR_IMGUI_BACKENDS_DIR=" + sources,
                                                       "-DFUR_IMGUI_HEADERS_DIR=" + headers, "-P",
                                                       std::string(FUR_SOURCE_DIR) + "/cmake/FurImgui.cmake"});
  if (GetParam().missing.empty()) {
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    return;
  }
  EXPECT_NE(run.exitStatus, 0) << run.out << run.err;
  // The first and last positions of "CMake Error" are equal only if it appears at most once. The
  // nonzero exit status checked above shows the run failed.
  EXPECT_EQ(run.err.find("CMake Error"), run.err.rfind("CMake Error")) << "one message: " << run.err;
  EXPECT_NE(joinedLines(run.err).find("The Debian package libimgui-dev provides them"), std::string::npos)
      << run.err;
  for (const std::string& file : kSources) {
    // A file's full path must appear in the error exactly when that file is missing, so a present
    // file is never named.
    EXPECT_EQ(run.err.find(sources + "/" + file) != std::string::npos, missing(file)) << file << "\n" << run.err;
  }
  for (const std::string& file : kHeaders) {
    EXPECT_EQ(run.err.find(headers + "/" + file) != std::string::npos, missing(file)) << file << "\n" << run.err;
  }
}

// PackageMissing removes all four files, as if no back-end were installed.
INSTANTIATE_TEST_SUITE_P(
    Files, ImguiBackendCheck,
    ::testing::Values(BackendCase{"AllThere", {}}, BackendCase{"GlutSourceMissing", {"imgui_impl_glut.cpp"}},
                      BackendCase{"OpenGl2SourceMissing", {"imgui_impl_opengl2.cpp"}},
                      BackendCase{"HeaderMissing", {"imgui_impl_glut.h"}},
                      BackendCase{"PackageMissing",
                                  {"imgui_impl_glut.cpp", "imgui_impl_opengl2.cpp", "imgui_impl_glut.h",
                                   "imgui_impl_opengl2.h"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
