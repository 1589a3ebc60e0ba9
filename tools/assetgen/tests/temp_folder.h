// A fresh folder under the system temp directory, removed again at the end
// of the test that made it.
#pragma once

#include <filesystem>
#include <string>

struct TempFolder {
  std::filesystem::path path;
  explicit TempFolder(const std::string& tag);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
};
