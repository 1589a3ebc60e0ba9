// The four programs' presets as settings.
#include "presets/presets.h"
#include "settings/settings.h"

std::optional<FurPreset> settingsForPreset(std::string_view name) {
  const Deliverable* deliverable = findDeliverable(name);
  if (deliverable == nullptr) return std::nullopt;
  return deliverable->preset;
}
