// furinspect shells PRESET [--skip N]: grows the strand volume of a
// deliverable's preset without a window, after discarding N random numbers
// (the draws the fur mesh would take first), and prints the number of strand
// texels of every layer and the shell height table.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "command.h"
#include "common/random.h"
#include "presets/presets.h"
#include "shells/growth.h"
#include "shells/shellheights.h"
#include "shells/shellset.h"

namespace {

bool parseCount(const std::string& text, unsigned long long* value) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  try {
    *value = std::stoull(text);
  } catch (...) {
    return false;
  }
  return true;
}

int runShells(const std::vector<std::string>& args) {
  unsigned long long skip = 0;
  if (args.size() == 3 && args[1] == "--skip") {
    if (!parseCount(args[2], &skip)) {
      std::fprintf(stderr, "furinspect shells: \"%s\" is not a count of numbers to skip\n", args[2].c_str());
      return 2;
    }
  } else if (args.size() != 1) {
    return printCommandUsage("shells");
  }
  const Deliverable* deliverable = findDeliverable(args[0]);
  if (deliverable == nullptr) {
    std::fprintf(stderr, "furinspect shells: unknown preset \"%s\" (%s)\n", args[0].c_str(),
                 deliverableNames(" or ").c_str());
    return 2;
  }

  RandomSource random;
  for (unsigned long long i = 0; i < skip; ++i) nextRandom(random);

  const FurPreset& preset = deliverable->preset;
  auto set = std::make_unique<ShellSet>();  // 8 MB: never on the stack
  set->growth = preset.growth;
  if (auto failure = growShellVolume(*set, random, preset.growth.withUndercoat)) {
    printMessages(failure->messages);
    return failure->exitStatus;
  }

  for (int layer = 0; layer < set->growth.shellCount; ++layer) {
    std::printf("layer %d: %d\n", layer, countLayerTexels(*set, layer));
  }
  const std::vector<float> heights = buildShellHeights(set->growth.shellCount, preset.surface.shellHeightExponent);
  for (size_t i = 0; i < heights.size(); ++i) {
    std::printf("height %zu: %f\n", i, static_cast<double>(heights[i]));
  }
  return 0;
}

const bool registered = registerInspectCommand("shells", "PRESET [--skip N]", runShells);

}  // namespace
