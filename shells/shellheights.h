// The shell height table: the per-shell shading value, rising from near 0 at
// the skin to exactly 1 at the outermost shell.
#pragma once

#include <vector>

// Entry i = h^exponent with h = (i + 1) / shellCount rounded to float, the
// power taken in double and rounded to float. Empty for shellCount < 1.
std::vector<float> buildShellHeights(int shellCount, float exponent);
