// Picking the reader for an image file: PNG and JPEG by content, TGA by name.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "image/imagefile.h"

namespace {

bool startsWith(const uint8_t* data, size_t size, std::initializer_list<uint8_t> signature) {
  return data != nullptr && size >= signature.size() && std::equal(signature.begin(), signature.end(), data);
}

bool namedTga(const std::string& name) {
  if (name.size() < 4) return false;
  std::string extension = name.substr(name.size() - 4);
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
  return Failure{{Message{Stream::err, name + ": " + problem + "\n"}}, 1};
}

ImageFormat imageFormatOf(const std::string& name, const uint8_t* data, size_t size) {
  if (startsWith(data, size, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return ImageFormat::png;
  if (startsWith(data, size, {0xFF, 0xD8, 0xFF})) return ImageFormat::jpeg;
  if (namedTga(name)) return ImageFormat::tga;
  return ImageFormat::unknown;
}

TgaReadResult readImageFile(const std::string& path) {
  // A TGA file keeps exactly the TGA reader's messages, opening included.
  std::FILE* file = std::fopen(path.c_str(), "rb");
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

  switch (imageFormatOf(path, bytes.data(), bytes.size())) {
    case ImageFormat::png:
    case ImageFormat::jpeg:
      return decodeStbImage(bytes.data(), bytes.size(), path);
    case ImageFormat::tga:
      return decodeTgaImage(bytes.data(), bytes.size(), path);
    case ImageFormat::unknown:
      break;
  }
  return failed(path, "not a PNG, JPEG or .tga image (PNG and JPEG are known by their content, TGA by its name)");
}
