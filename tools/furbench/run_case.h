// One benchmark run in this process: start-up as the programs do it, warm-up,
// interleaved rounds of the three frames, a phased round, the report.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "settings/settings.h"

struct Deliverable;

struct CaseOptions {
  const Deliverable* deliverable = nullptr;  // what to run
  std::string modelPath;   // another model in place of the deliverable's, when set
  // furview's settings: the case set up and its hair driven as furview does
  // (modelPath is then furview's model, read as furview reads it).
  std::optional<FurPreset> settings;
  std::vector<MaterialFur> materialFur;  // the settings file's fur switches by material name
  std::string label;       // preset name, or a name for a model run
  std::optional<std::string> animation;  // the clip a settings case's model plays (name or number)
  int rounds = 3;          // interleaved rounds, one script period per case each
  double mainStartMs = 0;  // nowMs() when main began
  bool firstFrameOnly = false;  // stop after the start-up report
};

// Runs the deliverable (or its preset, or the settings, on modelPath);
// returns the exit status.
int runBenchmarkCase(int argc, char** argv, const CaseOptions& options);
