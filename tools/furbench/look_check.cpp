// Footprint and mean colour of the furred model, and their comparison.
#include "tools/furbench/look_check.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Counts the pixels whose RGB differs between the two pictures, ignoring alpha, and sums the
// furred picture's RGB over them; pictures of different sizes return zero covered and a black
// mean.
LookFigures lookFigures(const std::vector<uint8_t>& bare, const std::vector<uint8_t>& furred) {
  LookFigures figures;
  if (bare.size() != furred.size()) return figures;
  double sum[3] = {};
  // Steps one RGBA pixel at a time; the i + 3 bound keeps a trailing partial pixel from being
  // read.
  for (size_t i = 0; i + 3 < furred.size(); i += 4) {
    if (bare[i] == furred[i] && bare[i + 1] == furred[i + 1] && bare[i + 2] == furred[i + 2]) continue;
    figures.covered += 1;
    for (int k = 0; k < 3; ++k) sum[k] += furred[i + k];
  }
  if (figures.covered > 0) {
    for (int k = 0; k < 3; ++k) figures.meanColour[k] = sum[k] / static_cast<double>(figures.covered);
  }
  return figures;
}

LookDiff compareLooks(const LookFigures& full, const LookFigures& automatic) {
  LookDiff diff;
  const double a = static_cast<double>(full.covered), b = static_cast<double>(automatic.covered);
  // Nothing drawn either way is the same look; something against nothing is all of it.
  diff.areaPercent = a > 0 ? 100.0 * std::fabs(b - a) / a : (b > 0 ? 100.0 : 0.0);
  // The colour distance is the worst single channel, so a shift in one channel counts in full.
  for (int k = 0; k < 3; ++k) {
    diff.colourSteps = std::max(diff.colourSteps, std::fabs(full.meanColour[k] - automatic.meanColour[k]));
  }
  diff.withinLimits = diff.areaPercent <= kLookAreaLimitPercent && diff.colourSteps <= kLookColourLimitSteps;
  return diff;
}

std::vector<uint8_t> sideBySide(const std::vector<uint8_t>& left, const std::vector<uint8_t>& right, int width,
                                int height) {
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> both(row * 2 * static_cast<size_t>(height), 0);
  // On any size mismatch the black double-width picture is returned as it is.
  if (left.size() != row * height || right.size() != row * height) return both;
  for (int y = 0; y < height; ++y) {
    std::memcpy(&both[y * row * 2], &left[y * row], row);
    std::memcpy(&both[y * row * 2 + row], &right[y * row], row);
  }
  return both;
}
