// Reading a TGA file from disk: the whole file into memory, then decoding.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "image/tgaimage.h"

// Reads in 64 KiB chunks until fread returns 0. ferror then tells a read error apart from end of
// file.
TgaReadResult readTgaImage(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    TgaReadResult result;
    result.failure = tgaFailure(path, std::string("cannot open file (") + std::strerror(errno) + ")");
    return result;
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  const bool readError = std::ferror(file) != 0;
  // errno is saved before fclose, which may change it.
  const int readErrno = errno;
  std::fclose(file);
  if (readError) {
    TgaReadResult result;
    result.failure = tgaFailure(path, std::string("cannot read file (") + std::strerror(readErrno) + ")");
    return result;
  }
  // An empty file reaches here too and fails as "header truncated (0 of 18 bytes)".
  return decodeTgaImage(bytes.data(), bytes.size(), path);
}
