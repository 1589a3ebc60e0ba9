// The text the reader reads: a file read into memory whole (both passes then
// see the same bytes), or text given by the caller, with a memory stream over
// it (fmemopen) for the reads the token layer leaves to the C library. A
// model from a file and one given as text are read exactly alike.
#include <sys/stat.h>

#include <cstdio>

#include "model/objreader.h"

ObjInput::~ObjInput() {
  if (stream_.file != nullptr) std::fclose(stream_.file);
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
  input->stream_ = ObjStream{text, 0, file};
  return input;
}

std::unique_ptr<ObjInput> ObjInput::openOwned(std::string text) {
  std::unique_ptr<ObjInput> input(new ObjInput);
  input->owned_ = std::move(text);
  // The stream reads the string where it now stays: inside the heap object.
  std::unique_ptr<ObjInput> opened = openView(input->owned_);
  if (!opened) return nullptr;
  input->stream_ = opened->stream_;
  opened->stream_.file = nullptr;
  return input;
}
