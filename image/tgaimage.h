// Images: the TGA reader (uncompressed true-colour 16/24/32 bits, run-length
// encoded 24/32 bits) and the mean colour of an image. Pure decoding, no
// OpenGL; texture creation lives in textures.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/report.h"

struct TgaImage {
  int32_t bytesPerPixel = 3;    // 3 (RGB) or 4 (RGBA)
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // width * height * bytesPerPixel, rows in file order, RGB(A)
};

struct TgaReadResult {
  std::optional<TgaImage> image;
  std::optional<Failure> failure;  // set when image is not
  std::string encoding;            // with an image: "uncompressed-16|24|32" or "rle-24|32"
};

// The message every unreadable image prints on standard output.
inline constexpr const char* kTgaLoadFailedText = "\nUnable to load TGA File!\n";

// The failure for an image that cannot be read: kTgaLoadFailedText on standard
// output, "<name>: <problem>" on standard error, exit status 1.
Failure tgaFailure(const std::string& name, const std::string& problem);

// Reads the file at path. Every failure carries "\nUnable to load TGA File!\n"
// on standard output and a line on standard error naming the file and the
// problem, with exit status 1.
TgaReadResult readTgaImage(const std::string& path);

// Decodes TGA bytes already in memory; name is used in the messages.
TgaReadResult decodeTgaImage(const uint8_t* data, size_t size, const std::string& name);

struct RgbColour {
  uint8_t r = 0, g = 0, b = 0;
};

// Mean red, green and blue over all pixels, each truncated; (0, 0, 0) for an
// image without pixels.
RgbColour averageTgaColour(const TgaImage& image);
