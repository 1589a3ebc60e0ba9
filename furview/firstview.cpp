// The first view's turn and the outline area it is chosen by.
#include "furview/firstview.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;
// A front whose outline is larger by less than this share keeps the earlier.
constexpr double kOutlineTie = 0.02;
// Fronts whose outline is within this share of the largest are close enough
// for the model's heavier end to choose among them.
constexpr double kHeavierEndMargin = 0.05;
// A lean of the surface's centre shorter than this share of the model's
// level size says nothing (a box, a ball): the outline alone chooses.
constexpr double kLeanThreshold = 0.01;

Vec3 unit(Vec3 v) {
  const float len = length(v);
  return len > 0.0f ? v * (1.0f / len) : Vec3{};
}

// A matrix whose rows are a, b, c (a turn when they are orthonormal).
Mat4 rows(Vec3 a, Vec3 b, Vec3 c) {
  Mat4 m;
  const Vec3 r[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    entry(m, i, 0) = r[i].x;
    entry(m, i, 1) = r[i].y;
    entry(m, i, 2) = r[i].z;
  }
  return m;
}

Mat4 transposed(const Mat4& a) {
  Mat4 t;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) entry(t, r, c) = entry(a, c, r);
  }
  return t;
}

}  // namespace

Mat4 standingTurn(const ModelAxes& axes, double yawDegrees) {
  Vec3 up = unit(axes.up);
  if (!(length(up) > 0.5f)) up = Vec3{0.0f, 1.0f, 0.0f};
  Vec3 front = unit(axes.front - up * dot(axes.front, up));
  if (!(length(front) > 0.5f)) {
    // A front along the up axis says nothing: any level direction serves.
    const Vec3 other = std::fabs(up.z) < 0.9f ? Vec3{0.0f, 0.0f, 1.0f} : Vec3{1.0f, 0.0f, 0.0f};
    front = unit(other - up * dot(other, up));
  }
  const Vec3 side = cross(up, front);
  // The model's (side, up, front) go to the world's (side', +Y, front').
  const float s = static_cast<float>(std::sin(yawDegrees * kDegrees));
  const float c = static_cast<float>(std::cos(yawDegrees * kDegrees));
  const Vec3 worldFront{s, 0.0f, c};
  const Vec3 worldUp{0.0f, 1.0f, 0.0f};
  const Vec3 worldSide = cross(worldUp, worldFront);
  return transposed(rows(worldSide, worldUp, worldFront)) * rows(side, up, front);
}

Mat4 yawTurn(double yawDegrees) { return standingTurn(ModelAxes{}, yawDegrees); }

double outlineArea(const OutlineModel& model, const Mat4& turn, double pitchDegrees, int resolution) {
  float radius = 0.0f;
  for (const Vec3& p : model.points) {
    if (isFinite(p)) radius = std::max(radius, length(p));
  }
  const int n = std::max(resolution, 4);
  if (!(radius > 0.0f) || model.triangles.empty()) return 0.0;
  // The eye looks along -view; the picture's axes are right and up.
  const float sp = static_cast<float>(std::sin(pitchDegrees * kDegrees));
  const float cp = static_cast<float>(std::cos(pitchDegrees * kDegrees));
  const Vec3 right{1.0f, 0.0f, 0.0f};
  const Vec3 upward{0.0f, cp, -sp};
  const float cell = 2.0f * radius / static_cast<float>(n);
  std::vector<std::array<float, 2>> projected(model.points.size());
  for (size_t i = 0; i < model.points.size(); ++i) {
    const Vec3 p = transformDirection(turn, model.points[i]);
    projected[i] = {(dot(p, right) + radius) / cell, (dot(p, upward) + radius) / cell};
  }
  std::vector<uint8_t> covered(static_cast<size_t>(n) * n, 0);
  for (const std::array<uint32_t, 3>& t : model.triangles) {
    if (t[0] >= projected.size() || t[1] >= projected.size() || t[2] >= projected.size()) continue;
    const auto& a = projected[t[0]];
    const auto& b = projected[t[1]];
    const auto& c = projected[t[2]];
    const float area = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
    if (!std::isfinite(area)) continue;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a[0], b[0], c[0]}))));
    const int x1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({a[0], b[0], c[0]}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a[1], b[1], c[1]}))));
    const int y1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({a[1], b[1], c[1]}))));
    const float sign = area < 0.0f ? -1.0f : 1.0f;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        // The cell's centre inside the triangle, either winding; a triangle
        // seen edge-on covers no cell.
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        const float e0 = sign * ((b[0] - a[0]) * (py - a[1]) - (b[1] - a[1]) * (px - a[0]));
        const float e1 = sign * ((c[0] - b[0]) * (py - b[1]) - (c[1] - b[1]) * (px - b[0]));
        const float e2 = sign * ((a[0] - c[0]) * (py - c[1]) - (a[1] - c[1]) * (px - c[0]));
        if (e0 >= 0.0f && e1 >= 0.0f && e2 >= 0.0f && area != 0.0f) covered[static_cast<size_t>(y) * n + x] = 1;
      }
    }
  }
  const double cells = static_cast<double>(std::count(covered.begin(), covered.end(), uint8_t{1}));
  return cells * static_cast<double>(cell) * static_cast<double>(cell);
}

