// TGA writing: the five true-colour kinds the viewer reads (uncompressed
// 16/24/32 bits, run-length encoded 24/32 bits), always bottom-up rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/picture.h"

enum class TgaKind { Raw16, Raw24, Raw32, Rle24, Rle32 };

// File bytes of the picture in the given kind.
std::vector<uint8_t> encodeTga(const Picture& picture, TgaKind kind);

// What a faithful reader must hand back: RGB or RGBA bytes in file row order,
// 16-bit channels cut to their top five bits.
std::vector<uint8_t> expectedDecodedPixels(const Picture& picture, TgaKind kind);
int decodedBytesPerPixel(TgaKind kind);

// Header facts of a kind: image type (2 or 10) and pixel depth in bits.
int tgaImageType(TgaKind kind);
int tgaPixelDepth(TgaKind kind);

// "uncompressed-16", "rle-24", ...: the reader's own names for the kinds.
std::string tgaKindName(TgaKind kind);
