// Test helper: builds tiny TGA files byte by byte.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

struct TgaFile {
  uint8_t imageType = 2;
  uint8_t depth = 24;
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t descriptor = 0;  // 0x20: top-left origin
  std::vector<uint8_t> imageId;
  uint8_t colourMapType = 0;
  uint16_t colourMapFirst = 0;
  uint16_t colourMapLength = 0;
  uint8_t colourMapEntryBits = 0;
  std::vector<uint8_t> colourMap;
  std::vector<uint8_t> data;  // pixel bytes or packets, exactly as in the file
};

inline void putLe16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xff));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

inline std::vector<uint8_t> tgaBytes(const TgaFile& f) {
  std::vector<uint8_t> out;
  out.push_back(static_cast<uint8_t>(f.imageId.size()));
  out.push_back(f.colourMapType);
  out.push_back(f.imageType);
  putLe16(out, f.colourMapFirst);
  putLe16(out, f.colourMapLength);
  out.push_back(f.colourMapEntryBits);
  putLe16(out, 0);  // x origin
  putLe16(out, 0);  // y origin
  putLe16(out, f.width);
  putLe16(out, f.height);
  out.push_back(f.depth);
  out.push_back(f.descriptor);
  out.insert(out.end(), f.imageId.begin(), f.imageId.end());
  out.insert(out.end(), f.colourMap.begin(), f.colourMap.end());
  out.insert(out.end(), f.data.begin(), f.data.end());
  return out;
}

// A file of the given type (2 uncompressed, 10 run-length, ...), depth and
// size with data as its pixel bytes or packets; bottom-left origin.
inline TgaFile tgaFile(uint8_t type, uint8_t depth, uint16_t width, uint16_t height, std::vector<uint8_t> data) {
  TgaFile f;
  f.imageType = type;
  f.depth = depth;
  f.width = width;
  f.height = height;
  f.data = std::move(data);
  return f;
}

// The bytes of an uncompressed file whose pixels read back as rgb: pixels
// of bytesPerPixel (3 or 4) bytes in RGB(A) order and file row order, stored
// as the file's BGR(A).
inline std::vector<uint8_t> uncompressedTga(int bytesPerPixel, uint16_t width, uint16_t height,
                                            const std::vector<uint8_t>& rgb) {
  TgaFile f = tgaFile(2, static_cast<uint8_t>(bytesPerPixel * 8), width, height, rgb);
  for (size_t i = 0; i + 2 < f.data.size(); i += bytesPerPixel) std::swap(f.data[i], f.data[i + 2]);
  return tgaBytes(f);
}
