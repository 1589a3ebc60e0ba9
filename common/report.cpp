// Printing of reader messages and the single process-ending policy.
#include "report.h"

#include <cstdio>
#include <cstdlib>

void printMessages(const std::vector<Message>& messages) {
  for (const Message& m : messages) {
    std::fputs(m.text.c_str(), m.stream == Stream::err ? stderr : stdout);
  }
  std::fflush(stdout);
  std::fflush(stderr);
}

void exitWithFailure(const Failure& failure) {
  printMessages(failure.messages);
  std::exit(failure.exitStatus);
}
