// The groom record's own rules: untouched vertices and the value limits.
#include <algorithm>
#include <cmath>

#include "groom/groom.h"

// A default GroomVertex is the untouched one: length 1, density 1, no comb.
Groom plainGroom(size_t count) { return Groom{std::vector<GroomVertex>(count)}; }

bool groomIsPlain(const Groom& groom) {
  const GroomVertex plain;
  return std::all_of(groom.vertices.begin(), groom.vertices.end(),
                     [&plain](const GroomVertex& v) { return v == plain; });
}

// For example, a comb of (1.2, 1.6) has strength 2 and becomes (0.6, 0.8), keeping its direction.
// A NaN length or density returns to the plain value.
GroomVertex clampGroomVertex(GroomVertex vertex) {
  const GroomVertex plain;
  const auto within = [](float value, float low, float high, float fallback) {
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
  };
  vertex.length = within(vertex.length, 0.0f, kMaxGroomLength, plain.length);
  vertex.density = within(vertex.density, 0.0f, 1.0f, plain.density);
  // If either part is not finite, the whole comb is dropped.
  if (!std::isfinite(vertex.combU) || !std::isfinite(vertex.combV)) vertex.combU = vertex.combV = 0.0f;
  const float strength = std::hypot(vertex.combU, vertex.combV);
  if (strength > 1.0f) {
    vertex.combU /= strength;
    vertex.combV /= strength;
  }
  return vertex;
}
