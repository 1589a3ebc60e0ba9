// The panel's widgets for the fur settings themselves, one per key of the
// settings file, grouped as the file groups them. They edit a candidate copy;
// the panel decides whether the candidate is taken.
#pragma once

#include "furview/panel/settingspanel.h"

void drawSettingsWidgets(PanelState& state, FurPreset& candidate, const PanelContext& context);
