// Sweep construction: a Catmull-Rom spine sampled by arc length, a frame per
// station from the tangent and the lateral direction, rings of vertices and
// the quads (fans at the poles) between them.
#include "tools/assetgen/sweep.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSamplesPerSpan = 64;

Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}

// The spine as a dense polyline with its running arc length.
struct Polyline {
  std::vector<Vec3> points;
  std::vector<float> length;
};

Polyline sampleSpine(const std::vector<Vec3>& c) {
  Polyline line;
  size_t n = c.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    Vec3 p0 = i == 0 ? c[0] * 2.0f - c[1] : c[i - 1];  // mirrored ends keep the curve going straight out
    Vec3 p3 = i + 2 < n ? c[i + 2] : c[n - 1] * 2.0f - c[n - 2];
    for (int k = 0; k < kSamplesPerSpan; ++k) {
      line.points.push_back(catmullRom(p0, c[i], c[i + 1], p3, static_cast<float>(k) / kSamplesPerSpan));
    }
  }
  line.points.push_back(c[n - 1]);
  line.length.push_back(0.0f);
  for (size_t i = 1; i < line.points.size(); ++i) {
    line.length.push_back(line.length.back() + length(line.points[i] - line.points[i - 1]));
  }
  return line;
}

// Point and unit tangent at arc-length fraction s.
void evaluate(const Polyline& line, float s, Vec3& point, Vec3& tangent) {
  float target = s * line.length.back();
  size_t i = std::upper_bound(line.length.begin(), line.length.end(), target) - line.length.begin();
  i = std::clamp<size_t>(i, 1, line.points.size() - 1);
  float span = line.length[i] - line.length[i - 1];
  float t = span > 0.0f ? (target - line.length[i - 1]) / span : 0.0f;
  point = line.points[i - 1] + (line.points[i] - line.points[i - 1]) * t;
  tangent = normalized(line.points[i] - line.points[i - 1]);
}

}  // namespace

float roundedEnds(float s, float head, float tail) {
  if (s < head) {
    float d = (head - s) / head;
    return std::sqrt(std::max(0.0f, 1.0f - d * d));
  }
  if (s > 1.0f - tail) {
    float d = (s - (1.0f - tail)) / tail;
    return std::sqrt(std::max(0.0f, 1.0f - d * d));
  }
  return 1.0f;
}

float ellipsoidProfile(float s) {
  float d = 2.0f * s - 1.0f;
  return std::sqrt(std::max(0.0f, 1.0f - d * d));
}

void addSweep(Mesh& mesh, int group, int part, const SweepShape& shape) {
  Polyline line = sampleSpine(shape.spine);
  int base = static_cast<int>(mesh.positions.size());
  int rings = shape.stations - 2;
  auto add = [&](Vec3 p, float u, float v) {
    mesh.positions.push_back(p);
    mesh.texCoords.push_back({u, v});
    mesh.part.push_back(part);
  };

  Vec3 point, tangent;
  evaluate(line, 0.0f, point, tangent);
  add(point, 0.5f, 0.0f);
  for (int i = 1; i <= rings; ++i) {
    // Stations crowd towards the ends, where the rounded caps curve fastest.
    float s = 0.5f - 0.5f * std::cos(kPi * i / (shape.stations - 1));
    evaluate(line, s, point, tangent);
    Vec3 b = normalized(shape.lateral - tangent * dot(shape.lateral, tangent));
    Vec3 n = cross(b, tangent);  // (tangent, n, b) is right-handed
    float ra = shape.radiusA(s), rb = shape.radiusB(s);
    for (int j = 0; j < shape.segments; ++j) {
      float angle = 2.0f * kPi * j / shape.segments;
      add(point + n * (ra * std::cos(angle)) + b * (rb * std::sin(angle)), static_cast<float>(j) / shape.segments, s);
    }
  }
  evaluate(line, 1.0f, point, tangent);
  add(point, 0.5f, 1.0f);

  // Going round a ring and then along the spine turns counter-clockwise
  // about the outward direction.
  auto ring = [&](int i, int j) { return base + 1 + (i - 1) * shape.segments + (j % shape.segments); };
  int firstPole = base, lastPole = base + 1 + rings * shape.segments;
  auto& tris = mesh.groups[group].triangles;
  for (int j = 0; j < shape.segments; ++j) tris.push_back({firstPole, ring(1, j + 1), ring(1, j)});
  for (int i = 1; i < rings; ++i) {
    for (int j = 0; j < shape.segments; ++j) {
      tris.push_back({ring(i, j), ring(i, j + 1), ring(i + 1, j + 1)});
      tris.push_back({ring(i, j), ring(i + 1, j + 1), ring(i + 1, j)});
    }
  }
  for (int j = 0; j < shape.segments; ++j) tris.push_back({ring(rings, j), ring(rings, j + 1), lastPole});
}
