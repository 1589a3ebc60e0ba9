// The deliverable furbench runs, standing in for the programs' built one.
#include "tools/furbench/chosen_deliverable.h"

#include "presets/presets.h"

namespace {
Deliverable chosen{};
}

void chooseDeliverable(const Deliverable& deliverable) { chosen = deliverable; }

const Deliverable& builtDeliverable() { return chosen; }
