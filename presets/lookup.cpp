// Looking the four deliverables up by name (for tools and tests).
#include "presets/presets.h"

// A function-local static array of the four addresses, in the order furdog, furdog2, furgrass,
// fursp; that order drives both the listing and the search below.
const Deliverable* const* allDeliverables() {
  static const Deliverable* const all[kDeliverableCount] = {
      &furdogDeliverable, &furdog2Deliverable, &furgrassDeliverable, &furspDeliverable};
  return all;
}

std::string deliverableNames(std::string_view lastSeparator) {
  std::string names;
  for (int i = 0; i < kDeliverableCount; ++i) {
    // Index 0 gets no separator; with four names, i = 3 (since 3 + 1 == 4) gets lastSeparator and
    // i = 1 and 2 get ", ".
    if (i > 0) names += i + 1 == kDeliverableCount ? lastSeparator : ", ";
    names += allDeliverables()[i]->name;
  }
  return names;
}

const Deliverable* findDeliverable(std::string_view name) {
  for (int i = 0; i < kDeliverableCount; ++i) {
    // An exact, case-sensitive match on the whole name, so "furdog " or "" finds nothing and null
    // is returned.
    if (name == allDeliverables()[i]->name) return allDeliverables()[i];
  }
  return nullptr;
}
