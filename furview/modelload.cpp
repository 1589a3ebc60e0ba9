// furview's model read: a user's model as model/usermodel.h reads it, with
// its warnings and its progress on stderr.
#include "furview/modelload.h"

#include <chrono>
#include <cstdio>

#include "furview/messages.h"

ObjReadResult readUserModel(const std::string& path) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  int shownPercent = -1;
  UserModelOptions options;
  options.program = "furview";
  options.progress = [&](const ObjReadProgress& progress) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (seconds < kShowReadProgressAfterSeconds) return;
    const int percent = static_cast<int>(progress.fraction * 100.0);
    // Every 5 % on one line that is written over.
    if (percent / 5 == shownPercent / 5 && percent != 100) return;
    shownPercent = percent;
    std::fprintf(stderr, "\rfurview: reading %s: %3d%%%s", path.c_str(), percent, percent == 100 ? "\n" : "");
    std::fflush(stderr);
  };
  ObjReadResult read = readUserModelFile(path, options);
  // A read that stopped after showing progress ends its line.
  if (shownPercent >= 0 && shownPercent < 100) std::fputc('\n', stderr);
  printFurviewMessages(read.notes);
  return read;
}
