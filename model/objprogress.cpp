// Where the reader is: the line of a stream position (for messages) and the
// fraction of a pass done (for the progress callback).
#include <algorithm>

#include "model/objreader.h"

long ObjLines::lineBefore(const ObjStream& stream, long offset) {
  if (offset < offset_) restart();
  const long end = std::min(offset, static_cast<long>(stream.text.size()));
  if (end > offset_) {
    line_ += std::count(stream.text.begin() + offset_, stream.text.begin() + end, '\n');
    offset_ = end;
  }
  return line_;
}

void ObjProgressReport::begin(int pass) {
  pass_ = pass;
  statements_ = 0;
  reported_ = 0.0;
  report(0.0);
}

void ObjProgressReport::look(const ObjStream& stream) {
  if (size_ <= 0) return;
  const long at = static_cast<long>(stream.at);
  const double fraction = std::min(1.0, static_cast<double>(at) / static_cast<double>(size_));
  if (fraction >= reported_ + 0.01 && fraction < 1.0) report(fraction);
}

void ObjProgressReport::end() { report(1.0); }

void ObjProgressReport::report(double passFraction) {
  reported_ = passFraction;
  if (!callback_) return;
  callback_(ObjReadProgress{pass_, passFraction, (pass_ - 1 + passFraction) * 0.5});
}
