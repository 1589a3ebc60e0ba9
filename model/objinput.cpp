// The streams the reader reads from: text in memory through fmemopen, so
// that a model from a file and one given as text are read by exactly the same
// formatted reads. A file is read into memory first: both passes then see the
// same bytes, and asking a memory stream for its position costs no system call
// (the reader asks for it at every element statement).
#include <sys/stat.h>

#include <cstdio>

#include "model/objreader.h"

ObjInput::~ObjInput() {
  if (file_ != nullptr) std::fclose(file_);
}

std::unique_ptr<ObjInput> ObjInput::openFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return nullptr;
  std::string text;
  // The size is only a hint: the file is read to its end whatever it says.
  struct stat info {};
  if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode)) text.reserve(static_cast<size_t>(info.st_size));
  char chunk[65536];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  // A path that opens but cannot be read (a directory, an I/O error) is not
  // an empty text.
  const bool readError = std::ferror(file) != 0;
  std::fclose(file);
  std::unique_ptr<ObjInput> input = openOwned(std::move(text));
  if (input) input->readError_ = readError;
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
