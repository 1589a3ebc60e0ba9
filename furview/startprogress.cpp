// The start-up progress lines and the thread that prints them.
#include "furview/startprogress.h"

#include <cstdio>
#include <cstdlib>

// Falls back to the default unless strtod used the whole text and the value lies above 0 and at
// most the default: "0.2" gives 0.2, while "2" and "0.5s" give the default.
double startProgressEverySeconds() {
  const char* text = std::getenv(kStartProgressEveryVariable);
  if (text == nullptr) return kStartProgressEverySeconds;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // Written as !(value > 0.0) so that a NaN, which fails every comparison, is refused too.
  if (end == text || *end != '\0' || !(value > 0.0) || value > kStartProgressEverySeconds) {
    return kStartProgressEverySeconds;
  }
  return value;
}

// The percentage uses whole-number division: 3 done of 8 gives 300 / 8 = 37, printed as "3 of 8
// (37 %)"; the seconds print rounded to whole ones.
std::string startProgressLine(const std::string& what, int64_t done, int64_t total, bool share, double seconds) {
  char text[96];
  if (total <= 0) {
    std::snprintf(text, sizeof text, ": %.0f s so far\n", seconds);
  } else if (share) {
    std::snprintf(text, sizeof text, ": %lld %%, %.0f s\n", static_cast<long long>(done * 100 / total), seconds);
  } else {
    std::snprintf(text, sizeof text, ": %lld of %lld (%lld %%), %.0f s\n", static_cast<long long>(done),
                  static_cast<long long>(total), static_cast<long long>(done * 100 / total), seconds);
  }
  return "furview: " + what + text;
}

// watcher_ is declared last, so the thread starts only after every member it reads has been built.
StartProgress::StartProgress(double everySeconds)
    : every_(everySeconds), watcher_([this](std::stop_token stop) { watch(stop); }) {}

StartProgress::~StartProgress() {
  watcher_.request_stop();
  wake_.notify_all();
}

// Changing stepStart_ under the lock is what makes the watcher leave the previous step's loop.
void StartProgress::begin(const std::string& what, int64_t total, bool share) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    running_ = true;
    what_ = what;
    total_ = total;
    share_ = share;
    stepStart_ = Clock::now();
    done_.store(0, std::memory_order_relaxed);
  }
  wake_.notify_all();
}

void StartProgress::end() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
  }
  wake_.notify_all();
}

void StartProgress::watch(std::stop_token stop) {
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(every_));
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop.stop_requested()) {
    if (!running_) {
      wake_.wait(lock, stop, [this] { return running_; });
      continue;
    }
    // A line each whole period into the step, so that a short one stays
    // quiet; lines that were coming go on at their pace into the next step.
    const Clock::time_point start = stepStart_;
    Clock::time_point next = start + period;
    // With a 1 s period, a line at 5.3 s and a new step at 5.8 s, the next line comes at 6.3 s
    // rather than 6.8 s.
    if (lastLine_ && *lastLine_ + period > start) next = *lastLine_ + period;
    while (!stop.stop_requested() && running_ && stepStart_ == start) {
      // True means the predicate held: the step ended or a new one began, so the outer loop takes
      // over. A timeout prints a line instead.
      if (wake_.wait_until(lock, stop, next, [&] { return !running_ || stepStart_ != start; })) break;
      if (stop.stop_requested()) break;
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      const std::string line =
          startProgressLine(what_, done_.load(std::memory_order_relaxed), total_, share_, seconds);
      std::fputs(line.c_str(), stderr);
      std::fflush(stderr);
      lastLine_ = Clock::now();
      // Stepping from the last deadline rather than from now keeps the lines on whole periods of
      // the step.
      next += period;
    }
  }
}
