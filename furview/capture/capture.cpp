// The window's pictures and videos: the back buffer read into a PNG file or
// a recording's next frame, and the panel's recording started and stopped.
#include "furview/capture/capture.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>

#include "furview/commandline.h"
#include "image/pngfile.h"

namespace {

// Takes the frame count from the plan's file before endRecording is called, then drops the plan so
// that the next togglePanelRecording call opens a fresh recording instead of stopping again.
void stopPanelRecording(Capture& capture) {
  RecordPlan& plan = *capture.panelRecord;
  const int64_t frames = plan.file != nullptr ? plan.file->framesWritten() : 0;
  const RecordEnd end = endRecording(plan, false);
  if (end.exitStatus == 0) {
    capture.recordMessage = "Recorded " + std::to_string(frames) + " frames to " + plan.path;
  } else {
    capture.recordMessage = "Not recorded: " + end.problem;
  }
  capture.panelRecord.reset();
}

}  // namespace

bool screenshotPending(const Capture& capture) { return capture.screenshot && !capture.screenshot->taken; }

bool recordingPending(const Capture& capture) { return capture.record && recordingOpen(*capture.record); }

// The command line's recording comes first; the panel's plan is returned only while it is open, so
// a plan that is kept but no longer open takes no frames.
RecordPlan* capturingPlan(Capture& capture) {
  if (recordingPending(capture)) return &*capture.record;
  if (capture.panelRecord && recordingOpen(*capture.panelRecord)) return &*capture.panelRecord;
  return nullptr;
}

// Reuses the non-const lookup; the pointer returned points into capture itself.
const RecordPlan* capturingPlan(const Capture& capture) { return capturingPlan(const_cast<Capture&>(capture)); }

FrameRateShown capturedFrameRate(const Capture& capture, FrameRateShown drawn) {
  // A recording's frames are the video's: its rate is the clip's, whatever
  // the machine took to draw them.
  if (const RecordPlan* plan = capturingPlan(capture)) return FrameRateShown{static_cast<double>(plan->fps), false};
  return drawn;
}

// A panel recording that is running is stopped; otherwise a new one is opened with a frame limit
// of kMaxRecordSeconds times kDefaultRecordFps, rounded.
void togglePanelRecording(Capture& capture, const std::string& path, int width, int height) {
  if (capture.panelRecord) {
    stopPanelRecording(capture);
    return;
  }
  const int64_t limit = std::llround(kMaxRecordSeconds * kDefaultRecordFps);
  RecordPlan plan = openRecordPlan(path, width, height, kDefaultRecordFps, limit, 0.0);
  if (!plan.error.empty()) {
    capture.recordMessage = "Not recorded: " + plan.error;
    return;
  }
  // A failed open leaves panelRecord empty and only sets the message.
  capture.recordMessage.clear();
  capture.panelRecord = std::move(plan);
}

// The plan's own rows buffer is reused for every frame, and the plan's address tells the command
// line's recording apart from the panel's.
bool recordFrame(Capture& capture, RecordPlan& plan) {
  readBackBuffer(plan.width, plan.height, plan.rows);
  const bool ended = addRecordFrame(plan, plan.rows);
  if (!capture.record || &plan != &*capture.record) {
    // The panel's recording stops at its limit or a failure to write.
    if (ended) stopPanelRecording(capture);
    return false;
  }
  // Only the command line's recording reports progress on stderr.
  const std::string progress = dueRecordProgress(plan);
  if (!progress.empty()) std::fputs(progress.c_str(), stderr);
  return ended;
}

CaptureOutcome runCapture(Capture& capture, int width, int height, uint64_t framesDrawn,
                          const std::function<bool()>& screenshotDue) {
  CaptureOutcome outcome;
  // While a recording takes frames, no screenshot is considered in that frame.
  if (RecordPlan* plan = capturingPlan(capture)) {
    outcome.finished = recordFrame(capture, *plan);
    return outcome;
  }
  // screenshotDue is asked only while the screenshot is still pending.
  if (!capture.screenshot || capture.screenshot->taken || !screenshotDue()) return outcome;
  ScreenshotPlan& plan = *capture.screenshot;
  // Marked as taken before writing, so a failed write is not tried again in a later frame.
  plan.taken = true;
  plan.frame = framesDrawn + 1;
  const std::optional<std::string> problem = writeWindowPicture(plan.path, width, height);
  plan.written = !problem;
  plan.problem = problem.value_or("");
  outcome.finished = true;
  outcome.exitStatus = plan.written ? 0 : 1;
  return outcome;
}

void readBackBuffer(int width, int height, std::vector<uint8_t>& rows) {
  rows.resize(static_cast<size_t>(width) * height * 4);
  GLint oldAlignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &oldAlignment);
  // Alignment 1 packs rows tightly at width * 4 bytes, matching the buffer size above; the
  // caller's alignment is restored afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glPixelStorei(GL_PACK_ALIGNMENT, oldAlignment);
}

std::optional<std::string> writeWindowPicture(const std::string& path, int width, int height) {
  // A zero or negative size returns at once, without reading the back buffer.
  if (width <= 0 || height <= 0) return "the window has no pixels";
  std::vector<uint8_t> rows;
  readBackBuffer(width, height, rows);
  RgbaPicture picture = pictureFromGlRows(rows, width, height);
  // The window has no transparency: the picture is opaque whatever alpha
  // the blending left behind.
  for (size_t i = 3; i < picture.pixels.size(); i += 4) picture.pixels[i] = 255;
  return writePngFile(path, picture);
}
