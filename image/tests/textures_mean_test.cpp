// Mean colour of a TGA file: the file's mean, or the failure reading it.
#include <gtest/gtest.h>

#include <filesystem>

#include "image/tests/tga_bytes.h"
#include "image/textures.h"

namespace {

class MeanOfFileTest : public testing::Test {
 protected:
  void SetUp() override { dir_ = makeScratchDir("mean"); ASSERT_FALSE(dir_.empty()); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(MeanOfFileTest, RunLengthFileAveragesItsPixels) {
  TgaFile f;
  f.imageType = 10;
  f.depth = 32;
  f.width = 2;
  f.height = 1;
  f.data = {0x01, 30, 20, 10, 255, 60, 40, 21, 0};  // BGRA: (10,20,30) and (21,40,60)
  const auto path = dir_ / "gras.tga";
  writeBytes(path, tgaBytes(f));
  const MeanColourResult result = averageTgaColourOfFile(path.string().c_str());
  ASSERT_FALSE(result.failure.has_value());
  EXPECT_EQ(result.colour.r, 15);
  EXPECT_EQ(result.colour.g, 30);
  EXPECT_EQ(result.colour.b, 45);
}

TEST_F(MeanOfFileTest, UnreadableFileIsAFailureWithStatus1) {
  const std::string missing = (dir_ / "gras.tga").string();
  const MeanColourResult result = averageTgaColourOfFile(missing.c_str());
  ASSERT_TRUE(result.failure.has_value());
  EXPECT_EQ(result.failure->exitStatus, 1);
  EXPECT_EQ(result.failure->messages.front().text, "\nUnable to load TGA File!\n");
  EXPECT_EQ(result.failure->messages.back().text.rfind(missing + ": cannot open file", 0), 0u);
}

TEST_F(MeanOfFileTest, NullPathIsAFailure) {
  const MeanColourResult result = averageTgaColourOfFile(nullptr);
  ASSERT_TRUE(result.failure.has_value());
  EXPECT_EQ(result.failure->exitStatus, 1);
  EXPECT_EQ(result.failure->messages.back().stream, Stream::err);
}

}  // namespace
