// Which shell faces the skin hides on this frame. The furred faces are taken
// in clusters of consecutive faces; a cluster's box holds every position its
// shells can reach. After the skin pass each box is drawn (no colour, no
// depth written) against the skin's depth: a box no fragment of which passes
// the depth test hides shells that could not pass it either, since the depth
// buffer only comes nearer while the shells are drawn. The shell pass then
// sends, of each shell's face list, the runs of clusters that may show. The
// marks are read only once a fence says the boxes are drawn; until then an
// older test serves where it provably still holds, or every face is drawn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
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
// times its hair direction's length (at least 1) from its root, along it
// or along the normal (the bent blade of a groomed length). A small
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

// Each box grown by `by` on every side along its own axes.
void growClusterBoxes(std::span<const ClusterBox> boxes, float by, std::vector<ClusterBox>& grown);

// Whether every corner of inner lies inside outer, with room to spare for
// rounding: then whatever inner holds, outer holds too.
bool boxInsideBox(const ClusterBox& inner, const ClusterBox& outer);

// An older answer made fit for this frame's boxes: a cluster stays hidden
// only where it was hidden then and its box now lies inside the box tested
// then; every other cluster may show.
void keptShellAnswer(std::span<const uint32_t> testedVisible, std::span<const ClusterBox> testedBoxes,
                     std::span<const ClusterBox> boxes, std::vector<uint32_t>& visible);

// What the depth a test ran against follows from, besides the skin itself:
// the same view and the same skin draw the same depth. This holds as long
// as what the frame draws before the skin follows from them too (the
// ground from the matrices, the debug normals from the mesh while they stay
// on or off; one fur object per scene).
struct ShellTestView {
  float modelViewProj[16] = {};
  int32_t viewport[4] = {};
  float depthRange[2] = {};
  int32_t depthFunc = 0;
  int32_t framebuffer = 0;
  uint32_t clusterFaces = 0;
  uint32_t clusterCount = 0;
};
// Bit for bit.
bool sameTestView(const ShellTestView& a, const ShellTestView& b);

// The skin's positions (all its depth depends on: the skin pass has no
// alpha test), kept and compared bit for bit.
void keepSkinPositions(std::span<const FurVertexRecord> skin, std::vector<float>& kept);
bool sameSkinPositions(std::span<const FurVertexRecord> skin, std::span<const float> kept);

// A fence with one owner, deleted when its owner goes; it moves with its
// owner.
class GlFence {
 public:
  GlFence() = default;
  GlFence(const GlFence&) = delete;
  GlFence& operator=(const GlFence&) = delete;
  GlFence(GlFence&& other) noexcept : sync_(std::exchange(other.sync_, nullptr)) {}
  GlFence& operator=(GlFence&& other) noexcept {
    if (this != &other) {
      reset();
      sync_ = std::exchange(other.sync_, nullptr);
    }
    return *this;
  }
  ~GlFence() { reset(); }
  GLsync get() const { return sync_; }
  explicit operator bool() const { return sync_ != nullptr; }
  void reset(GLsync sync = nullptr) {
    if (sync_ != nullptr) glDeleteSync(sync_);
    sync_ = sync;
  }

 private:
  GLsync sync_ = nullptr;
};

// One test in flight or done: its boxes as drawn, the marks the GL writes
// (read through a lasting mapping once the fence has signalled) and what
// the test stood on.
struct ShellTestSlot {
  GlBuffer seen;                     // one word per cluster, written by the program
  uint32_t* seenWords = nullptr;     // seen, mapped for as long as it lives
  GlBuffer corners;                  // 8 corners per box
  size_t capacity = 0;               // boxes the two buffers hold
  GlFence drawn;                     // signalled once the boxes are drawn
  bool issued = false;               // holds a test
  bool read = false;                 // its answer is in visible
  uint64_t order = 0;                // when it was issued
  ShellTestView view;
  std::vector<float> skinPositions;  // the skin it was tested against
  std::vector<ClusterBox> boxes;     // as drawn: this frame's grown by kKeptAnswerGrowth
  std::vector<uint32_t> visible;     // once read: per cluster, a mark or a box not judged
};

// Tests in flight at once: a GPU a frame or two behind still finds a slot.
inline constexpr size_t kShellTestSlots = 3;

// The tested boxes are grown by this share of the reach so that an answer
// still serves a later frame whose hair moved a little.
inline constexpr float kKeptAnswerGrowth = 0.1f;

// The GL side of the test and its per-frame answer, one per fur object. The
// answer is never waited for: the shells take this frame's test once its
// fence has signalled, an older one where it provably still holds, or else
// draw every listed face.
struct ShellVisibility {
  GlProgram program;              // draws the boxes, marking each one with a passing fragment
  bool unavailable = false;       // the program could not be made: every cluster shows
  bool barrierFinishes = false;   // the GL carries out a memory barrier as a glFinish (llvmpipe)
  GlBuffer boxElements;           // 36 indices per box
  size_t elementBoxes = 0;        // boxes boxElements holds
  std::array<ShellTestSlot, kShellTestSlots> slots;
  uint64_t issuedTests = 0;
  int pendingSlot = -1;           // this frame's test, not taken yet
  bool valid = false;             // visible holds an answer for this frame
  bool thisFrame = false;         // and this frame's own test is part of it
  uint32_t restFrames = 0;        // frames left without the test (it hid too little to pay)
  uint64_t hiddenPairs = 0;       // (face, shell) pairs of the lists the last test read hid
  std::vector<uint32_t> visible;  // per cluster: may show on this frame
  std::vector<ClusterBox> boxes;  // this frame's, as the shells reach; kept from frame to frame
  std::vector<ShellRun> runs;
  std::vector<int32_t> runCounts;
  std::vector<const void*> runOffsets;
};

// When a test hides less than this share of the listed (face, shell) pairs,
// the next kRestFrames frames go without it (and draw every listed face):
// the boxes and the shells drawn whole before its answer arrives cost more
// than it saves.
inline constexpr double kWorthwhileHiddenShare = 0.2;
inline constexpr uint32_t kRestFrames = 30;

// (face, shell) pairs of the lists in clusters not visible.
uint64_t hiddenShellPairs(const ShellFaceIndexData& data, std::span<const uint32_t> visible);

// GL. Issues the test of this frame's boxes of the index's clusters against
// the depth drawn so far (call after the skin, before the shells) and takes
// the newest older answer that still holds; it waits for nothing. When
// anything is missing (no lists yet, no program, resting) there is no
// answer and every listed face is drawn. The GL state it touches is put
// back.
void testShellVisibility(ShellVisibility& visibility, const FurGeometry& geometry, const ShellFaceIndex& index,
                         float reach);

// GL. Before each shell: takes this frame's answer in place of the one held
// if its fence has signalled by now (never waits).
void takeReadyShellVisibility(ShellVisibility& visibility, const ShellFaceIndex& index);

// Drops the answer held and this frame's pending test (a new frame begins).
void forgetShellVisibilityAnswer(ShellVisibility& visibility);

// GL. Draws the runs of the shell's list as one multi-draw.
void drawShellFaceRuns(const FurGeometry& geometry, const ShellFaceIndex& index, ShellVisibility& visibility);
