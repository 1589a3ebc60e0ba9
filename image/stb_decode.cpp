// Decoding stb_image's kinds (PNG, JPEG, BMP, GIF, PSD, HDR, PIC, PNM) into
// the TGA reader's record.
#include <stb_image.h>

#include <cstring>
#include <memory>
#include <optional>

#include "image/imagefile.h"

namespace {

// Every failure here is one "<name>: <problem>" line with exit status 1, the same as for unknown
// files.
TgaReadResult failed(const std::string& name, const std::string& problem) {
  TgaReadResult result;
  result.failure = imageFailure(name, problem);
  return result;
}

struct KindNames {
  const char* message;   // as a message names it
  const char* encoding;  // as the record names it
};

// Only the kinds stb_image decodes have names; TGA and unknown give nothing, which decodeStbImage
// takes as a refusal.
std::optional<KindNames> stbKind(ImageFormat format) {
  switch (format) {
    case ImageFormat::png:
      return KindNames{"PNG", "png"};
    case ImageFormat::jpeg:
      return KindNames{"JPEG", "jpeg"};
    case ImageFormat::bmp:
      return KindNames{"BMP", "bmp"};
    case ImageFormat::gif:
      return KindNames{"GIF", "gif"};
    case ImageFormat::psd:
      return KindNames{"PSD", "psd"};
    case ImageFormat::hdr:
      return KindNames{"HDR", "hdr"};
    case ImageFormat::pic:
      return KindNames{"PIC", "pic"};
    case ImageFormat::pnm:
      return KindNames{"PNM", "pnm"};
    case ImageFormat::tga:
    case ImageFormat::unknown:
      break;
  }
  return std::nullopt;
}

}  // namespace

TgaReadResult decodeStbImage(const uint8_t* data, size_t size, const std::string& name) {
  // The kind is found again from the bytes alone, with an empty name, so a name ending in .tga
  // cannot bring TGA or unknown bytes here.
  const std::optional<KindNames> names = stbKind(imageFormatOf("", data, size));
  if (!names) return failed(name, std::string("not a ") + kSignedImageKinds + " image");
  const char* kind = names->message;
  // stb_image takes the length as an int, so larger buffers are refused instead of cast.
  if (size > static_cast<size_t>(INT32_MAX)) return failed(name, std::string(kind) + " file too large");
  const int length = static_cast<int>(size);

  int width = 0, height = 0, channels = 0;
  // Only the header is read first, so the size limit is checked before stb_image allocates any
  // pixels.
  if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) {
    return failed(name, std::string("cannot decode ") + kind + " header (" + stbi_failure_reason() + ")");
  }
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) {
    return failed(name, std::string(kind) + " image of " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels is outside 1 to " + std::to_string(kMaxImageSide) + " per side");
  }
  // Grey with alpha (2) and RGBA (4) ask stb for 4 bytes a pixel; grey (1) and RGB (3) ask for 3,
  // so grey is widened to equal R, G and B.
  const int bytesPerPixel = channels == 2 || channels == 4 ? 4 : 3;

  int w = 0, h = 0, fileChannels = 0;
  // The unique_ptr hands the pixels to stbi_image_free on every return below.
  const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(data, length, &w, &h, &fileChannels, bytesPerPixel), stbi_image_free);
  if (pixels == nullptr) {
    return failed(name, std::string("cannot decode ") + kind + " (" + stbi_failure_reason() + ")");
  }
  // The record is sized from this decode, so it must agree with the header that passed the limit
  // check.
  if (w != width || h != height) return failed(name, std::string("cannot decode ") + kind + " (size changed)");

  TgaImage image;
  image.bytesPerPixel = bytesPerPixel;
  image.width = w;
  image.height = h;
  // For 3 x 2 RGBA, each row is 12 bytes and the whole image 24.
  const size_t row = static_cast<size_t>(w) * bytesPerPixel;
  image.pixels.resize(row * static_cast<size_t>(h));
  // stb gives the top row first; the record holds the bottom row first.
  for (int y = 0; y < h; ++y) {
    // Source row y goes to record row h - 1 - y.
    std::memcpy(image.pixels.data() + static_cast<size_t>(h - 1 - y) * row, pixels.get() + static_cast<size_t>(y) * row,
                row);
  }
  TgaReadResult result;
  result.image = std::move(image);
  result.encoding = names->encoding;
  return result;
}
