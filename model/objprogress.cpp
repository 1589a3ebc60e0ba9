// Where the reader is: the line of a stream position (for messages) and the
// fraction of a pass done (for the progress callback).
#include <algorithm>
#include <cstdio>

#include "model/objreader.h"

long ObjLines::lineBefore(std::FILE* file, long offset) {
  if (offset < offset_) restart();
  const long resume = std::ftell(file);
  if (std::fseek(file, offset_, SEEK_SET) == 0) {
    for (; offset_ < offset; ++offset_) {
      const int c = std::getc(file);
      if (c == EOF) break;
      if (c == '\n') ++line_;
    }
  }
  if (resume >= 0) std::fseek(file, resume, SEEK_SET);
  return line_;
}

void ObjProgressReport::begin(int pass) {
  pass_ = pass;
  statements_ = 0;
  reported_ = 0.0;
  report(0.0);
}

void ObjProgressReport::look(std::FILE* file) {
  if (size_ <= 0) return;
  const long at = std::ftell(file);
  if (at < 0) return;
  const double fraction = std::min(1.0, static_cast<double>(at) / static_cast<double>(size_));
  if (fraction >= reported_ + 0.01 && fraction < 1.0) report(fraction);
}

void ObjProgressReport::end() { report(1.0); }

void ObjProgressReport::report(double passFraction) {
  reported_ = passFraction;
  if (!callback_) return;
  callback_(ObjReadProgress{pass_, passFraction, (pass_ - 1 + passFraction) * 0.5});
}
