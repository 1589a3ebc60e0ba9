// Writing the fur ball: poles, rings of vertices, caps of triangle fans and
// bands of quads split in two. No normals or texture coordinates: the fur
// mesh build derives both.
#include "tools/furbench/ball_model.h"

#include <cmath>
#include <cstdio>

BallModel writeFurBall(const std::string& directory, int slices, int stacks) {
  BallModel ball;
  ball.objPath = directory + "/ball.obj";
  if (FILE* mtl = std::fopen((directory + "/ball.mtl").c_str(), "w")) {
    std::fprintf(mtl, "newmtl fur\nKd 0.55 0.4 0.25\nF\n");
    std::fclose(mtl);
  }
  FILE* obj = std::fopen(ball.objPath.c_str(), "w");
  if (obj == nullptr) return ball;
  std::fprintf(obj, "mtllib ball.mtl\ng ball\nusemtl fur\n");
  // Vertex 1: north pole, then rings 1 .. stacks-1 from north to south, then
  // the south pole.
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
    ball.triangles += 1;
  }
  for (int ring = 1; ring + 1 < stacks; ++ring) {
    for (int s = 0; s < slices; ++s) {
      const int a = at(ring, s), b = at(ring, s + 1), c = at(ring + 1, s), d = at(ring + 1, s + 1);
      std::fprintf(obj, "f %d %d %d\nf %d %d %d\n", a, c, d, a, d, b);
      ball.triangles += 2;
    }
  }
  for (int s = 0; s < slices; ++s) {
    std::fprintf(obj, "f %d %d %d\n", south, at(stacks - 1, s + 1), at(stacks - 1, s));
    ball.triangles += 1;
  }
  std::fclose(obj);
  return ball;
}
