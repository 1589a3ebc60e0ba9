// Image files of every kind a texture may come in: PNG and JPEG through
// stb_image, TGA through our own reader, all into the TGA reader's record.
// Pure decoding, no OpenGL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/tgaimage.h"

// The largest PNG or JPEG side accepted; a larger one is refused before any
// pixel memory is taken.
inline constexpr int32_t kMaxImageSide = 16384;

// The failure of a PNG, JPEG or unknown image: "<name>: <problem>" on
// standard error, exit status 1 (TGA files keep tgaFailure).
Failure imageFailure(const std::string& name, const std::string& problem);

enum class ImageFormat { png, jpeg, tga, unknown };

// PNG and JPEG by their signature, whatever the name; otherwise TGA when the
// name ends in .tga (any case), since TGA has no signature.
ImageFormat imageFormatOf(const std::string& name, const uint8_t* data, size_t size);

// Decodes PNG or JPEG bytes: RGB, or RGBA when the file has alpha (grey is
// widened), rows bottom row first like the usual bottom-up TGA file, so that
// every kind uploads the same way up. encoding is "png" or "jpeg". A failure
// is "<name>: <problem>" on standard error with exit status 1.
TgaReadResult decodeStbImage(const uint8_t* data, size_t size, const std::string& name);

// Reads the file at path with the reader its format calls for. A .tga file
// gives exactly what readTgaImage gives; every other failure is
// "<path>: <problem>" on standard error with exit status 1.
TgaReadResult readImageFile(const std::string& path);
