// Mean colour of a TGA file: the file's mean, or the failure reading it.
#include <gtest/gtest.h>

#include <string>

#include "image/tests/tga_bytes.h"
#include "image/tests/unable_to_load.h"
#include "image/textures.h"
#include "testsupport/temp_folder.h"

namespace {

// Each test gets its own temporary folder to write files into.
class MeanOfFileTest : public testing::Test {
 protected:
  TempFolder folder_{"image-mean"};
};

TEST_F(MeanOfFileTest, RunLengthFileAveragesItsPixels) {
  // BGRA: (10,20,30) and (21,40,60)
  const std::string path =
      folder_.write("gras.tga", tgaBytes(tgaFile(10, 32, 2, 1, {0x01, 30, 20, 10, 255, 60, 40, 21, 0})));
  // Packet byte 0x01 is a raw packet of two BGRA pixels: (10, 20, 30) and (21, 40, 60). Red (10 +
  // 21) / 2 = 15.5 truncates to 15.
  const MeanColourResult result = averageTgaColourOfFile(path.c_str());
  ASSERT_FALSE(result.failure.has_value());
  EXPECT_EQ(result.colour.r, 15);
  EXPECT_EQ(result.colour.g, 30);
  EXPECT_EQ(result.colour.b, 45);
}

TEST_F(MeanOfFileTest, UnreadableFileIsAFailureWithStatus1) {
  const std::string missing = (folder_.path / "gras.tga").string();
  // The failure text is the path followed by ": cannot open file".
  expectUnableToLoad(averageTgaColourOfFile(missing.c_str()).failure, missing + ": cannot open file");
}

TEST_F(MeanOfFileTest, NullPathIsAFailure) {
  // A null path fails too, with an empty expected message text.
  expectUnableToLoad(averageTgaColourOfFile(nullptr).failure, "");
}

}  // namespace
