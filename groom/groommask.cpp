// Groom masks through the model's texture coordinates.
#include "groom/groommask.h"

#include <cmath>

#include "furmesh/furmesh.h"
#include "image/tgaimage.h"
#include "model/objmodel.h"

namespace {

// Accepts 1 up to size - 1; zero and negative indices are rejected.
bool validIndex(int32_t index, size_t size) { return index >= 1 && static_cast<size_t>(index) < size; }

bool validTriangle(const ObjModel& model, const ObjTriangle& triangle) {
  for (int k = 0; k < 3; ++k) {
    if (!validIndex(triangle.vertexIndices[k], model.vertices.size())) return false;
  }
  return true;
}

int32_t wrap(float coordinate, int32_t size) {
  const auto texel = static_cast<int64_t>(std::floor(coordinate * static_cast<float>(size)));
  // The double modulo maps negatives into range: s = -0.1 on 10 texels gives texel -1, then ((-1 %
  // 10) + 10) % 10 = 9, and s = 1.0 gives 10, which wraps to 0.
  const int64_t wrapped = ((texel % size) + size) % size;
  return static_cast<int32_t>(wrapped);
}

}  // namespace

std::vector<std::optional<std::array<float, 2>>> vertexTexCoords(const ObjModel& model, const FurMesh& mesh,
                                                                 MeshBuild build) {
  std::vector<std::optional<std::array<float, 2>>> coords(mesh.vertices.size());
  // Reads no further than both the declared count and the stored triangles allow.
  const size_t triangles = std::min<size_t>(model.triangleCount, model.triangles.size());
  size_t corner = 0;  // the separate build's next vertex
  for (size_t t = 0; t < triangles; ++t) {
    const ObjTriangle& triangle = model.triangles[t];
    // An invalid triangle is skipped before the corner counter advances, so corner counts only the
    // corners of usable triangles.
    if (!validTriangle(model, triangle)) continue;
    for (int k = 0; k < 3; ++k, ++corner) {
      // The shared build keeps the model's vertices in order; the separate
      // one gives every corner of a usable triangle its own.
      const size_t vertex = build == MeshBuild::sharedVertices ? static_cast<size_t>(triangle.vertexIndices[k] - 1)
                                                               : corner;
      // The first corner to name a vertex fixes its coordinate and later ones leave it; a corner
      // without a valid coordinate leaves the slot open for a later corner.
      if (vertex >= coords.size() || coords[vertex]) continue;
      const int32_t uv = triangle.texCoordIndices[k];
      if (!validIndex(uv, model.texCoords.size())) continue;
      coords[vertex] = model.texCoords[static_cast<size_t>(uv)];
    }
  }
  return coords;
}

float maskValue(const TgaImage& image, float s, float t) {
  // An empty image, or one with fewer than three bytes per pixel, counts as full, 1.
  if (image.width <= 0 || image.height <= 0 || image.bytesPerPixel < 3) return 1.0f;
  const int32_t x = wrap(s, image.width), y = wrap(t, image.height);
  const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) *
                    static_cast<size_t>(image.bytesPerPixel);
  if (at + 2 >= image.pixels.size()) return 1.0f;
  // The mean of the pixel's first three bytes: (255, 0, 0) gives 1/3.
  return (static_cast<float>(image.pixels[at]) + image.pixels[at + 1] + image.pixels[at + 2]) / (3.0f * 255.0f);
}

size_t applyGroomMask(Groom& groom, const TgaImage& image,
                      const std::vector<std::optional<std::array<float, 2>>>& texCoords, MaskChannel channel) {
  size_t taken = 0;
  // Stops at the shorter of the groom and the coordinate list.
  for (size_t i = 0; i < groom.vertices.size() && i < texCoords.size(); ++i) {
    if (!texCoords[i]) continue;
    const float grey = maskValue(image, (*texCoords[i])[0], (*texCoords[i])[1]);
    GroomVertex& v = groom.vertices[i];
    if (channel == MaskChannel::density) {
      v.density = grey;
    } else {
      v.length = grey * kMaxGroomLength;
    }
    v = clampGroomVertex(v);
    ++taken;
  }
  return taken;
}
