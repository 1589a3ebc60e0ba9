// Which shell faces the skin hides on this frame. The furred faces are taken
// in clusters of consecutive faces; a cluster's box holds every position its
// shells can reach. After the skin pass each box is drawn (no colour, no
// depth written) against the skin's depth: a box no fragment of which passes
// the depth test hides shells that could not pass it either, since the depth
// buffer only comes nearer while the shells are drawn. The shell pass then
// sends, of each shell's face list, the runs of clusters that may show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "render/furgeometry.h"
#include "render/glname.h"

// Consecutive furred faces sharing one box: small enough to follow the
// outline, large enough that the boxes cost little beside the shells.
inline constexpr uint32_t kShellClusterFaces = 32;

// A box in the mesh's space, as its 8 corners: corner bit 0, 1, 2 set is
// the high end along the box's first, second, third axis.
struct ClusterBox {
  float corners[8][3] = {};
};
static_assert(sizeof(ClusterBox) == 24 * sizeof(float), "boxes are uploaded as they are, 8 corners of 3 floats");

// The boxes of this frame's shell records (3 per furred face, in drawing
// order), clusterFaces faces a box. reach is the highest shell number times
// the shell spacing: the shell vertex programs move a corner at most reach
// times its hair direction's length (at least 1) from its root. A small
// margin covers the rounding of the transforms.
void shellClusterBoxes(std::span<const FurVertexRecord> shellRecords, uint32_t clusterFaces, float reach,
                       std::vector<ClusterBox>& boxes);

// Whether every corner of the box lies beyond the near plane of the
// column-major model-view-projection matrix (there a drawn box covers every
// pixel its contents can cover).
bool boxBeyondNearPlane(const float modelViewProj[16], const ClusterBox& box);

// A range of entries of ShellFaceIndexData::faces.
struct ShellRun {
  uint32_t first = 0;
  uint32_t count = 0;
};

// The entries of the shell's list whose cluster may show (visible[c] != 0),
// as maximal runs in list order.
void visibleShellRuns(const ShellFaceIndexData& data, int shell, std::span<const uint32_t> visible,
                      std::vector<ShellRun>& runs);

// The GL side of the test and its per-frame answer, one per fur object.
struct ShellVisibility {
  GlProgram program;              // draws the boxes, marking each one with a passing fragment
  bool unavailable = false;       // the program could not be made: every cluster shows
  GlBuffer seen;                  // one word per cluster, written by the program
  GlBuffer corners;               // 8 corners per box, this frame's
  GlBuffer boxElements;           // 36 indices per box
  size_t boxCapacity = 0;         // boxes the three buffers hold
  bool valid = false;             // visible holds this frame's answer
  uint32_t restFrames = 0;        // frames left without the test (it hid too little to pay)
  uint64_t hiddenPairs = 0;       // (face, shell) pairs of the lists the last test hid
  std::vector<uint32_t> visible;  // per cluster: may show on this frame
  std::vector<ClusterBox> boxes;  // this frame's, uploaded as they are; kept from frame to frame
  std::vector<ShellRun> runs;
  std::vector<int32_t> runCounts;
  std::vector<const void*> runOffsets;
};

// The test waits for the skin to be drawn before the shells can be sent;
// when it hides less than this share of the listed (face, shell) pairs, the
// next kRestFrames frames go without it (and draw every listed face).
inline constexpr double kWorthwhileHiddenShare = 0.2;
inline constexpr uint32_t kRestFrames = 30;

// (face, shell) pairs of the lists in clusters not visible.
uint64_t hiddenShellPairs(const ShellFaceIndexData& data, std::span<const uint32_t> visible);

// GL. Tests this frame's boxes of the index's clusters against the depth
// drawn so far (call after the skin, before the shells) and leaves the
// answer in visibility; when anything is missing (no lists yet, no program)
// valid stays false and every listed face is drawn. The GL state it touches
// is put back.
void testShellVisibility(ShellVisibility& visibility, const FurGeometry& geometry, const ShellFaceIndex& index,
                         float reach);

// GL. Draws the runs of the shell's list as one multi-draw.
void drawShellFaceRuns(const FurGeometry& geometry, const ShellFaceIndex& index, ShellVisibility& visibility);
