// What a change of the fur settings asks of the scene: which parts must be
// built again, from the old and the new settings alone. Pure.
#pragma once

#include "settings/settings.h"

// Each flag names work the caller does (fur/document.h).
using SettingsChange = fur::FurChange;

// The work that takes the scene from before to after. Values that nothing
// reads under the new settings (the undercoat's while it is off, the skin
// file while the skin is untextured) ask for nothing. Implications are
// included: a new mesh draws the face offsets again, so the strands that
// follow them in the sequence are regrown, and a solver-driven mesh needs
// its spring system again; fins are cut from the volume, coloured from the
// skin file and laid along the mesh's edges.
SettingsChange classifySettingsChange(const FurPreset& before, const FurPreset& after);
