// What the 'k' and 'l' keys push: the vertex positions each reaches and the
// force it adds there. The fur mesh's push tests and the keyboard command
// tests check against this one table.
#pragma once

#include <ostream>
#include <set>

#include "common/vec3.h"
#include "furmesh/furmesh.h"

// first, first + 1, ..., last.
inline std::set<int> inclusiveRange(int first, int last) {
  std::set<int> out;
  for (int i = first; i <= last; ++i) out.insert(i);
  return out;
}

inline std::set<int> joined(std::set<int> a, const std::set<int>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

struct KeyPushCase {
  const char* name;
  unsigned char key;
  void (*push)(FurMesh&);
  Vec3 force;
  std::set<int> positions;  // of a mesh with at least 48 vertices
};

inline void PrintTo(const KeyPushCase& c, std::ostream* os) { *os << c.name; }

inline const KeyPushCase kKeyPushCases[] = {
    {"k", 'k', pushVerticesK, {-3, 1, 0}, joined(inclusiveRange(9, 11), inclusiveRange(24, 35))},
    {"l", 'l', pushVerticesL, {5, 0, 0}, joined(inclusiveRange(17, 23), inclusiveRange(36, 47))},
};

// The positions of c below vertexCount: a smaller mesh skips the rest.
inline std::set<int> positionsBelow(const KeyPushCase& c, int vertexCount) {
  return {c.positions.begin(), c.positions.lower_bound(vertexCount)};
}
