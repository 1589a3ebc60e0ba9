// What a recording holds, as Debian's ffprobe and ffmpeg read it back: its
// frame count, size, rate and duration, each decoded frame's checksum, and
// the decoded frames themselves as RGB rows. For the tests of the recorder
// and of furview's --record.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/program_run.h"

struct VideoProbe {
  int64_t frames = -1;
  int width = 0, height = 0;
  double fps = 0.0;       // the stream's average rate
  double duration = 0.0;  // seconds, the container's
};

inline VideoProbe probeVideo(const std::string& path) {
  const ProgramRun run =
      runToExit("/usr/bin/ffprobe",
                {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                 "stream=width,height,avg_frame_rate,nb_read_frames:format=duration", "-of", "default=nw=1", path},
                "", 300000);
  EXPECT_EQ(run.exitStatus, 0) << path << "\n" << run.err;
  VideoProbe probe;
  std::istringstream lines(run.out);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "width") probe.width = std::atoi(value.c_str());
    if (key == "height") probe.height = std::atoi(value.c_str());
    if (key == "nb_read_frames") probe.frames = std::atoll(value.c_str());
    if (key == "duration") probe.duration = std::atof(value.c_str());
    if (key == "avg_frame_rate") {
      const size_t slash = value.find('/');
      const double num = std::atof(value.substr(0, slash).c_str());
      const double den = slash == std::string::npos ? 1.0 : std::atof(value.substr(slash + 1).c_str());
      probe.fps = den > 0.0 ? num / den : 0.0;
    }
  }
  return probe;
}

// Each decoded frame's MD5 (ffmpeg's framemd5), in order.
inline std::vector<std::string> frameChecksums(const std::string& path) {
  const ProgramRun run =
      runToExit("/usr/bin/ffmpeg", {"-v", "error", "-i", path, "-map", "0:v:0", "-f", "framemd5", "-"}, "", 300000);
  EXPECT_EQ(run.exitStatus, 0) << path << "\n" << run.err;
  std::vector<std::string> sums;
  std::istringstream lines(run.out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    sums.push_back(line.substr(line.find_last_of(", ") + 1));
  }
  return sums;
}

// The decoded frames as width x height x 3 RGB bytes each, top row first.
inline std::vector<std::vector<uint8_t>> decodedFrames(const std::string& path, int width, int height) {
  const ProgramRun run = runToExit(
      "/usr/bin/ffmpeg", {"-v", "error", "-i", path, "-map", "0:v:0", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"}, "",
      300000);
  EXPECT_EQ(run.exitStatus, 0) << path << "\n" << run.err;
  const size_t frameBytes = static_cast<size_t>(width) * height * 3;
  std::vector<std::vector<uint8_t>> frames;
  for (size_t at = 0; frameBytes > 0 && at + frameBytes <= run.out.size(); at += frameBytes) {
    frames.emplace_back(run.out.begin() + static_cast<std::ptrdiff_t>(at),
                        run.out.begin() + static_cast<std::ptrdiff_t>(at + frameBytes));
  }
  return frames;
}

// The mean absolute difference per channel between two frames of one size.
inline double meanFrameDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size() || a.empty()) return 1e9;
  uint64_t sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += static_cast<uint64_t>(std::abs(a[i] - b[i]));
  return static_cast<double>(sum) / static_cast<double>(a.size());
}

// The pixels of two RGB frames of one size whose channels differ by more
// than tolerance in sum: where the picture moved, unlike a mean, not
// diluted by a still background.
inline int changedPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance = 30) {
  if (a.size() != b.size()) return static_cast<int>(std::max(a.size(), b.size()) / 3);
  int changed = 0;
  for (size_t i = 0; i + 2 < a.size(); i += 3) {
    const int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
    if (d > tolerance) ++changed;
  }
  return changed;
}
