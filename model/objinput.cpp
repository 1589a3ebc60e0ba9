// The streams the reader reads from: a file, or text in memory through
// fmemopen, so that both are read by exactly the same formatted reads.
#include <sys/stat.h>

#include <cstdio>

#include "model/objreader.h"

ObjInput::~ObjInput() {
  if (file_ != nullptr) std::fclose(file_);
}

std::unique_ptr<ObjInput> ObjInput::openFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return nullptr;
  std::unique_ptr<ObjInput> input(new ObjInput);
  input->file_ = file;
  // Only a regular file has a size to measure progress by.
  struct stat info {};
  if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode)) input->size_ = static_cast<long>(info.st_size);
  return input;
}

std::unique_ptr<ObjInput> ObjInput::openView(std::string_view text) {
  // fmemopen wants a writable buffer but never writes in read mode; an empty
  // text still needs a valid pointer.
  static char empty = '\0';
  char* data = text.empty() ? &empty : const_cast<char*>(text.data());
  std::FILE* file = fmemopen(data, text.size(), "r");
  if (file == nullptr) return nullptr;
  std::unique_ptr<ObjInput> input(new ObjInput);
  input->file_ = file;
  input->size_ = static_cast<long>(text.size());
  return input;
}

std::unique_ptr<ObjInput> ObjInput::openOwned(std::string text) {
  std::unique_ptr<ObjInput> input(new ObjInput);
  input->owned_ = std::move(text);
  // The stream reads the string where it now stays: inside the heap object.
  std::unique_ptr<ObjInput> opened = openView(input->owned_);
  if (!opened) return nullptr;
  input->file_ = opened->file_;
  input->size_ = opened->size_;
  opened->file_ = nullptr;
  return input;
}
