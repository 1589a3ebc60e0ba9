// Running furview to its end and comparing the pictures it saves: the
// helpers of furview's end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "image/pngfile.h"
#include "testsupport/program_run.h"

// Standard error without the start-up's progress lines, which come only
// when a step takes long enough (furview/startprogress.h) and so depend on
// the machine's load.
inline std::string withoutProgressLines(const std::string& err) {
  static const std::regex progress(
      R"(furview: .*: ([0-9]+ %, [0-9]+ s|[0-9]+ of [0-9]+ \([0-9]+ %\), [0-9]+ s|[0-9]+ s so far))");
  std::istringstream lines(err);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    if (!std::regex_match(line, progress)) kept += line + "\n";
  }
  return kept;
}

inline std::string furviewExe() { return std::string(FUR_RUNTIME_DIR) + "/furview"; }
inline std::string shippedDog() { return std::string(FUR_RUNTIME_DIR) + "/objects/dog.obj"; }

// A run on a loaded two-core machine may take long; the limit only catches
// a program that hangs.
inline constexpr int kFurviewTimeoutMs = 600000;

inline ProgramRun runFurview(const std::vector<std::string>& args, const std::string& workdir = "",
                             const std::string& exe = furviewExe()) {
  return runToExit(exe, args, workdir, kFurviewTimeoutMs);
}

// furview's screenshot of args (plus --screenshot path): the picture, or an
// empty one with the failure recorded.
inline RgbaPicture furviewPicture(std::vector<std::string> args, const std::string& path,
                                  const std::string& workdir = "", const std::string& exe = furviewExe()) {
  args.push_back("--screenshot");
  args.push_back(path);
  const ProgramRun run = runFurview(args, workdir, exe);
  RgbaPicture picture;
  EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
  EXPECT_TRUE(readPng(path, picture)) << path << "\n" << run.out << run.err;
  return picture;
}

// The width x height part of picture from (x0, y0), clipped to the picture.
inline RgbaPicture cropPicture(const RgbaPicture& picture, int x0, int y0, int width, int height) {
  RgbaPicture part;
  part.width = std::max(0, std::min(width, picture.width - x0));
  part.height = std::max(0, std::min(height, picture.height - y0));
  part.pixels.resize(static_cast<size_t>(part.width) * part.height * 4);
  for (int y = 0; y < part.height; ++y) {
    std::copy_n(picture.at(x0, y0 + y), static_cast<size_t>(part.width) * 4,
                &part.pixels[static_cast<size_t>(y) * part.width * 4]);
  }
  return part;
}

struct PictureRegion {
  int x0, y0, x1, y1;  // [x0, x1) x [y0, y1)
  bool holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// The overlay's frame rate changes by itself; its corner is left out of
// every comparison.
inline constexpr PictureRegion kOverlayCorner{0, 0, 220, 110};

// b with every pixel that differs from a by more than tolerance in red:
// where two pictures part, for a person to look at.
inline RgbaPicture markDifferences(const RgbaPicture& a, const RgbaPicture& b, int tolerance) {
  RgbaPicture marked = b;
  if (a.width != b.width || a.height != b.height) return marked;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const uint8_t* p = a.at(x, y);
      const uint8_t* q = b.at(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) <= tolerance) continue;
      uint8_t* out = &marked.pixels[(static_cast<size_t>(y) * a.width + x) * 4];
      out[0] = 255;
      out[1] = 0;
      out[2] = 0;
    }
  }
  return marked;
}

struct PictureDifference {
  int differing = 0;  // pixels whose channel sum differs by more than the tolerance
  int largest = 0;    // the largest channel-sum difference of any pixel
};

inline PictureDifference comparePictures(const RgbaPicture& a, const RgbaPicture& b, int tolerance,
                                         std::initializer_list<PictureRegion> masked) {
  PictureDifference difference;
  if (a.width != b.width || a.height != b.height) {
    difference.differing = std::max(a.width * a.height, b.width * b.height);
    difference.largest = 765;
    return difference;
  }
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (std::any_of(masked.begin(), masked.end(), [&](const PictureRegion& r) { return r.holds(x, y); })) continue;
      const uint8_t* p = a.at(x, y);
      const uint8_t* q = b.at(x, y);
      const int d = std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
      difference.largest = std::max(difference.largest, d);
      if (d > tolerance) ++difference.differing;
    }
  }
  return difference;
}

inline PictureDifference comparePictures(const RgbaPicture& a, const RgbaPicture& b, int tolerance,
                                         PictureRegion masked = kOverlayCorner) {
  return comparePictures(a, b, tolerance, {masked});
}
