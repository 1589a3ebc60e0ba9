// The build-time choices of the four programs: a model file and a fur
// preset (which holds the shell-height exponent and the mesh build too).
// Each program is linked with exactly
// one selection (builtDeliverable); nothing at run time picks another. Tools
// may look any of them up by name.
#pragma once

#include <string>
#include <string_view>

#include "common/furpreset.h"

struct Deliverable {
  const char* name;
  const char* modelPath;
  FurPreset preset;
};

extern const Deliverable furdogDeliverable;
extern const Deliverable furdog2Deliverable;
extern const Deliverable furgrassDeliverable;
extern const Deliverable furspDeliverable;

// The four, in the order furdog, furdog2, furgrass, fursp.
inline constexpr int kDeliverableCount = 4;
const Deliverable* const* allDeliverables();

// The four names in order, joined by ", " and by lastSeparator before the
// last one (for usage lines: "furdog, furdog2, furgrass or fursp").
std::string deliverableNames(std::string_view lastSeparator = ", ");

// The deliverable of the given program name, or null.
const Deliverable* findDeliverable(std::string_view name);

// The deliverable this program was built as (one definition per program).
const Deliverable& builtDeliverable();
