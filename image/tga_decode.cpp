// TGA decoding from memory: uncompressed true-colour 16/24/32 bits and
// run-length encoded 24/32 bits into tightly packed RGB(A) rows in file order.
#include <algorithm>
#include <cstring>

#include "image/tgaimage.h"

namespace {

constexpr size_t kHeaderSize = 18;
constexpr uint8_t kRunLengthTrueColour = 10;
constexpr size_t kMaxPixelsPerPacket = 128;

uint16_t readLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

struct TgaHeader {
  uint8_t idLength = 0;
  uint8_t colourMapType = 0;
  uint8_t imageType = 0;
  uint16_t colourMapLength = 0;
  uint8_t colourMapEntryBits = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t depth = 0;
};

TgaHeader parseHeader(const uint8_t* data) {
  TgaHeader h;
  h.idLength = data[0];
  h.colourMapType = data[1];
  h.imageType = data[2];
  // data[3..4] is the first colour-map index: it does not change the map's size.
  h.colourMapLength = readLe16(data + 5);
  h.colourMapEntryBits = data[7];
  // data[8..11] is the x, y origin; data[17] the descriptor (origin bit ignored:
  // rows stay in file order, which is also the order GL expects for the usual
  // bottom-up files).
  h.width = readLe16(data + 12);
  h.height = readLe16(data + 14);
  h.depth = data[16];
  return h;
}

// File BGR(A) -> RGB(A).
void storePixel(const uint8_t* file, uint8_t* out, int bytesPerPixel) {
  out[0] = file[2];
  out[1] = file[1];
  out[2] = file[0];
  if (bytesPerPixel == 4) out[3] = file[3];
}

TgaReadResult failed(const std::string& name, const std::string& problem) {
  TgaReadResult result;
  result.failure = tgaFailure(name, problem);
  return result;
}

std::string bytesOf(size_t have, size_t need) {
  return std::to_string(have) + " of " + std::to_string(need) + " bytes";
}

}  // namespace

TgaReadResult decodeTgaImage(const uint8_t* data, size_t size, const std::string& name) {
  if (data == nullptr) size = 0;
  if (size < kHeaderSize) return failed(name, "header truncated (" + bytesOf(size, kHeaderSize) + ")");
  const TgaHeader header = parseHeader(data);

  const bool runLength = header.imageType == kRunLengthTrueColour;
  if (runLength && header.depth != 24 && header.depth != 32) {
    return failed(name, "run-length encoded image of " + std::to_string(header.depth) +
                            " bits per pixel is not supported (only 24 or 32)");
  }
  if (!runLength && header.depth != 16 && header.depth != 24 && header.depth != 32) {
    return failed(name, "image type " + std::to_string(header.imageType) + " with " +
                            std::to_string(header.depth) +
                            " bits per pixel is not supported (true colour of 16, 24 or 32 bits only)");
  }

  size_t offset = kHeaderSize + header.idLength;
  // A true-colour image may still carry a colour map; its entries sit between
  // the image ID and the pixels.
  if (header.colourMapType == 1) {
    offset += static_cast<size_t>(header.colourMapLength) * ((header.colourMapEntryBits + 7u) / 8u);
  }
  if (offset > size) {
    return failed(name, "image ID or colour map truncated (" + bytesOf(size, offset) + ")");
  }

  const int fileBytesPerPixel = header.depth / 8;
  const int bytesPerPixel = header.depth == 16 ? 3 : fileBytesPerPixel;
  const size_t pixelCount = static_cast<size_t>(header.width) * header.height;
  const size_t available = size - offset;

  // Refuse sizes the file cannot hold before allocating anything for them.
  if (!runLength) {
    const size_t needed = pixelCount * fileBytesPerPixel;
    if (available < needed) {
      return failed(name, "pixel data truncated (" + bytesOf(available, needed) + " for " +
                              std::to_string(header.width) + " x " + std::to_string(header.height) +
                              " pixels)");
    }
  } else {
    // Every packet covers at most 128 pixels and needs its header byte and at
    // least one pixel.
    const size_t packets = (pixelCount + kMaxPixelsPerPacket - 1) / kMaxPixelsPerPacket;
    const size_t needed = packets * (1 + fileBytesPerPixel);
    if (available < needed) {
      return failed(name, "run-length data truncated (" + bytesOf(available, needed) + " at least for " +
                              std::to_string(header.width) + " x " + std::to_string(header.height) +
                              " pixels)");
    }
  }

  TgaImage image;
  image.bytesPerPixel = bytesPerPixel;
  image.width = header.width;
  image.height = header.height;
  image.pixels.assign(pixelCount * bytesPerPixel, 0);
  const uint8_t* in = data + offset;
  uint8_t* out = image.pixels.data();

  if (runLength) {
    size_t pos = 0;
    size_t stored = 0;
    while (stored < pixelCount) {
      if (pos >= available) {
        return failed(name, "run-length data truncated at pixel " + std::to_string(stored) + " of " +
                                std::to_string(pixelCount));
      }
      const uint8_t packet = in[pos++];
      // A packet may promise more pixels than the image has left: the excess
      // is dropped (and need not be present in the file).
      const size_t count = std::min<size_t>((packet & 0x7f) + 1, pixelCount - stored);
      const size_t needed = (packet & 0x80) ? fileBytesPerPixel : count * fileBytesPerPixel;
      if (available - pos < needed) {
        return failed(name, "run-length data truncated at pixel " + std::to_string(stored) + " of " +
                                std::to_string(pixelCount));
      }
      for (size_t i = 0; i < count; ++i) {
        const uint8_t* source = (packet & 0x80) ? in + pos : in + pos + i * fileBytesPerPixel;
        storePixel(source, out + (stored + i) * bytesPerPixel, bytesPerPixel);
      }
      pos += needed;
      stored += count;
    }
  } else if (header.depth == 16) {
    for (size_t i = 0; i < pixelCount; ++i) {
      const uint16_t p = readLe16(in + 2 * i);
      // Five bits per channel, widened with the low three bits 0; the top
      // (alpha) bit is dropped.
      out[3 * i + 0] = static_cast<uint8_t>(((p >> 10) & 31) << 3);
      out[3 * i + 1] = static_cast<uint8_t>(((p >> 5) & 31) << 3);
      out[3 * i + 2] = static_cast<uint8_t>((p & 31) << 3);
    }
  } else {
    for (size_t i = 0; i < pixelCount; ++i) {
      storePixel(in + i * fileBytesPerPixel, out + i * bytesPerPixel, bytesPerPixel);
    }
  }

  TgaReadResult result;
  result.encoding = std::string(runLength ? "rle-" : "uncompressed-") + std::to_string(header.depth);
  result.image = std::move(image);
  return result;
}
