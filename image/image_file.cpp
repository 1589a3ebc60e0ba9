// Picking the reader for an image file: stb_image's kinds by content, TGA by
// name.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "image/imagefile.h"

namespace {

// A null pointer or fewer bytes than the signature never matches, so an empty or cut-short buffer
// cannot be taken for a signed kind; std::equal reads only signature.size() bytes.
bool startsWith(const uint8_t* data, size_t size, std::initializer_list<uint8_t> signature) {
  return data != nullptr && size >= signature.size() && std::equal(signature.begin(), signature.end(), data);
}

// Names shorter than four characters are refused, so "tga" on its own is not TGA; "a.Tga" lowers
// to ".tga" and is.
bool namedTga(const std::string& name) {
  if (name.size() < 4) return false;
  std::string extension = name.substr(name.size() - 4);
  // Going through unsigned char keeps std::tolower defined for bytes above 127.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".tga";
}

TgaReadResult failed(const std::string& name, const std::string& problem) {
  TgaReadResult result;
  result.failure = imageFailure(name, problem);
  return result;
}

}  // namespace

Failure imageFailure(const std::string& name, const std::string& problem) {
  // One message on standard error with exit status 1, as "<name>: <problem>\n".
  return Failure{{Message{Stream::err, name + ": " + problem + "\n"}}, 1};
}

// The last standard-error message wins; with none, the result is empty.
std::string imageFailureReason(const Failure& failure, const std::string& name) {
  std::string text;
  for (const Message& message : failure.messages) {
    if (message.stream == Stream::err) text = message.text;
  }
  // The "<name>: " prefix is cut only when the text starts with it (rfind at position 0), so
  // "x.tga: not a ... image\n" becomes "not a ... image" once the newline is trimmed.
  if (text.rfind(name + ": ", 0) == 0) text.erase(0, name.size() + 2);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Signatures are tested before the name, so a PNG named skin.tga is read as PNG.
ImageFormat imageFormatOf(const std::string& name, const uint8_t* data, size_t size) {
  // No TGA file starts so: its second byte, the colour map's type, is 0 or 1.
  if (startsWith(data, size, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return ImageFormat::png;
  if (startsWith(data, size, {0xFF, 0xD8, 0xFF})) return ImageFormat::jpeg;
  if (startsWith(data, size, {'B', 'M'})) return ImageFormat::bmp;
  if (startsWith(data, size, {'G', 'I', 'F', '8'})) return ImageFormat::gif;
  if (startsWith(data, size, {'8', 'B', 'P', 'S'})) return ImageFormat::psd;
  if (startsWith(data, size, {'#', '?', 'R', 'A', 'D', 'I', 'A', 'N', 'C', 'E'}) ||
      startsWith(data, size, {'#', '?', 'R', 'G', 'B', 'E'})) {
    return ImageFormat::hdr;
  }
  if (startsWith(data, size, {0x53, 0x80, 0xF6, 0x34})) return ImageFormat::pic;
  // Only binary P5 and P6 count as PNM; any other PNM form falls through to the TGA name test or
  // to unknown.
  if (startsWith(data, size, {'P', '5'}) || startsWith(data, size, {'P', '6'})) return ImageFormat::pnm;
  if (namedTga(name)) return ImageFormat::tga;
  return ImageFormat::unknown;
}

TgaReadResult readImageFile(const std::string& path) {
  // A TGA file keeps exactly the TGA reader's messages, opening included.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  // A .tga path reports through tgaFailure so that its messages match what the TGA reader gives
  // for the same missing file.
  if (file == nullptr) {
    const std::string problem = std::string("cannot open file (") + std::strerror(errno) + ")";
    if (namedTga(path)) {
      TgaReadResult result;
      result.failure = tgaFailure(path, problem);
      return result;
    }
    return failed(path, problem);
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  const bool readError = std::ferror(file) != 0;
  // errno is saved before fclose, which could change it.
  const int readErrno = errno;
  std::fclose(file);
  if (readError) {
    const std::string problem = std::string("cannot read file (") + std::strerror(readErrno) + ")";
    if (namedTga(path)) {
      TgaReadResult result;
      result.failure = tgaFailure(path, problem);
      return result;
    }
    return failed(path, problem);
  }

  // The path goes along so that a file with no signature can still be taken as TGA by its name; an
  // empty file not named .tga ends up unknown.
  switch (imageFormatOf(path, bytes.data(), bytes.size())) {
    case ImageFormat::tga:
      return decodeTgaImage(bytes.data(), bytes.size(), path);
    case ImageFormat::unknown:
      break;
    case ImageFormat::png:
    case ImageFormat::jpeg:
    case ImageFormat::bmp:
    case ImageFormat::gif:
    case ImageFormat::psd:
    case ImageFormat::hdr:
    case ImageFormat::pic:
    case ImageFormat::pnm:
      return decodeStbImage(bytes.data(), bytes.size(), path);
  }
  // The message text is built from kSignedImageKinds, so it lists exactly the kinds detected
  // above.
  return failed(path, std::string("not a ") + kSignedImageKinds +
                          " image, nor a .tga one (those kinds are known by their content, TGA by its name)");
}
