// Temporary folders through mkdtemp, so parallel tests never share one.
#include "testsupport/temp_folder.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

// mkdtemp replaces the six trailing X's of the pattern in place with a suffix no other caller gets
// and creates the folder, which is why the pattern is a writable string. On failure it throws with
// errno's reason, so a constructed TempFolder always owns a fresh folder.
TempFolder::TempFolder(const std::string& tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("fur-" + tag + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot make a folder like " + pattern);
  }
  path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error code overload keeps the destructor from throwing; a folder that cannot be removed is
  // simply left behind.
  std::filesystem::remove_all(path, ignored);
}

std::string TempFolder::write(const std::string& name, std::string_view bytes) const {
  const std::filesystem::path file = path / name;
  writeBytes(file, bytes);
  return file.string();
}

std::string TempFolder::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  return write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
  // Making the parent folders first lets names such as "sub/a.bin" work; create_directories throws
  // filesystem_error when a folder cannot be made.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void writeBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  writeBytes(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<uint8_t> readBytes(const std::filesystem::path& file) {
  // An empty file and a file that cannot be opened both give an empty vector.
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
