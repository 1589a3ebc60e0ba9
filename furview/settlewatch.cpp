// The hair's settling, judged from one frame's directions to the next.
#include "furview/settlewatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "furmesh/furmesh.h"

// Only the shared prefix of the two lists is compared; observeHair calls this only when the sizes
// match. For example, a change of (2e-7, -5e-7, 0) gives 5e-7, which is below the 1e-6 bound.
float largestDirectionChange(const std::vector<Vec3>& before, const FurMesh& mesh) {
  float largest = 0.0f;
  for (size_t i = 0; i < before.size() && i < mesh.vertices.size(); ++i) {
    const Vec3 d = mesh.vertices[i].hairDir - before[i];
    // A non-finite difference returns at once. Infinity is never below the bound, so the run of
    // still frames restarts.
    if (!isFinite(d)) return INFINITY;
    largest = std::max({largest, std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
  }
  return largest;
}

bool observeHair(SettleWatch& watch, const FurMesh& mesh) {
  watch.framesSeen += 1;
  // The first frame (with an empty list) or a new mesh has nothing to compare with. The run
  // restarts, and the infinite lastChange makes the progress text say "not measured yet".
  if (watch.lastDirections.size() != mesh.vertices.size()) {
    watch.stillFrames = 0;
    watch.lastChange = INFINITY;
  } else {
    const float change = largestDirectionChange(watch.lastDirections, mesh);
    watch.lastChange = change;
    // A direction that is not a number never settles.
    watch.stillFrames = change < kSettledDirectionChange ? watch.stillFrames + 1 : 0;
  }
  // Remembered after the comparison, so that the next frame is measured against this one.
  rememberHairDirections(watch, mesh);
  // True from the twelfth still frame in a row onward, until a movement resets the count.
  return watch.stillFrames >= kSettledFrameRun;
}

void rememberHairDirections(SettleWatch& watch, const FurMesh& mesh) {
  watch.lastDirections.resize(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) watch.lastDirections[i] = mesh.vertices[i].hairDir;
}

SettleVerdict settleVerdict(const SettleWatch& watch, double secondsWaited) {
  // Settling is checked before the time limit, so a run that settles exactly at the limit still
  // counts as settled.
  if (watch.stillFrames >= kSettledFrameRun) return SettleVerdict::settled;
  return secondsWaited >= kMaxSettleSeconds ? SettleVerdict::gaveUp : SettleVerdict::waiting;
}

bool stillPictureReady(const StillPictureState& state) {
  return state.hairAtRest && !state.regrowing && !state.surfacePending && !state.faceListsPending &&
         state.steadyFrames >= kSteadyFramesBeforePicture;
}

namespace {

std::string movementText(const SettleWatch& watch) {
  char text[96];
  // Before two comparable frames lastChange is infinite, which is shown as words rather than
  // printed as a number.
  if (!std::isfinite(watch.lastChange)) return "not measured yet";
  std::snprintf(text, sizeof text, "%.1e per frame", static_cast<double>(watch.lastChange));
  return text;
}

}  // namespace

std::string settleProgressLine(const SettleWatch& watch, double secondsWaited) {
  char text[192];
  std::snprintf(text, sizeof text, "furview: waiting for the hair to settle: %d frames, hair moves %s (settled below %.0e), %.0f s of "
                "at most %.0f s\n",
                watch.framesSeen, movementText(watch).c_str(), static_cast<double>(kSettledDirectionChange),
                secondsWaited, kMaxSettleSeconds);
  return text;
}

std::string settleGaveUpLine(const SettleWatch& watch, double secondsWaited) {
  char text[192];
  std::snprintf(text, sizeof text,
                "furview: warning: the hair has not settled after %.0f s (%d frames, moves %s): taking the picture now\n",
                secondsWaited, watch.framesSeen, movementText(watch).c_str());
  return text;
}

bool settleProgressDue(double now, double lastShown) {
  // A negative lastShown counts from 0, so the first line comes only after a whole second. For
  // example, with lastShown -1, now 0.6 gives false and now 1.2 gives true; the next line is then
  // due at 2.2.
  const double from = lastShown < 0.0 ? 0.0 : lastShown;
  return now - from >= kSettleProgressEverySeconds;
}
