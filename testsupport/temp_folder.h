// A private folder below the system's temporary folder for the files one
// test writes, removed with everything in it when the folder goes out of
// scope; and plain byte reading and writing of files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct TempFolder {
  std::filesystem::path path;

  // Makes "fur-TAG-XXXXXX" with a unique suffix; throws when it cannot, so
  // that no test writes into a folder it does not own.
  explicit TempFolder(const std::string& tag = "test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Writes bytes to name (which may hold sub-folders) inside the folder;
  // returns the file's path.
  std::string write(const std::string& name, std::string_view bytes) const;
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const;
};

// Writes bytes to file, making its folders first.
void writeBytes(const std::filesystem::path& file, std::string_view bytes);
void writeBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

// The whole file; empty when it cannot be read.
std::vector<uint8_t> readBytes(const std::filesystem::path& file);
