// Looking the four deliverables up by name (for tools and tests).
#include "presets/presets.h"

const Deliverable* const* allDeliverables() {
  static const Deliverable* const all[kDeliverableCount] = {
      &furdogDeliverable, &furdog2Deliverable, &furgrassDeliverable, &furspDeliverable};
  return all;
}

const Deliverable* findDeliverable(std::string_view name) {
  for (int i = 0; i < kDeliverableCount; ++i) {
    if (name == allDeliverables()[i]->name) return allDeliverables()[i];
  }
  return nullptr;
}
