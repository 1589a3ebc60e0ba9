// Clocks and summaries for the benchmark: a monotonic millisecond clock, the
// time since the process started, and min / median / max of a sample.
#pragma once

#include <vector>

double nowMs();
// Milliseconds since the kernel started this process (10 ms resolution).
double msSinceProcessStart();

struct Summary {
  double min = 0;
  double median = 0;
  double max = 0;
};

Summary summarize(std::vector<double> samples);
