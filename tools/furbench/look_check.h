// The look of the shells over a simplified surface against every face: the
// area the furred model covers (pixels that differ from the picture without
// it) and its mean colour there, from pictures read back from the window.
// Pure: no GL.
#pragma once

#include <cstdint>
#include <vector>

// Limits the automatic detail is held to: the covered area within this share,
// the mean colour within this many steps per channel.
inline constexpr double kLookAreaLimitPercent = 3.0;
inline constexpr double kLookColourLimitSteps = 3.0;

struct LookFigures {
  uint64_t covered = 0;        // pixels the model changes
  double meanColour[3] = {};   // their mean RGB (0..255)
};

struct LookDiff {
  double areaPercent = 0;      // |covered difference| / full's covered, in percent
  double colourSteps = 0;      // largest per-channel difference of the means
  bool withinLimits = false;
};

// The model's footprint and colour: pixels of furred (RGBA) that differ from
// bare (the same view with the model left out). Pictures of different sizes
// give no figures.
LookFigures lookFigures(const std::vector<uint8_t>& bare, const std::vector<uint8_t>& furred);

// How far the automatic picture's figures are from the full one's.
LookDiff compareLooks(const LookFigures& full, const LookFigures& automatic);

// Two RGBA pictures of one size side by side (left | right), rows as given.
std::vector<uint8_t> sideBySide(const std::vector<uint8_t>& left, const std::vector<uint8_t>& right, int width,
                                int height);
