// The shell height table.
#include "shells/shellheights.h"

#include <cmath>

std::vector<float> buildShellHeights(int shellCount, float exponent) {
  std::vector<float> heights;
  if (shellCount < 1) return heights;
  heights.reserve(static_cast<size_t>(shellCount));
  for (int i = 0; i < shellCount; ++i) {
    // Both operands are exact floats, so the float quotient is the exact
    // quotient rounded once to single precision.
    const float h = static_cast<float>(i + 1) / static_cast<float>(shellCount);
    heights.push_back(static_cast<float>(std::pow(static_cast<double>(h), static_cast<double>(exponent))));
  }
  return heights;
}
