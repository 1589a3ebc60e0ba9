// A program of others' kind: the example is configured as a project of its
// own against the library installed into a fresh prefix (find_package(Fur)),
// built, and run on a model named on its command line to a screenshot that
// shows fur.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fur/document.h"
#include "image/pngfile.h"
#include "testsupport/program_run.h"
#include "testsupport/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The dog model is taken from the build's runtime folder.
const std::string kDog = std::string(FUR_RUNTIME_DIR) + "/objects/dog.obj";
// 60 × 1000 is used as the unit of the runs' time limits below: 2, 5, 3 and 1 of it.
constexpr int kMinutes = 60 * 1000;

// Pixels whose channels differ by more than 24 steps in sum.
int differing(const RgbaPicture& a, const RgbaPicture& b) {
  int count = 0;
  // Pixels are compared up to the shorter of the two pictures, four bytes at a time.
  for (size_t i = 0; i + 3 < a.pixels.size() && i + 3 < b.pixels.size(); i += 4) {
    int sum = 0;
    // Only red, green and blue are summed and alpha is ignored; (10, 10, 10) against (20, 20, 20)
    // sums to 30 and counts.
    for (size_t c = 0; c < 3; ++c) sum += std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c]));
    if (sum > 24) ++count;
  }
  return count;
}

TEST(Embedding, TheExampleBuiltAgainstTheInstalledLibraryShowsFur) {
  // The example opens a window, so without DISPLAY the test is skipped.
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display for the example's window";
  TempFolder folder("fur-embedding");
  const fs::path prefix = folder.path / "prefix";
  // Only the fur component is installed, into a prefix that is empty at the start.
  const ProgramRun install = runToExit(
      FUR_CMAKE_COMMAND, {"--install", FUR_BINARY_DIR, "--prefix", prefix.string(), "--component", "fur"}, "", 2 * kMinutes);
  ASSERT_EQ(install.exitStatus, 0) << install.out << install.err;
  // EXPECT rather than ASSERT reports every installed file that is missing, not just the first.
  for (const char* installed : {"include/fur/scene.h", "lib/cmake/Fur/FurConfig.cmake", "lib/pkgconfig/fur.pc",
                                "share/fur/shader/furFragment.cg"})
    EXPECT_TRUE(fs::exists(prefix / installed)) << installed;

  const fs::path build = folder.path / "build";
  // The example is configured from its own source folder, and it finds the library only through
  // CMAKE_PREFIX_PATH set to the prefix.
  const ProgramRun configure =
      runToExit(FUR_CMAKE_COMMAND,
                {"-S", std::string(FUR_SOURCE_DIR) + "/examples/hello_fur", "-B", build.string(), "-G", "Ninja",
                 "-DCMAKE_BUILD_TYPE=Release", "-DCMAKE_PREFIX_PATH=" + prefix.string()},
                "", 2 * kMinutes);
  ASSERT_EQ(configure.exitStatus, 0) << configure.out << configure.err;
  const ProgramRun compile = runToExit(FUR_CMAKE_COMMAND, {"--build", build.string()}, "", 5 * kMinutes);
  ASSERT_EQ(compile.exitStatus, 0) << compile.out << compile.err;
  const std::string example = (build / "hello_fur").string();

  const std::string furredFile = (folder.path / "furred.png").string();
  const ProgramRun furred =
      runToExit(example, {kDog, "--preset", "furdog", "--screenshot", furredFile}, folder.path.string(), 3 * kMinutes);
  ASSERT_EQ(furred.exitStatus, 0) << furred.out << furred.err;

  // The same preset cut down to one shell with bends of 1 is written as a settings file, so the
  // two screenshots of the same model differ mostly by fur.
  fur::SettingsDocument bald = fur::documentOf(*fur::presetNamed("furdog"));
  bald.fur.growth.shellCount = 1;
  bald.fur.growth.strandBend = 1;
  bald.fur.growth.undercoatBend = 1;
  const std::string settings = folder.write("bald.toml", fur::formatDocument(bald));
  const std::string baldFile = (folder.path / "bald.png").string();
  const ProgramRun skinOnly =
      runToExit(example, {kDog, "--settings", settings, "--screenshot", baldFile}, folder.path.string(), 3 * kMinutes);
  ASSERT_EQ(skinOnly.exitStatus, 0) << skinOnly.out << skinOnly.err;

  RgbaPicture withFur, withoutFur;
  ASSERT_TRUE(readPng(furredFile, withFur));
  ASSERT_TRUE(readPng(baldFile, withoutFur));
  // The threshold below assumes a 640 by 480 frame: 640 * 480 / 50 = 6144 pixels, 2 % of the
  // picture.
  ASSERT_EQ(withFur.width, 640);
  const int fur = differing(withFur, withoutFur);
  std::printf("hello_fur: %d pixels of fur over the bald dog\n", fur);
  EXPECT_GT(fur, 640 * 480 / 50) << "too little fur";

  // A model that cannot be read ends it with status 1 and a line naming it.
  const ProgramRun missing =
      runToExit(example, {"no-such-model.obj", "--screenshot", baldFile}, folder.path.string(), kMinutes);
  // An unreadable model must end the example with status 1 and name the file on stderr.
  EXPECT_EQ(missing.exitStatus, 1) << missing.out << missing.err;
  EXPECT_NE(missing.err.find("no-such-model.obj"), std::string::npos) << missing.err;
}

}  // namespace
