// Writing the fur ball: poles, rings of vertices, caps of triangle fans and
// bands of quads split in two; and a ball with thin legs. No normals or
// texture coordinates: the fur mesh build derives both.
#include "tools/furbench/ball_model.h"

#include <cmath>
#include <cstdio>

namespace {

// The ball's vertices (numbered from 1: the north pole, rings 1 .. stacks-1
// from north to south, the south pole) and faces; returns its triangles.
int writeBallSurface(FILE* obj, int slices, int stacks) {
  int triangles = 0;
  std::fprintf(obj, "v 0 1 0\n");
  for (int ring = 1; ring < stacks; ++ring) {
    const double theta = M_PI * ring / stacks;
    for (int s = 0; s < slices; ++s) {
      const double phi = 2 * M_PI * s / slices;
      std::fprintf(obj, "v %.6f %.6f %.6f\n", std::sin(theta) * std::cos(phi), std::cos(theta),
                   -std::sin(theta) * std::sin(phi));
    }
  }
  std::fprintf(obj, "v 0 -1 0\n");
  const int south = 2 + (stacks - 1) * slices;
  const auto at = [&](int ring, int s) { return 2 + (ring - 1) * slices + (s % slices); };
  // With phi growing and z = -sin(phi), (north, ring s, ring s+1) runs
  // counter-clockwise seen from outside.
  for (int s = 0; s < slices; ++s) {
    std::fprintf(obj, "f %d %d %d\n", 1, at(1, s), at(1, s + 1));
    triangles += 1;
  }
  for (int ring = 1; ring + 1 < stacks; ++ring) {
    for (int s = 0; s < slices; ++s) {
      const int a = at(ring, s), b = at(ring, s + 1), c = at(ring + 1, s), d = at(ring + 1, s + 1);
      std::fprintf(obj, "f %d %d %d\nf %d %d %d\n", a, c, d, a, d, b);
      triangles += 2;
    }
  }
  for (int s = 0; s < slices; ++s) {
    std::fprintf(obj, "f %d %d %d\n", south, at(stacks - 1, s + 1), at(stacks - 1, s));
    triangles += 1;
  }
  return triangles;
}

FILE* startObj(const std::string& directory, const std::string& objPath) {
  if (FILE* mtl = std::fopen((directory + "/ball.mtl").c_str(), "w")) {
    std::fprintf(mtl, "newmtl fur\nKd 0.55 0.4 0.25\nF\n");
    std::fclose(mtl);
  }
  FILE* obj = std::fopen(objPath.c_str(), "w");
  if (obj != nullptr) std::fprintf(obj, "mtllib ball.mtl\ng ball\nusemtl fur\n");
  return obj;
}

}  // namespace

BallModel writeFurBall(const std::string& directory, int slices, int stacks) {
  BallModel ball;
  ball.objPath = directory + "/ball.obj";
  FILE* obj = startObj(directory, ball.objPath);
  if (obj == nullptr) return ball;
  ball.triangles = writeBallSurface(obj, slices, stacks);
  std::fclose(obj);
  return ball;
}

BallModel writeLeggedBall(const std::string& directory) {
  constexpr int kSlices = 256, kStacks = 128, kLegs = 6, kLegSides = 48, kLegRings = 100;
  constexpr double kLegRadius = 0.06, kLegRoot = 0.9, kLegLength = 1.0;
  BallModel ball;
  ball.objPath = directory + "/legged.obj";
  FILE* obj = startObj(directory, ball.objPath);
  if (obj == nullptr) return ball;
  ball.triangles = writeBallSurface(obj, kSlices, kStacks);
  int next = 3 + (kStacks - 1) * kSlices;  // the first leg's first vertex
  for (int leg = 0; leg < kLegs; ++leg) {
    // Around the equator, leaning down; u x v = d.
    const double around = 2 * M_PI * leg / kLegs;
    double d[3] = {std::cos(around), -0.5, std::sin(around)};
    const double dl = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (double& c : d) c /= dl;
    const double horizontal = std::sqrt(d[0] * d[0] + d[2] * d[2]);
    const double u[3] = {-d[2] / horizontal, 0.0, d[0] / horizontal};
    const double v[3] = {d[1] * u[2] - d[2] * u[1], d[2] * u[0] - d[0] * u[2], d[0] * u[1] - d[1] * u[0]};
    for (int ring = 0; ring <= kLegRings; ++ring) {
      const double along = kLegRoot + kLegLength * ring / kLegRings;
      for (int s = 0; s < kLegSides; ++s) {
        const double phi = 2 * M_PI * s / kLegSides;
        double p[3];
        for (int k = 0; k < 3; ++k) p[k] = d[k] * along + kLegRadius * (std::cos(phi) * u[k] + std::sin(phi) * v[k]);
        std::fprintf(obj, "v %.6f %.6f %.6f\n", p[0], p[1], p[2]);
      }
    }
    const double tip = kLegRoot + kLegLength + kLegRadius;
    std::fprintf(obj, "v %.6f %.6f %.6f\n", d[0] * tip, d[1] * tip, d[2] * tip);
    const auto at = [&](int ring, int s) { return next + ring * kLegSides + (s % kLegSides); };
    // (ring s, ring s+1, next ring s) runs counter-clockwise seen from
    // outside, the root left open inside the ball, the tip closed.
    for (int ring = 0; ring < kLegRings; ++ring) {
      for (int s = 0; s < kLegSides; ++s) {
        const int a = at(ring, s), b = at(ring, s + 1), c = at(ring + 1, s), e = at(ring + 1, s + 1);
        std::fprintf(obj, "f %d %d %d\nf %d %d %d\n", a, b, c, b, e, c);
        ball.triangles += 2;
      }
    }
    const int tipVertex = next + (kLegRings + 1) * kLegSides;
    for (int s = 0; s < kLegSides; ++s) {
      std::fprintf(obj, "f %d %d %d\n", at(kLegRings, s), at(kLegRings, s + 1), tipVertex);
      ball.triangles += 1;
    }
    next = tipVertex + 1;
  }
  std::fclose(obj);
  return ball;
}
