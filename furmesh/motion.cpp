// Rigid motion of the mesh in its data (the model moves, not the camera) and
// the face normals that follow it.
#include <cmath>
#include <cstdint>
#include <vector>

#include "furmesh/furmesh.h"

void translateMesh(FurMesh& mesh, float dx, float dy, float dz) {
  const Vec3 offset{dx, dy, dz};
  mesh.centre += offset;
  for (FurVertex& vertex : mesh.vertices) vertex.position += offset;
}

void rotateMeshX(FurMesh& mesh, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const Vec3 centre = mesh.centre;
  for (FurVertex& vertex : mesh.vertices) {
    // This is the frame's first motion, so the saved position is where the
    // vertex stood before all of the frame's motion.
    vertex.prevPosition = vertex.position;
    const Vec3 d = vertex.position - centre;
    vertex.position = centre + Vec3{d.x, c * d.y + s * d.z, -s * d.y + c * d.z};
  }
}

void rotateMeshY(FurMesh& mesh, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const Vec3 centre = mesh.centre;
  for (FurVertex& vertex : mesh.vertices) {
    const Vec3 d = vertex.position - centre;
    vertex.position = centre + Vec3{c * d.x + s * d.z, d.y, -s * d.x + c * d.z};
  }
}

namespace {

// A face's unit normal, or nothing for a face without area.
bool unitFacetNormal(const FurFace& face, Vec3& normal) {
  const Vec3 p0 = face.corners[0]->position;
  const Vec3 raw = cross(p0 - face.corners[1]->position, p0 - face.corners[2]->position);
  const float len = length(raw);
  if (!(len > 0.0f)) return false;
  normal = raw * (1.0f / len);
  return isFinite(normal);
}

}  // namespace

void updateVertexNormals(FurMesh& mesh) {
  for (FurFace& face : mesh.faces) updateFaceNormal(face);
  // The vertices where a face around turns away from the normal the last
  // face left by more than the angle of cosine kCreaseCos (about 37
  // degrees): a smooth surface, such as the tube of 12 sides, stays below.
  constexpr float kCreaseCos = 0.8f;
  std::vector<uint8_t> creased(mesh.vertices.size(), 0);
  bool any = false;
  for (const FurFace& face : mesh.faces) {
    Vec3 normal;
    if (!unitFacetNormal(face, normal)) continue;
    for (const FurVertex* corner : face.corners) {
      if (dot(corner->normal, normal) < kCreaseCos) {
        creased[static_cast<size_t>(corner - mesh.vertices.data())] = 1;
        any = true;
      }
    }
  }
  if (!any) return;
  std::vector<Vec3> sums(mesh.vertices.size());
  for (const FurFace& face : mesh.faces) {
    Vec3 normal;
    if (!unitFacetNormal(face, normal)) continue;
    // Each face weighs by its angle at the corner: a block's corner then
    // leans equally onto its three sides however they are cut into
    // triangles and however large they are.
    for (int k = 0; k < 3; ++k) {
      const auto v = static_cast<size_t>(face.corners[k] - mesh.vertices.data());
      if (creased[v] == 0) continue;
      const Vec3 corner = face.corners[k]->position;
      const Vec3 a = face.corners[(k + 1) % 3]->position - corner;
      const Vec3 b = face.corners[(k + 2) % 3]->position - corner;
      sums[v] = sums[v] + normal * std::atan2(length(cross(a, b)), dot(a, b));
    }
  }
  for (size_t v = 0; v < sums.size(); ++v) {
    const float len = length(sums[v]);
    if (!(len > 0.0f)) continue;
    const Vec3 normal = sums[v] * (1.0f / len);
    if (isFinite(normal)) mesh.vertices[v].normal = normal;
  }
}

void updateFaceNormal(FurFace& face) {
  const Vec3 p0 = face.corners[0]->position;
  const Vec3 a = p0 - face.corners[1]->position;
  const Vec3 b = p0 - face.corners[2]->position;
  const Vec3 raw = cross(a, b);
  const float len = length(raw);
  // A face without area has no normal: its corners keep the one they had
  // (from another face or the last frame) instead of turning non-finite.
  if (!(len > 0.0f)) return;
  const Vec3 normal = raw * (1.0f / len);
  if (!isFinite(normal)) return;
  for (FurVertex* corner : face.corners) corner->normal = normal;
}
