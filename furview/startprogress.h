// furview's start-up progress: while one of its long steps runs (the model's
// read, the fur mesh, the strands, the first frames), a line a second on
// standard error says what it does and how far it has come. A watcher
// thread prints, so a step that cannot stop to report (a library call) is
// still shown; a step that counts its work says how far in its lines.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

// How long a step runs before its first line, and the time between lines.
inline constexpr double kStartProgressEverySeconds = 1.0;
// Tests lower it (seconds, above 0) so that short steps show too.
inline constexpr const char* kStartProgressEveryVariable = "FURVIEW_PROGRESS_SECONDS";

// The period: the variable's value when it is a number above 0 and up to
// the default, else the default.
double startProgressEverySeconds();

// "furview: WHAT: DONE of TOTAL (P %), S s" or, for a step that does not
// count, "furview: WHAT: S s so far" (with its newline). A total of 100
// given as a share prints "P %" alone.
std::string startProgressLine(const std::string& what, int64_t done, int64_t total, bool share, double seconds);

class StartProgress {
 public:
  explicit StartProgress(double everySeconds = startProgressEverySeconds());
  ~StartProgress();
  StartProgress(const StartProgress&) = delete;
  StartProgress& operator=(const StartProgress&) = delete;

  // A new step (ending the one before); total 0: it does not count. A share
  // counts from 0 to 100.
  void begin(const std::string& what, int64_t total = 0, bool share = false);
  // How far the step has come; from any thread.
  void advance(int64_t done) { done_.store(done, std::memory_order_relaxed); }
  // No step runs: nothing is printed until the next begins.
  void end();

 private:
  void watch(std::stop_token stop);

  using Clock = std::chrono::steady_clock;
  const double every_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  bool running_ = false;
  std::string what_;
  int64_t total_ = 0;
  bool share_ = false;
  Clock::time_point stepStart_{};
  std::optional<Clock::time_point> lastLine_;
  std::atomic<int64_t> done_{0};
  std::jthread watcher_;
};
