// When the hair has settled: the largest change of any hair direction from
// one frame to the next stays below a small epsilon for a run of frames.
// furview's --screenshot waits for it where the hair is stepped; on a still
// model it lays the hair at its rest instead and waits only for what the
// picture shows to be there. Pure.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/vec3.h"

struct FurMesh;

// Per-component change of a unit direction per frame that counts as still.
// At rest the hair step's rounding still moves a direction by about 1e-7
// per frame: the bound must stay above that noise to be reached at all.
inline constexpr float kSettledDirectionChange = 1e-6f;
// Frames in a row the hair must stay still: a swing passes its turning
// point in one frame, so one still frame proves nothing.
inline constexpr int32_t kSettledFrameRun = 12;
// The longest wait for it, in seconds of the screenshot run: a slow model
// may draw a few frames a second, so a frame count would mean minutes there
// and moments on a small one. The screenshot is taken then anyway.
inline constexpr double kMaxSettleSeconds = 60.0;
// How often a waiting screenshot run says how far it has come.
inline constexpr double kSettleProgressEverySeconds = 1.0;

struct SettleWatch {
  std::vector<Vec3> lastDirections;
  int32_t stillFrames = 0;
  int32_t framesSeen = 0;
  float lastChange = INFINITY;  // the largest change in the last frame; infinite before two frames
};

enum class SettleVerdict { waiting, settled, gaveUp };

// Frames in a row in which nothing the picture shows changed before a still
// model's screenshot is taken: a change (the panel placed anew, a regrowth
// taken) shows in its own frame, and the panel's layout may settle a frame
// later.
inline constexpr int32_t kSteadyFramesBeforePicture = 2;

// What a still model's screenshot waits for once its hair lies at rest.
struct StillPictureState {
  bool hairAtRest = false;         // laid at its rest (or the hair does not move)
  bool regrowing = false;          // a regrowth runs on the worker
  bool surfacePending = false;     // the shells' first surface is still to be chosen
  bool faceListsPending = false;   // the shell face lists are still being built
  int32_t steadyFrames = 0;        // frames in a row without a change, this one included
};

// Whether the picture of a still model may be taken after this frame: the
// hair at rest and the fur fully there.
bool stillPictureReady(const StillPictureState& state);

// Where the wait stands after secondsWaited.
SettleVerdict settleVerdict(const SettleWatch& watch, double secondsWaited);

// The waiting run's progress line (with its newline): frames drawn, how far
// the hair still moves per frame against the bound, time waited and the limit.
std::string settleProgressLine(const SettleWatch& watch, double secondsWaited);

// The warning when the wait gives up (with its newline).
std::string settleGaveUpLine(const SettleWatch& watch, double secondsWaited);

// Whether a progress line is due at now (seconds into the wait) when the
// last one was shown at lastShown (negative: none yet); the first one after
// a whole period, so that short waits stay quiet.
bool settleProgressDue(double now, double lastShown);

// Looks at the hair directions after a frame; true once they have stayed
// still for kSettledFrameRun frames. A change in the vertex count (a new
// mesh) starts the count again.
bool observeHair(SettleWatch& watch, const FurMesh& mesh);

// Takes the current directions as the last frame's without counting a
// frame: a change made on purpose (the hair laid at its rest) is no swing.
void rememberHairDirections(SettleWatch& watch, const FurMesh& mesh);

// The largest per-component change between two direction lists of one size.
float largestDirectionChange(const std::vector<Vec3>& before, const FurMesh& mesh);
