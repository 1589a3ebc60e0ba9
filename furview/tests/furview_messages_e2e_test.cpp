// furview's messages and the image kinds it reads, end to end: a screenshot
// that cannot be written is refused with the system's reason before the
// model is even read, every line on standard error starts with "furview:",
// and a BMP skin or a BMP picture beside a model shows as the same picture
// in PNG does.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/e2e_support.h"
#include "furview/tests/furview_e2e_support.h"
#include "testsupport/temp_folder.h"
#include "testsupport/texturedquad.h"

namespace fs = std::filesystem;

namespace {

std::string placedIn(std::string text, const std::string& folder) {
  for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, folder);
  return text;
}

// Every line of text starts with the program's name.
void expectEveryLineLed(const std::string& text) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.rfind("furview:", 0), 0u) << "a line without the program's name: \"" << line << "\"";
  }
}

struct UnwritableScreenshot {
  const char* name;
  const char* model;  // "@" stands for the test's folder
  const char* shot;
  const char* err;    // the whole of standard error
};

void PrintTo(const UnwritableScreenshot& c, std::ostream* os) { *os << c.name; }

class FurviewUnwritableScreenshot : public ::testing::TestWithParam<UnwritableScreenshot> {};

// The model named does not exist: the refusal names the picture's file, so
// the picture was tried before the model was read, long before any frame.
TEST_P(FurviewUnwritableScreenshot, IsRefusedWithTheReasonBeforeTheModelIsRead) {
  const UnwritableScreenshot& c = GetParam();
  TempFolder folder("furview-unwritable");
  fs::create_directories(folder.path / "folder.png");
  const ProgramRun run = runFurview({placedIn(c.model, folder.path.string()), "--screenshot",
                                     placedIn(c.shot, folder.path.string())},
                                    folder.path.string());
  EXPECT_EQ(run.exitStatus, 1) << run.out << run.err;
  EXPECT_EQ(run.err, placedIn(c.err, folder.path.string()));
  EXPECT_EQ(run.out, "");
  expectEveryLineLed(run.err);
  EXPECT_FALSE(fs::exists(folder.path / "missing"));
}

const UnwritableScreenshot kUnwritable[] = {
    {"IntoAMissingFolder", "@/none.obj", "@/missing/shot.png",
     "furview: @/missing/shot.png: cannot write the picture (No such file or directory)\n"},
    {"OntoAFolder", "@/none.obj", "@/folder.png", "furview: @/folder.png: cannot write the picture (Is a directory)\n"},
};

INSTANTIATE_TEST_SUITE_P(Paths, FurviewUnwritableScreenshot, ::testing::ValuesIn(kUnwritable),
                         [](const auto& info) { return std::string(info.param.name); });

// A run refused by a shared reader (a model that is not there, after the
// picture's name passed its trial): its lines are led by the name too.
TEST(FurviewMessages, AReadersRefusalIsLedByTheProgramsName) {
  TempFolder folder("furview-messages");
  const ProgramRun run = runFurview({(folder.path / "none.obj").string(), "--screenshot",
                                     (folder.path / "shot.png").string()},
                                    folder.path.string());
  EXPECT_EQ(run.exitStatus, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("none.obj"), std::string::npos) << run.err;
  expectEveryLineLed(run.err);
  EXPECT_FALSE(fs::exists(folder.path / "shot.png")) << "the picture's trial leaves nothing behind";
}

// The small picture of a run, the panel left out.
RgbaPicture smallPicture(const TempFolder& folder, std::vector<std::string> args, const std::string& name,
                         std::string& err) {
  args.insert(args.end(), {"--no-panel", "--size", "320x240", "--frames", "3", "--screenshot",
                           (folder.path / name).string()});
  const ProgramRun run = runFurview(args, folder.path.string());
  EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
  err = run.err;
  RgbaPicture picture;
  EXPECT_TRUE(readPng((folder.path / name).string(), picture)) << run.err;
  return picture;
}

// The overlay's first line (the frame rate, which may differ between runs)
// lies in the top rows of a 240-row window.
constexpr int kRateLineRows = 26;

// Pixels of two pictures of one scene that differ at all, the rate line
// left out.
int changedPixels(const RgbaPicture& a, const RgbaPicture& b) {
  if (a.width != b.width || a.height != b.height) return a.width * a.height + 1;
  int changed = 0;
  for (int y = kRateLineRows; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const uint8_t* p = a.at(x, y);
      const uint8_t* q = b.at(x, y);
      changed += p[0] != q[0] || p[1] != q[1] || p[2] != q[2] ? 1 : 0;
    }
  }
  return changed;
}

// Red and green halves: far from the dog's own skin and from the sky.
constexpr uint8_t kRed[3] = {220, 30, 30};
constexpr uint8_t kGreen[3] = {30, 200, 40};

TEST(FurviewImageKinds, ABmpSkinShowsAsTheSamePictureInPngDoes) {
  TempFolder folder("furview-bmp-skin");
  const std::string png = folder.write("skin.png", twoColourPng(32, 32, kRed, kGreen));
  const std::string bmp = folder.write("skin.bmp", twoColourBmp(32, 32, kRed, kGreen));
  std::string pngErr, bmpErr;
  const RgbaPicture fromPng = smallPicture(folder, {shippedDog(), "--skin", png}, "png.png", pngErr);
  const RgbaPicture fromBmp = smallPicture(folder, {shippedDog(), "--skin", bmp}, "bmp.png", bmpErr);
  const RgbaPicture plain = smallPicture(folder, {shippedDog()}, "plain.png", pngErr);
  savePicture(fromBmp, "furview-bmp-skin");
  EXPECT_EQ(bmpErr, "");
  EXPECT_EQ(changedPixels(fromPng, fromBmp), 0);
  EXPECT_GT(changedPixels(plain, fromBmp), 1000) << "the skin is the picture's, not the dog's own";
}

TEST(FurviewImageKinds, ABmpPictureBesideAModelShowsAsTheSamePictureInPngDoes) {
  TempFolder folder("furview-bmp-texture");
  folder.write("quad.bin", texturedQuadBin());
  folder.write("halves.png", twoColourPng(16, 16, kRed, kGreen));
  folder.write("halves.bmp", twoColourBmp(16, 16, kRed, kGreen));
  const std::string pngModel = folder.write("png.gltf", texturedQuadGltf("quad.bin", "halves.png"));
  const std::string bmpModel = folder.write("bmp.gltf", texturedQuadGltf("quad.bin", "halves.bmp"));
  const std::string missingModel = folder.write("missing.gltf", texturedQuadGltf("quad.bin", "none.bmp"));
  std::string pngErr, bmpErr, missingErr;
  const RgbaPicture fromPng = smallPicture(folder, {pngModel}, "png.png", pngErr);
  const RgbaPicture fromBmp = smallPicture(folder, {bmpModel}, "bmp.png", bmpErr);
  const RgbaPicture without = smallPicture(folder, {missingModel}, "missing.png", missingErr);
  savePicture(fromBmp, "furview-bmp-texture");
  EXPECT_EQ(bmpErr, "") << "no warning: the picture was read";
  EXPECT_EQ(changedPixels(fromPng, fromBmp), 0);
  EXPECT_GT(changedPixels(without, fromBmp), 1000) << "the picture shows on the square";
  // A picture that is not there is named with the system's reason.
  EXPECT_NE(missingErr.find("furview: warning: " + missingModel +
                            ": texture none.bmp: cannot open file (No such file or directory)\n"),
            std::string::npos)
      << missingErr;
  expectEveryLineLed(missingErr);
}

}  // namespace
