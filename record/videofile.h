// A recording being written: RGBA frames streamed, one at a time, into an
// MP4 (H.264), WebM (VP9) or GIF file. The file is written under a
// temporary name beside the target and renamed when finished; one never
// finished is removed. Memory does not grow with the number of frames.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

enum class VideoFormat { mp4, webm, gif };

// The format a file name asks for by its extension (any case), or none.
std::optional<VideoFormat> videoFormatFor(const std::string& path);

struct VideoFileSettings {
  std::string path;
  int width = 0;  // of the frames given; MP4 and WebM drop an odd last column and row
  int height = 0;
  int fps = 30;
};

struct VideoFileState;  // FFmpeg's contexts

class VideoFile {
 public:
  // Opens the temporary file and the encoder; on failure returns nothing
  // and sets error to "PATH: why".
  static std::unique_ptr<VideoFile> open(const VideoFileSettings& settings, std::string& error);
  ~VideoFile();  // removes the temporary file unless finished
  VideoFile(const VideoFile&) = delete;
  VideoFile& operator=(const VideoFile&) = delete;

  // One frame of width x height RGBA pixels, rows from the top down or
  // (bottomUp, as GL reads them) from the bottom up. False, with error set,
  // when it cannot be written.
  bool addFrame(std::span<const uint8_t> rgba, bool bottomUp, std::string& error);

  // Flushes the encoder, ends the file and renames it to the target. False,
  // with error set, when that fails (the temporary file is then removed).
  bool finish(std::string& error);

  int64_t framesWritten() const;
  const std::string& path() const;

 private:
  explicit VideoFile(std::unique_ptr<VideoFileState> state);
  std::unique_ptr<VideoFileState> state_;
};
