// TGA encoder: 18-byte header, no image ID, no colour map, BGR(A) pixels,
// bottom-up rows; run-length packets are cut at row ends so that none ever
// runs past the last pixel.
#include "tools/assetgen/tga_writer.h"

#include <cstddef>

namespace {

bool isRle(TgaKind kind) { return kind == TgaKind::Rle24 || kind == TgaKind::Rle32; }

void putU16(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>(v & 0xff));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

void putHeader(std::vector<uint8_t>& out, const Picture& p, TgaKind kind) {
  out.push_back(0);  // no image ID
  out.push_back(0);  // no colour map
  out.push_back(static_cast<uint8_t>(tgaImageType(kind)));
  for (int i = 0; i < 5; ++i) out.push_back(0);  // colour-map fields
  putU16(out, 0);                                // x origin
  putU16(out, 0);                                // y origin
  putU16(out, p.width);
  putU16(out, p.height);
  out.push_back(static_cast<uint8_t>(tgaPixelDepth(kind)));
  // Bottom-left origin; 32-bit files declare their eight alpha bits.
  out.push_back(static_cast<uint8_t>(tgaPixelDepth(kind) == 32 ? 8 : 0));
}

void putPixel(std::vector<uint8_t>& out, Rgba c, TgaKind kind) {
  int depth = tgaPixelDepth(kind);
  if (depth == 16) {
    // X1R5G5B5, little-endian; the unused top bit stays clear.
    int v = ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
    putU16(out, v);
    return;
  }
  out.push_back(c.b);
  out.push_back(c.g);
  out.push_back(c.r);
  if (depth == 32) out.push_back(c.a);
}

bool samePixel(Rgba a, Rgba b, TgaKind kind) {
  return a.r == b.r && a.g == b.g && a.b == b.b && (tgaPixelDepth(kind) != 32 || a.a == b.a);
}

// One row as packets: runs of two or more equal pixels, raw stretches between.
void putRleRow(std::vector<uint8_t>& out, const Picture& p, int y, TgaKind kind) {
  int x = 0;
  while (x < p.width) {
    int run = 1;
    while (x + run < p.width && run < 128 && samePixel(pixelAt(p, x + run, y), pixelAt(p, x, y), kind)) ++run;
    if (run >= 2) {
      out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
      putPixel(out, pixelAt(p, x, y), kind);
      x += run;
      continue;
    }
    int raw = 1;
    while (x + raw < p.width && raw < 128) {
      bool runStarts = x + raw + 1 < p.width &&
                       samePixel(pixelAt(p, x + raw, y), pixelAt(p, x + raw + 1, y), kind);
      if (runStarts) break;
      ++raw;
    }
    out.push_back(static_cast<uint8_t>(raw - 1));
    for (int i = 0; i < raw; ++i) putPixel(out, pixelAt(p, x + i, y), kind);
    x += raw;
  }
}

}  // namespace

int tgaImageType(TgaKind kind) { return isRle(kind) ? 10 : 2; }

int tgaPixelDepth(TgaKind kind) {
  switch (kind) {
    case TgaKind::Raw16: return 16;
    case TgaKind::Raw24:
    case TgaKind::Rle24: return 24;
    case TgaKind::Raw32:
    case TgaKind::Rle32: return 32;
  }
  return 24;
}

int decodedBytesPerPixel(TgaKind kind) { return tgaPixelDepth(kind) == 32 ? 4 : 3; }

std::string tgaKindName(TgaKind kind) {
  return std::string(isRle(kind) ? "rle-" : "uncompressed-") + std::to_string(tgaPixelDepth(kind));
}

std::vector<uint8_t> encodeTga(const Picture& picture, TgaKind kind) {
  std::vector<uint8_t> out;
  putHeader(out, picture, kind);
  for (int y = 0; y < picture.height; ++y) {
    if (isRle(kind)) {
      putRleRow(out, picture, y, kind);
    } else {
      for (int x = 0; x < picture.width; ++x) putPixel(out, pixelAt(picture, x, y), kind);
    }
  }
  return out;
}

std::vector<uint8_t> expectedDecodedPixels(const Picture& picture, TgaKind kind) {
  int bpp = decodedBytesPerPixel(kind);
  bool cut = tgaPixelDepth(kind) == 16;
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(picture.width) * picture.height * bpp);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      Rgba c = pixelAt(picture, x, y);
      uint8_t mask = cut ? 0xf8 : 0xff;
      out.push_back(c.r & mask);
      out.push_back(c.g & mask);
      out.push_back(c.b & mask);
      if (bpp == 4) out.push_back(c.a);
    }
  }
  return out;
}
