// Image files of every kind a texture may come in: PNG, JPEG, BMP, GIF,
// PSD, HDR, PIC and PNM through stb_image, TGA through our own reader, all
// into the TGA reader's record. Pure decoding, no OpenGL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/tgaimage.h"

// The largest side stb_image's kinds may have; a larger one is refused
// before any pixel memory is taken.
inline constexpr int32_t kMaxImageSide = 16384;

// The failure of an stb_image kind or an unknown image: "<name>: <problem>"
// on standard error, exit status 1 (TGA files keep tgaFailure).
Failure imageFailure(const std::string& name, const std::string& problem);

enum class ImageFormat { png, jpeg, bmp, gif, psd, hdr, pic, pnm, tga, unknown };

// stb_image's kinds by their signature, whatever the name (PNM: binary P5
// and P6); otherwise TGA when the name ends in .tga (any case), since TGA
// has no signature.
ImageFormat imageFormatOf(const std::string& name, const uint8_t* data, size_t size);

// The kinds read by their signature, as messages list them.
inline constexpr const char* kSignedImageKinds = "PNG, JPEG, BMP, GIF, PSD, HDR, PIC or PNM";

// Decodes the bytes of one of stb_image's kinds: RGB, or RGBA when the file
// has alpha (grey is widened; an HDR picture is brought to 8 bits; a GIF
// gives its first frame), rows bottom row first like the usual bottom-up
// TGA file, so that every kind uploads the same way up. encoding is the
// kind in lower case ("png", "jpeg", "bmp", ...). A failure is "<name>:
// <problem>" on standard error with exit status 1, the problem naming
// stb_image's reason.
TgaReadResult decodeStbImage(const uint8_t* data, size_t size, const std::string& name);

// Why a read of name failed, as its standard-error line says it without the
// name and the newline ("cannot open file (No such file or directory)").
std::string imageFailureReason(const Failure& failure, const std::string& name);

// Reads the file at path with the reader its format calls for. A .tga file
// gives exactly what readTgaImage gives; every other failure is
// "<path>: <problem>" on standard error with exit status 1.
TgaReadResult readImageFile(const std::string& path);
