// The keyboard pushes: one-shot forces on fixed vertex positions, consumed by
// the next hair step. Positions past the end of a small mesh are skipped.
#include <array>

#include "furmesh/furmesh.h"

namespace {

constexpr std::array<int, 15> kPushKPositions{9, 10, 11, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};
constexpr std::array<int, 19> kPushLPositions{17, 18, 19, 20, 21, 22, 23, 36, 37, 38,
                                              39, 40, 41, 42, 43, 44, 45, 46, 47};

template <size_t N>
void push(FurMesh& mesh, const std::array<int, N>& positions, Vec3 force) {
  for (int position : positions) {
    if (static_cast<size_t>(position) >= mesh.vertices.size()) continue;
    mesh.vertices[position].force += force;
  }
}

}  // namespace

void pushVerticesK(FurMesh& mesh) { push(mesh, kPushKPositions, Vec3{-3.0f, 1.0f, 0.0f}); }

void pushVerticesL(FurMesh& mesh) { push(mesh, kPushLPositions, Vec3{5.0f, 0.0f, 0.0f}); }
