// One benchmark run in this process: start-up as the programs do it, warm-up,
// interleaved rounds of the three frames, a phased round, the report.
#pragma once

#include <string>

struct Deliverable;

struct CaseOptions {
  std::string label;       // preset name, or a name for a model run
  int rounds = 3;          // interleaved rounds, one script period per case each
  double mainStartMs = 0;  // nowMs() when main began
};

// Needs chooseDeliverable() done; never returns to a GLUT main loop.
int runBenchmarkCase(int argc, char** argv, const CaseOptions& options);
