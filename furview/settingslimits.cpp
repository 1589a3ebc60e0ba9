// Clamping edited settings into the ranges of the settings keys.
#include "furview/settingslimits.h"

#include <algorithm>
#include <cmath>

#include "settings/fields.h"

int32_t largestBend(int32_t height) {
  const int64_t h = std::max<int64_t>(height, 1);
  return static_cast<int32_t>(std::min<int64_t>(h * h, INT32_MAX));
}

void keepWithinLimits(FurPreset& edited, const FurPreset& previous) {
  for (const SettingsField& field : settingsFields()) {
    if (field.kind == FieldKind::integer) {
      int32_t& v = field.integer(edited);
      // A named value lies outside the limits on purpose.
      if (std::any_of(field.choices.begin(), field.choices.end(), [&](const ChoiceName& c) { return c.value == v; })) continue;
      v = std::clamp(v, static_cast<int32_t>(field.min), static_cast<int32_t>(field.max));
    } else if (field.kind == FieldKind::decimal) {
      float& v = field.decimal(edited);
      if (!std::isfinite(v)) v = field.decimal(previous);
      const float low = static_cast<float>(field.min);
      const float lowest = field.minExclusive ? std::nextafter(low, INFINITY) : low;
      v = std::clamp(v, lowest, static_cast<float>(field.max));
    }
  }
  // Heights first (clamped above), then the bends they bound.
  edited.growth.strandBend = std::min(edited.growth.strandBend, largestBend(edited.growth.shellCount));
  edited.growth.undercoatBend = std::min(edited.growth.undercoatBend, largestBend(edited.growth.undercoatHeight));
}
