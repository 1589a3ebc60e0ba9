// PNG in and out through libpng's simplified API.
#include "image/pngfile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

std::optional<std::string> writePngFile(const std::string& path, const RgbaPicture& picture) {
  // The file is opened here, not by libpng, so that a refusal keeps the
  // system's reason.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // When the file cannot be opened, the system's reason is returned and nothing is created.
  if (file == nullptr) return std::string(std::strerror(errno));
  png_image image;
  std::memset(&image, 0, sizeof image);
  // libpng's simplified API wants the struct zeroed with only the version set before use.
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  // errno is cleared so that a nonzero value after a failure points to an I/O cause; otherwise
  // libpng's own message is used.
  errno = 0;
  std::optional<std::string> problem;
  // A row stride of 0 lets libpng work it out from width and format: the pixels must hold width *
  // height * 4 bytes, top row first.
  if (png_image_write_to_stdio(&image, file, 0, picture.pixels.data(), 0, nullptr) == 0) {
    problem = errno != 0 ? std::string(std::strerror(errno)) : std::string(image.message);
  }
  // Flush and close errors are kept only when nothing failed before them, so the first reason is
  // the one reported.
  if (std::fflush(file) != 0 && !problem) problem = std::string(std::strerror(errno));
  if (std::fclose(file) != 0 && !problem) problem = std::string(std::strerror(errno));
  if (problem) std::remove(path.c_str());
  return problem;
}

bool writePng(const std::string& path, const RgbaPicture& picture) { return !writePngFile(path, picture); }

bool readPng(const std::string& path, RgbaPicture& picture) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // The format is set after the header is read, so finish_read converts whatever the file holds
  // (grey, palette, RGB) to RGBA.
  image.format = PNG_FORMAT_RGBA;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  // For RGBA, PNG_IMAGE_SIZE is width * height * 4 bytes.
  picture.pixels.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

RgbaPicture pictureFromGlRows(const std::vector<uint8_t>& bottomUp, int width, int height) {
  RgbaPicture picture{width, height, std::vector<uint8_t>(bottomUp.size())};
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // Output row y comes from input row height - 1 - y: for height 2 the rows swap. bottomUp must
    // hold at least width * height * 4 bytes.
    std::memcpy(&picture.pixels[y * row], &bottomUp[(height - 1 - y) * row], row);
  }
  return picture;
}
