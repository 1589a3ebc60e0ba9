// The one shape of failure for images that cannot be read.
#include "image/tgaimage.h"

Failure tgaFailure(const std::string& name, const std::string& problem) {
  return Failure{{Message{Stream::out, kTgaLoadFailedText},
                  Message{Stream::err, name + ": " + problem + "\n"}},
                 1};
}
