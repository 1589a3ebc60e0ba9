// Mean colour of a decoded image.
#include "image/tgaimage.h"

RgbColour averageTgaColour(const TgaImage& image) {
  const size_t pixelCount = static_cast<size_t>(image.width > 0 ? image.width : 0) *
                            static_cast<size_t>(image.height > 0 ? image.height : 0);
  const size_t step = image.bytesPerPixel > 0 ? static_cast<size_t>(image.bytesPerPixel) : 0;
  if (pixelCount == 0 || step < 3 || image.pixels.size() < pixelCount * step) return RgbColour{};
  // 64-bit sums: 8-bit channels over more than 2^23 pixels overflow 32 bits.
  uint64_t sum[3] = {0, 0, 0};
  for (size_t i = 0; i < pixelCount; ++i) {
    const uint8_t* p = image.pixels.data() + i * step;
    sum[0] += p[0];
    sum[1] += p[1];
    sum[2] += p[2];
  }
  // Integer division is the mean truncated toward zero, exactly.
  return RgbColour{static_cast<uint8_t>(sum[0] / pixelCount), static_cast<uint8_t>(sum[1] / pixelCount),
                   static_cast<uint8_t>(sum[2] / pixelCount)};
}
