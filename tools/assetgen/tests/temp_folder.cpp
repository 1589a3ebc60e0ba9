// Temp folders named after the test and the process so parallel runs never
// share one.
#include "tools/assetgen/tests/temp_folder.h"

#include <unistd.h>

TempFolder::TempFolder(const std::string& tag) {
  path = std::filesystem::temp_directory_path() / ("furassetgen-" + tag + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}
