// Monotonic clock, process age from /proc, and sample summaries.
#include "tools/furbench/timing.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

double msSinceProcessStart() {
  // Field 22 of /proc/self/stat is the start time in clock ticks since boot;
  // CLOCK_BOOTTIME runs on the same origin.
  FILE* f = std::fopen("/proc/self/stat", "r");
  if (f == nullptr) return -1;
  char buffer[1024] = {};
  const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  buffer[n] = '\0';
  const char* p = std::strrchr(buffer, ')');  // the command name may hold spaces
  if (p == nullptr) return -1;
  unsigned long long start = 0;
  int field = 2;
  for (const char* c = p + 1; *c != '\0'; ++c) {
    if (*c != ' ') continue;
    ++field;
    if (field == 22) {
      std::sscanf(c + 1, "%llu", &start);
      break;
    }
  }
  timespec t{};
  clock_gettime(CLOCK_BOOTTIME, &t);
  const double nowBoot = t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
  return nowBoot - start * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

Summary summarize(std::vector<double> samples) {
  Summary s;
  if (samples.empty()) return s;
  std::sort(samples.begin(), samples.end());
  s.min = samples.front();
  s.max = samples.back();
  const size_t n = samples.size();
  s.median = n % 2 == 1 ? samples[n / 2] : 0.5 * (samples[n / 2 - 1] + samples[n / 2]);
  return s;
}
