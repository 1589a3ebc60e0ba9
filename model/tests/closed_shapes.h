// Small shapes as OBJ text for the winding tests: a cube of side 2 about
// the origin wound outward or inward, with or without one side, with its
// corners shared or written once per side (a texture seam), with or without
// normals per side. Pure text, shared by the reader tests and furview's
// end-to-end tests.
#pragma once

#include <string>

enum class CubeWinding { outward, inward };
enum class CubeNormals { none, outward, inward };

struct CubeShape {
  CubeWinding winding = CubeWinding::outward;
  CubeNormals normals = CubeNormals::none;
  bool withoutTop = false;       // the +y side left out: an open box
  bool cornerPerSide = false;    // 24 positions, 4 per side, as texture seams write them
  float offsetX = 0.0f;          // moved along x
  int firstVertex = 1;           // index of the cube's first position in the file
  int firstNormal = 1;
};

// Corner k (0..7) at x, y, z = +-1: bit 0 x, bit 1 y, bit 2 z.
inline std::string cubeCorner(int k, float offsetX) {
  return "v " + std::to_string((k & 1 ? 1.0f : -1.0f) + offsetX) + " " + (k & 2 ? "1" : "-1") + " " +
         (k & 4 ? "1" : "-1") + "\n";
}

// The positions, normals and faces of one cube; each side as two triangles
// (a, b, c), (a, c, d) of its corners counter-clockwise seen from outside,
// or (a, c, b), (a, d, c) wound inward.
inline std::string cubeObj(const CubeShape& shape = {}) {
  // Sides counter-clockwise from outside: -x, +x, -y, +y, -z, +z.
  static const int kSides[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  static const char* kOutward[6] = {"-1 0 0", "1 0 0", "0 -1 0", "0 1 0", "0 0 -1", "0 0 1"};
  static const char* kInward[6] = {"1 0 0", "-1 0 0", "0 1 0", "0 -1 0", "0 0 1", "0 0 -1"};
  std::string obj;
  if (shape.cornerPerSide) {
    for (const auto& side : kSides) {
      for (int k : side) obj += cubeCorner(k, shape.offsetX);
    }
  } else {
    for (int k = 0; k < 8; ++k) obj += cubeCorner(k, shape.offsetX);
  }
  if (shape.normals != CubeNormals::none) {
    for (int s = 0; s < 6; ++s) {
      obj += std::string("vn ") + (shape.normals == CubeNormals::outward ? kOutward[s] : kInward[s]) + "\n";
    }
  }
  for (int s = 0; s < 6; ++s) {
    if (shape.withoutTop && s == 3) continue;
    int corner[4];
    for (int i = 0; i < 4; ++i) corner[i] = shape.firstVertex + (shape.cornerPerSide ? s * 4 + i : kSides[s][i]);
    auto at = [&](int i) {
      std::string text = std::to_string(corner[i]);
      if (shape.normals != CubeNormals::none) text += "//" + std::to_string(shape.firstNormal + s);
      return text;
    };
    if (shape.winding == CubeWinding::outward) {
      obj += "f " + at(0) + " " + at(1) + " " + at(2) + "\nf " + at(0) + " " + at(2) + " " + at(3) + "\n";
    } else {
      obj += "f " + at(0) + " " + at(2) + " " + at(1) + "\nf " + at(0) + " " + at(3) + " " + at(2) + "\n";
    }
  }
  return obj;
}
