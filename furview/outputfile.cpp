// Opening an output file once, early, to learn whether it can be written.
#include "furview/outputfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

std::optional<std::string> outputFileProblem(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  const bool existed = fs::exists(path, ignored);
  // Appending leaves a file that is there as it was.
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) return std::string(std::strerror(errno));
  std::fclose(file);
  if (!existed) fs::remove(path, ignored);
  return std::nullopt;
}
