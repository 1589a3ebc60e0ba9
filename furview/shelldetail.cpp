// The detail setting's target and when a shell surface is out of date.
#include "furview/shelldetail.h"

#include <algorithm>
#include <cmath>

#include "common/furpreset.h"

double radiusInPixels(double radius, double distance, double focal) {
  if (!(distance > 0.0) || !(radius > 0.0)) return 0.0;
  // The outline's half angle: the sphere seen from distance.
  const double sine = std::min(radius / distance, 0.999);
  return focal * std::tan(std::asin(sine));
}

size_t automaticShellTriangles(double radiusPixels) {
  const double pi = 3.14159265358979;
  const double triangles = 2.0 * pi * radiusPixels * radiusPixels / kPixelsPerShellTriangle;
  if (!(triangles < 1e9)) return static_cast<size_t>(1e9);
  return std::max(kMinAutomaticShellTriangles, static_cast<size_t>(std::ceil(triangles)));
}

size_t shellTriangleTarget(int32_t detail, double radiusPixels, size_t faces) {
  size_t target = 0;
  if (detail == kShellDetailAutomatic) {
    target = automaticShellTriangles(radiusPixels);
    // Less than halving the faces saves little: a small model keeps them.
    if (target * 2 > faces) return 0;
  } else if (detail > 0) {
    target = static_cast<size_t>(detail);
  }
  return target < faces ? target : 0;
}

int shellStrideForScreen(int shellCount, double furPixels) {
  const int drawn = shellCount - 1;  // shells 1 .. shellCount - 1
  if (drawn <= kMinShellsOnScreen || !(furPixels >= 0.0)) return 1;
  // Gaps of at most a pixel over the fur's length.
  const double needed = std::max(static_cast<double>(kMinShellsOnScreen), std::ceil(furPixels));
  if (needed >= drawn) return 1;
  return std::max(1, static_cast<int>(std::floor(drawn / needed)));
}

bool shellDetailOutdated(size_t current, size_t wanted) {
  if (current == wanted) return false;
  if (current == 0 || wanted == 0) return true;
  const double ratio = static_cast<double>(std::max(current, wanted)) / static_cast<double>(std::min(current, wanted));
  return ratio > kShellDetailStep;
}
