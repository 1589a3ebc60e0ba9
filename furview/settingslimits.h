// Keeping edited fur settings within the limits validation accepts: numbers
// clamped to their keys' ranges, the bends to the squares of their heights,
// and values that are no number at all put back. Pure.
#pragma once

#include "settings/settings.h"

// Brings every integer and decimal of edited within its key's range (a range
// open at its minimum keeps the smallest float above it), strands.bend within
// shells.count^2 and undercoat.bend within undercoat.height^2. A decimal that
// is NaN or infinite takes the value it has in previous. Text and choices are
// left alone: an edit may still be refused by validateSettings for them.
void keepWithinLimits(FurPreset& edited, const FurPreset& previous);

// The largest bend a height allows: height^2 (at least 1).
int32_t largestBend(int32_t height);
