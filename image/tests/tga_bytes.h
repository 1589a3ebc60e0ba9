// Test helper: builds tiny TGA files byte by byte and writes them to a
// scratch folder.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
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

// A fresh folder below the system's temporary folder, removed by the caller.
inline std::filesystem::path makeScratchDir(const std::string& tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("fur-image-" + tag + "-XXXXXX")).string();
  char* made = mkdtemp(pattern.data());
  return made ? std::filesystem::path(made) : std::filesystem::path();
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
