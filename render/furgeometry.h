// The vertex data the fur passes send: one interleaved array per frame for the
// skin (every face) and one for the shells (furred faces, the hair direction
// packed into position w and texture r, q), streamed into one GL buffer and
// drawn once for the skin and once per shell. The arrays keep their capacity
// from frame to frame, so a steady frame allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/glname.h"

struct FurMesh;

struct FurVertexRecord {
  float position[4];
  float texCoord[4];
  float normal[3];
  float colour[4];
};

struct FurGeometry {
  std::vector<FurVertexRecord> skin;
  std::vector<FurVertexRecord> shell;
  GlBuffer buffer;              // GL buffer holding skin then shell records
  uint64_t bufferCapacity = 0;  // bytes allocated in buffer
  bool uploaded = false;        // this frame's records are in the buffer
};

// Fills the skin and shell records from the mesh's current state (pure).
void fillFurGeometry(FurGeometry& geometry, const FurMesh& mesh);

// Streams both record arrays into the buffer (GL).
void uploadFurGeometry(FurGeometry& geometry);

// Draws count records from first (an index into skin, or into shell when
// shells is true) as triangles.
void drawFurRecords(const FurGeometry& geometry, bool shells, size_t first, size_t count);
