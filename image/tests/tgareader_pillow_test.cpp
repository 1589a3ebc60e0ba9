// Files written by Pillow (Debian python3-pil) in every accepted kind decode to
// the pixels Pillow itself reports for them. Skipped when Pillow is missing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "image/tgaimage.h"
#include "testsupport/temp_folder.h"

namespace {

struct PillowFile {
  std::string name, mode, origin;
  int width = 0, height = 0;
};

class PillowTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string script = std::string(FUR_SOURCE_DIR) + "/image/tests/pillow_tga.py";
    // The distribution's interpreter first: that is where python3-pil lives.
    for (const char* python : {"/usr/bin/python3", "python3"}) {
      const std::string command = std::string(python) + " " + script + " " + folder_.path.string() + " 2>/dev/null";
      const int status = std::system(command.c_str());
      if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    }
    skipped_ = true;
  }

  std::vector<PillowFile> manifest() const {
    std::vector<PillowFile> files;
    std::ifstream in(folder_.path / "manifest.txt");
    PillowFile f;
    while (in >> f.name >> f.mode >> f.width >> f.height >> f.origin) files.push_back(f);
    return files;
  }

  TempFolder folder_{"image-pillow"};
  bool skipped_ = false;
};

TEST_F(PillowTest, EveryKindDecodesToPillowsPixels) {
  if (skipped_) GTEST_SKIP() << "Pillow (python3-pil) is not available";
  const std::vector<PillowFile> files = manifest();
  ASSERT_EQ(files.size(), 10u) << "the script writes ten files";
  for (const PillowFile& f : files) {
    SCOPED_TRACE(f.name);
    const TgaReadResult result = readTgaImage((folder_.path / (f.name + ".tga")).string());
    ASSERT_TRUE(result.image.has_value()) << result.failure->messages.back().text;
    const TgaImage& image = *result.image;
    const int bpp = f.mode == "RGBA" ? 4 : 3;
    EXPECT_EQ(image.bytesPerPixel, bpp);
    EXPECT_EQ(image.width, f.width);
    EXPECT_EQ(image.height, f.height);

    // Pillow reports the top row first; the reader keeps the file's order.
    const std::vector<uint8_t> pillow = readBytes(folder_.path / (f.name + ".pixels"));
    ASSERT_EQ(pillow.size(), size_t(f.width) * f.height * bpp);
    const size_t rowBytes = size_t(f.width) * bpp;
    std::vector<uint8_t> expected;
    for (int row = 0; row < f.height; ++row) {
      const int pillowRow = f.origin == "top" ? row : f.height - 1 - row;
      expected.insert(expected.end(), pillow.begin() + pillowRow * rowBytes, pillow.begin() + (pillowRow + 1) * rowBytes);
    }
    // Pillow widens 5-bit channels to the full range; the reader leaves the
    // low three bits 0.
    if (f.name.find("rgb16") == 0) {
      for (uint8_t& v : expected) v &= 0xF8;
    }
    EXPECT_EQ(image.pixels, expected);
  }
}

}  // namespace
