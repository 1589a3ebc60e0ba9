// The vertex data the fur passes send: one interleaved array per frame for the
// skin (every face) and one for the shells (furred faces, the hair direction
// packed into position w and texture r, q), streamed into one GL buffer and
// drawn once for the skin and once per shell. The arrays keep their capacity
// from frame to frame, so a steady frame allocates nothing.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "render/glname.h"

struct FurMesh;
struct ShellSet;

struct FurVertexRecord {
  float position[4];
  float texCoord[4];
  float normal[3];
  float colour[4];
};

// A stretch of skin records that shows one of the mesh's pictures (picture
// -1: the skin as every model draws it).
struct SkinRun {
  int32_t picture = -1;
  uint32_t first = 0;  // records
  uint32_t count = 0;
};

struct FurGeometry {
  std::vector<FurVertexRecord> skin;
  // The skin in runs of one picture each; empty when the mesh has no
  // pictures (the skin is one draw then).
  std::vector<SkinRun> skinRuns;
  std::vector<FurVertexRecord> shell;
  GlBuffer buffer;              // GL buffer holding skin then shell records
  uint64_t bufferCapacity = 0;  // bytes allocated in buffer
  bool uploaded = false;        // this frame's records are in the buffer
};

// Which shell faces each shell draws: the furred faces whose texture
// footprint can show a strand on that shell (a face that cannot leaves no
// trace in colour or depth there). The lists are built off the frame thread
// once per shell set (start-up does not wait for them); until they are
// uploaded every shell draws every shell face, which gives the same picture.
struct ShellFaceLists;
struct ShellFaceIndexData {
  std::vector<uint32_t> furredFaces;  // shell surface face of each shell face, in drawing order
  std::vector<uint32_t> faces;        // per shell, the shell faces it draws (positions in furredFaces)
  std::vector<uint32_t> first;        // per shell: its first entry of faces (shell 0 stays empty)
  std::vector<uint32_t> count;        // per shell: how many
  std::vector<uint32_t> elements;     // 3 record indices per entry of faces; emptied once uploaded
  // Consecutive furred faces are tested against the skin together, in
  // clusters of clusterFaces; per shell, clusterCount + 1 marks: the entries
  // of its list (from its first) before each cluster's first face.
  uint32_t clusterFaces = 0;
  uint32_t clusterCount = 0;
  std::vector<uint32_t> clusterEntries;
  double buildSeconds = 0.0;          // footprints, lists and element indices
};

struct ShellFaceIndex {
  ShellFaceIndexData data;
  std::future<ShellFaceIndexData> pending;  // the build under way; waited for when the index goes
  std::shared_ptr<std::atomic<bool>> stop;  // raised when a new index replaces this one
  GlBuffer elements;                        // data.elements on the GL side
  bool uploaded = false;
  double uploadSeconds = 0.0;
};

// Whether the index describes these shell records and this shell; when not
// (not built yet, or the mesh changed after it was built) the shell draws
// every shell face.
bool shellIndexCovers(const ShellFaceIndex& index, const FurGeometry& geometry, int shell);

// Fills the skin and shell records from the mesh's current state (pure).
void fillFurGeometry(FurGeometry& geometry, const FurMesh& mesh);

// Streams both record arrays into the buffer (GL).
void uploadFurGeometry(FurGeometry& geometry);

// Builds the lists from the set's strand volume and the mesh's furred faces
// (their texture coordinates, in drawing order); no GL.
ShellFaceIndexData buildShellFaceIndexData(const FurMesh& mesh, const ShellSet& set);

// Starts building the index on a thread of its own (anything before is
// dropped: its build is told to stop and waited for). The set must stay unchanged and
// alive while the build runs: it is waited for when the index is replaced
// or destroyed.
void startShellFaceIndex(ShellFaceIndex& index, const FurMesh& mesh, const ShellSet& set);

// Drops the index: a build under way is told to stop and waited for.
void dropShellFaceIndex(ShellFaceIndex& index);

// Uploads the built lists into the element buffer once they are there (GL);
// with wait, waits for the build first. True when the index is uploaded.
bool finishShellFaceIndex(ShellFaceIndex& index, bool wait);

// Draws the shell records the index keeps for the shell.
void drawShellFaceRange(const FurGeometry& geometry, const ShellFaceIndex& index, int shell);

// Draws count records from first (an index into skin, or into shell when
// shells is true) as triangles.
void drawFurRecords(const FurGeometry& geometry, bool shells, size_t first, size_t count);
