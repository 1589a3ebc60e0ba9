// Writing and reading RGBA pictures as PNG files (libpng): furview's
// screenshots, and the tests' evidence and reference pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // RGBA, top row first

  // Pixel (x, y) with y counted from the top.
  const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Writes picture as a PNG file; returns why it could not be written (the
// system's error text, or libpng's), or nothing. A file begun and not
// finished is removed.
std::optional<std::string> writePngFile(const std::string& path, const RgbaPicture& picture);
bool writePng(const std::string& path, const RgbaPicture& picture);
bool readPng(const std::string& path, RgbaPicture& picture);

// glReadPixels order (bottom row first) to top row first.
RgbaPicture pictureFromGlRows(const std::vector<uint8_t>& bottomUp, int width, int height);
