// The recorder writes what it is given: every format read back by ffprobe
// and ffmpeg with the frames, size, rate and duration asked, the pictures
// close to the frames given; files that cannot be written are named, and a
// recording never finished leaves nothing behind.
#include "record/videofile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "record/tests/videoprobe.h"
#include "testsupport/temp_folder.h"

namespace {

// A dark frame with a light square that moves right with n, rows top down.
std::vector<uint8_t> movingSquare(int width, int height, int n) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool inside = x >= 2 + 2 * n && x < 18 + 2 * n && y >= 8 && y < 24;
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = inside ? 240 : 20;
      p[1] = inside ? 200 : 40;
      p[2] = inside ? 60 : 90;
      p[3] = 255;
    }
  }
  return rgba;
}

struct FormatCase {
  const char* name;
  int width, height;  // given
  int fps;
  int encodedWidth, encodedHeight;
};

class VideoFileFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(VideoFileFormats, WritesTheFramesAtTheRateAsked) {
  const FormatCase& c = GetParam();
  TempFolder folder("record");
  const std::string path = (folder.path / c.name).string();
  std::string error;
  auto file = VideoFile::open(VideoFileSettings{path, c.width, c.height, c.fps}, error);
  ASSERT_NE(file, nullptr) << error;
  constexpr int kFrames = 12;
  for (int n = 0; n < kFrames; ++n) ASSERT_TRUE(file->addFrame(movingSquare(c.width, c.height, n), false, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(path)) << "the target appears only when finished";
  ASSERT_TRUE(file->finish(error)) << error;
  EXPECT_EQ(file->framesWritten(), kFrames);
  // Only the target is left in the folder: the temporary file was renamed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), std::filesystem::directory_iterator()), 1);

  const VideoProbe probe = probeVideo(path);
  EXPECT_EQ(probe.frames, kFrames);
  EXPECT_EQ(probe.width, c.encodedWidth);
  EXPECT_EQ(probe.height, c.encodedHeight);
  EXPECT_NEAR(probe.fps, c.fps, 0.01);
  EXPECT_NEAR(probe.duration, static_cast<double>(kFrames) / c.fps, 0.5 / c.fps + 0.001);

  // The pictures are the frames given, within the codec's loss: the last
  // one matches its own frame far better than the first one.
  const auto frames = decodedFrames(path, c.encodedWidth, c.encodedHeight);
  ASSERT_EQ(frames.size(), static_cast<size_t>(kFrames));
  const auto rgb = [&c](int n) {
    const std::vector<uint8_t> rgba = movingSquare(c.width, c.height, n);
    std::vector<uint8_t> out;
    for (int y = 0; y < c.encodedHeight; ++y) {
      for (int x = 0; x < c.encodedWidth; ++x) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * c.width + x) * 4];
        out.insert(out.end(), {p[0], p[1], p[2]});
      }
    }
    return out;
  };
  EXPECT_LT(meanFrameDifference(frames.back(), rgb(kFrames - 1)), 3.0);
  EXPECT_GT(meanFrameDifference(frames.back(), rgb(0)), 4.0);
}

TEST_P(VideoFileFormats, GlRowsFromTheBottomUpAreTurnedUpright) {
  const FormatCase& c = GetParam();
  TempFolder folder("record");
  const std::string path = (folder.path / c.name).string();
  std::string error;
  auto file = VideoFile::open(VideoFileSettings{path, c.width, c.height, c.fps}, error);
  ASSERT_NE(file, nullptr) << error;
  // The square's frame with its rows in GL's order.
  const std::vector<uint8_t> topDown = movingSquare(c.width, c.height, 0);
  std::vector<uint8_t> bottomUp;
  for (int y = c.height - 1; y >= 0; --y) {
    const auto row = topDown.begin() + static_cast<std::ptrdiff_t>(y) * c.width * 4;
    bottomUp.insert(bottomUp.end(), row, row + c.width * 4);
  }
  ASSERT_TRUE(file->addFrame(bottomUp, true, error)) << error;
  ASSERT_TRUE(file->finish(error)) << error;
  const auto frames = decodedFrames(path, c.encodedWidth, c.encodedHeight);
  ASSERT_EQ(frames.size(), 1u);
  // The square is near the top: a light pixel at (10, 16).
  const uint8_t* p = &frames[0][(static_cast<size_t>(16) * c.encodedWidth + 10) * 3];
  EXPECT_GT(p[0], 180);
}

INSTANTIATE_TEST_SUITE_P(Formats, VideoFileFormats,
                         ::testing::Values(FormatCase{"clip.mp4", 65, 49, 30, 64, 48},
                                           FormatCase{"clip.webm", 64, 48, 24, 64, 48},
                                           FormatCase{"clip.GIF", 63, 47, 25, 63, 47}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           return name.substr(name.find('.') + 1);
                         });

TEST(VideoFile, FormatsAreKnownByTheirExtension) {
  EXPECT_EQ(videoFormatFor("a/b.mp4"), VideoFormat::mp4);
  EXPECT_EQ(videoFormatFor("b.WebM"), VideoFormat::webm);
  EXPECT_EQ(videoFormatFor("b.gif"), VideoFormat::gif);
  EXPECT_EQ(videoFormatFor("b.avi"), std::nullopt);
  EXPECT_EQ(videoFormatFor("mp4"), std::nullopt);
}

TEST(VideoFile, AFolderThatCannotBeWrittenIsNamed) {
  TempFolder folder("record");
  const std::string path = (folder.path / "missing" / "clip.mp4").string();
  std::string error;
  EXPECT_EQ(VideoFile::open(VideoFileSettings{path, 64, 48, 30}, error), nullptr);
  EXPECT_EQ(error.rfind(path + ": cannot write the recording", 0), 0u) << error;
}

TEST(VideoFile, ARecordingNotFinishedLeavesNothing) {
  TempFolder folder("record");
  const std::string path = (folder.path / "clip.webm").string();
  std::string error;
  {
    auto file = VideoFile::open(VideoFileSettings{path, 64, 48, 30}, error);
    ASSERT_NE(file, nullptr) << error;
    ASSERT_TRUE(file->addFrame(movingSquare(64, 48, 0), false, error)) << error;
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path));
}

TEST(VideoFile, AFrameOfTheWrongSizeIsRefused) {
  TempFolder folder("record");
  const std::string path = (folder.path / "clip.gif").string();
  std::string error;
  auto file = VideoFile::open(VideoFileSettings{path, 64, 48, 30}, error);
  ASSERT_NE(file, nullptr) << error;
  EXPECT_FALSE(file->addFrame(movingSquare(32, 48, 0), false, error));
  EXPECT_EQ(error, path + ": a frame of the wrong size");
}

}  // namespace
