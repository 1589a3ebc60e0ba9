// A big model against a program, side by side in one process: the model set
// up as furview sets it up (automatic shell detail) against the program's
// own scene at the programs' eye, then against the program's model set up
// the same way in furview's first view, each pair's frames interleaved; then the look check of the automatic
// detail against every face on a few models, with pictures of each pair.
#pragma once

#include <string>
#include <vector>

struct Deliverable;

struct CompareOptions {
  std::string modelPath;                // the big model (absolute)
  const Deliverable* program = nullptr; // what it is measured against
  std::string programModelPath;         // the program's model (absolute), seen in furview too
  std::vector<std::string> lookModels;  // models for the look check (absolute)
  std::string pictureFolder;            // where the side-by-side pictures go
  int rounds = 3;
  bool lookOnly = false;                // the look check alone: no frames timed
};

// Runs the comparison in this process; returns the exit status (1 when a
// look check is beyond its limits).
int runComparison(int argc, char** argv, const CompareOptions& options);
