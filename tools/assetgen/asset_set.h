// The whole asset set as files in memory, and writing it below a folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AssetFile {
  std::string path;  // relative, e.g. "objects/dog.obj"
  std::vector<uint8_t> bytes;
};

// Every model, material library and texture, in a fixed order.
std::vector<AssetFile> buildAssetSet();

// Writes the files below outDir, creating folders as needed. Returns an
// empty string on success, else what went wrong.
std::string writeAssetSet(const std::vector<AssetFile>& files, const std::string& outDir);
