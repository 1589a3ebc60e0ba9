// Fuzz target: arbitrary bytes through the TGA decoder and the mean colour.
// A decoded image must hold exactly width * height * bytesPerPixel bytes.
#include <cstdint>
#include <cstdlib>

#include "image/tgaimage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TgaReadResult result = decodeTgaImage(data, size, "fuzz.tga");
  if (result.image.has_value() == result.failure.has_value()) std::abort();
  if (result.image) {
    const TgaImage& image = *result.image;
    if (image.bytesPerPixel != 3 && image.bytesPerPixel != 4) std::abort();
    if (image.pixels.size() != size_t(image.width) * size_t(image.height) * size_t(image.bytesPerPixel)) std::abort();
    const RgbColour mean = averageTgaColour(image);
    (void)mean;
  } else if (result.failure->exitStatus != 1 || result.failure->messages.size() != 2) {
    std::abort();
  }
  return 0;
}
