// Per-face texture coordinates: every face is unfolded flat in its own plane,
// independent of its neighbours, and shifted by a random offset per face.
#include <algorithm>
#include <cmath>

#include "common/random.h"
#include "furmesh/furmesh.h"

void computeFaceTexCoords(FurMesh& mesh, RandomSource& random) {
  computeFaceListTexCoords(mesh.faces, mesh.texMode, random);
}

void computeFaceListTexCoords(std::vector<FurFace>& faces, int32_t texMode, RandomSource& random) {
  float j = 0.0f;
  for (FurFace& face : faces) {
    if (texMode == 3) j = static_cast<float>(nextRandom(random)) * (1.0f / 32767.0f) * 0.5f;

    const Vec3 p0 = face.corners[0]->position;
    const Vec3 u = p0 - face.corners[1]->position;
    const Vec3 w = p0 - face.corners[2]->position;

    const float l = length(u);
    // Corners 0 and 1 on one spot give no s axis: corner 2 then goes
    // straight up at its distance from corner 0.
    float p = 0.0f;
    if (l > 0.0f) p = dot(w, u * (1.0f / l));
    // A corner 2 on the line through 0 and 1 can round |w|^2 - p^2 below 0.
    const float h = std::sqrt(std::max(dot(w, w) - p * p, 0.0f));

    face.texCoords[0][0] = j;
    face.texCoords[0][1] = j;
    face.texCoords[1][0] = l + j;
    face.texCoords[1][1] = j;
    face.texCoords[2][0] = p + j;
    face.texCoords[2][1] = h + j;
  }
}
