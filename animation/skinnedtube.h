// A skinned tube written as a glTF file: an open cylinder standing on +y,
// two bones (the root at its foot, the second at its middle) and one clip
// that bends the upper half about z. The tests read it as an animated
// model; the benchmark makes a large one to time the posing. Pure text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/vec3.h"

struct SkinnedTubeShape {
  uint32_t rings = 9;     // circles of vertices along the tube (2 at least)
  uint32_t segments = 12;  // vertices around each circle (3 at least)
  float length = 2.0f;
  float radius = 0.3f;
  float bendRadians = 1.2f;      // the second bone's turn at the clip's end
  float clipSeconds = 1.0f;      // the clip turns it from 0 to bendRadians over this long
  std::string clipName = "bend";
  float colour[4] = {0.7f, 0.45f, 0.25f, 1.0f};
  // The base-colour picture's file (beside the .gltf), or "" for none. The
  // texture coordinates run u = 0..1 around the tube from +x towards +z,
  // v = 0..1 from foot to top.
  std::string textureUri;
};

// The tube's positions (rings of segments, foot first) and triangles
// (0-based, wound outward), as the file holds them.
std::vector<Vec3> skinnedTubePositions(const SkinnedTubeShape& shape);
std::vector<uint32_t> skinnedTubeIndices(const SkinnedTubeShape& shape);

// The whole .gltf text, its buffer inline as base64.
std::string skinnedTubeGltf(const SkinnedTubeShape& shape);

// The same surface as OBJ text (positions and faces only).
std::string skinnedTubeObj(const SkinnedTubeShape& shape);
