// The one shape of failure for images that cannot be read.
#include "image/tgaimage.h"

Failure tgaFailure(const std::string& name, const std::string& problem) {
  Failure failure;
  failure.messages.push_back(Message{Stream::out, kTgaLoadFailedText});
  failure.messages.push_back(Message{Stream::err, name + ": " + problem + "\n"});
  failure.exitStatus = 1;
  return failure;
}
