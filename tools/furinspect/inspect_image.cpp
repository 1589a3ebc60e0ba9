// furinspect image / pixels: what the viewer's TGA reader makes of a file.
// "image" prints the size, depth, encoding and mean colour; "pixels" writes
// the decoded bytes (file row order, RGB or RGBA) to standard output.
#include <cstdio>
#include <string>
#include <vector>

#include "common/report.h"
#include "image/tgaimage.h"
#include "tools/furinspect/command.h"

namespace {

int runImage(const std::vector<std::string>& args) {
  if (args.size() != 1) return printCommandUsage("image");
  const TgaReadResult result = readTgaImage(args[0]);
  if (result.failure) {
    printMessages(result.failure->messages);
    return result.failure->exitStatus;
  }
  const TgaImage& image = *result.image;
  const RgbColour mean = averageTgaColour(image);
  std::printf("width: %d\nheight: %d\nbytesPerPixel: %d\nencoding: %s\nmean: %d %d %d\n", image.width, image.height,
              image.bytesPerPixel, result.encoding.c_str(), mean.r, mean.g, mean.b);
  return 0;
}

int runPixels(const std::vector<std::string>& args) {
  if (args.size() != 1) return printCommandUsage("pixels");
  const TgaReadResult result = readTgaImage(args[0]);
  if (result.failure) {
    printMessages(result.failure->messages);
    return result.failure->exitStatus;
  }
  const std::vector<uint8_t>& pixels = result.image->pixels;
  if (!pixels.empty() && std::fwrite(pixels.data(), 1, pixels.size(), stdout) != pixels.size()) {
    std::fprintf(stderr, "furinspect pixels: cannot write the pixels to standard output\n");
    return 1;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

const bool registeredImage = registerInspectCommand("image", "FILE.tga", runImage);
const bool registeredPixels = registerInspectCommand("pixels", "FILE.tga", runPixels);

}  // namespace