Vec3 levelLean(const OutlineModel& model) {
  Vec3 lo{}, hi{};
  bool any = false;
  for (const Vec3& p : model.points) {
    if (!isFinite(p)) continue;
    lo = any ? Vec3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)} : p;
    hi = any ? Vec3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)} : p;
    any = true;
  }
  double sumX = 0.0, sumZ = 0.0, total = 0.0;
  for (const std::array<uint32_t, 3>& t : model.triangles) {
    if (t[0] >= model.points.size() || t[1] >= model.points.size() || t[2] >= model.points.size()) continue;
    const Vec3 a = model.points[t[0]], b = model.points[t[1]], c = model.points[t[2]];
    const double area = 0.5 * static_cast<double>(length(cross(b - a, c - a)));
    if (!std::isfinite(area) || !isFinite(a) || !isFinite(b) || !isFinite(c)) continue;
    const Vec3 middle = (a + b + c) * (1.0f / 3.0f);
    sumX += area * middle.x;
    sumZ += area * middle.z;
    total += area;
  }
  if (!any || !(total > 0.0)) return {};
  const Vec3 centre = (lo + hi) * 0.5f;
  const Vec3 lean{static_cast<float>(sumX / total) - centre.x, 0.0f, static_cast<float>(sumZ / total) - centre.z};
  const float size = 0.5f * std::max(hi.x - lo.x, hi.z - lo.z);
  return length(lean) > kLeanThreshold * size ? lean : Vec3{};
}

Mat4 firstViewTurn(const OutlineModel& model, const std::optional<ModelAxes>& axes) {
  if (axes) return standingTurn(*axes);
  const Vec3 fronts[] = {{0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {-1.0f, 0.0f, 0.0f}};
  Mat4 turns[4];
  double areas[4];
  int best = 0;
  for (int i = 0; i < 4; ++i) {
    turns[i] = standingTurn(ModelAxes{Vec3{0.0f, 1.0f, 0.0f}, fronts[i]});
    areas[i] = outlineArea(model, turns[i]);
    if (areas[i] > areas[best] * (1.0 + kOutlineTie)) best = i;
  }
  // The outline cannot tell a front from a back; where it nearly ties, the
  // end the surface leans to (a head and forelegs carry more of it than a
  // tail) is taken for the front.
  const Vec3 lean = levelLean(model);
  if (length(lean) > 0.0f) {
    const double largest = *std::max_element(std::begin(areas), std::end(areas));
    int heavier = -1;
    for (int i = 0; i < 4; ++i) {
      if (areas[i] < largest * (1.0 - kHeavierEndMargin)) continue;
      if (heavier < 0 || dot(fronts[i], lean) > dot(fronts[heavier], lean)) heavier = i;
    }
    if (heavier >= 0 && dot(fronts[heavier], lean) > 0.0f) best = heavier;
  }
  return turns[best];
}
