// What a furview window captures: the screenshot to take, the video the
// command line records (with its scripted moves), and the one the panel's
// Record button runs. The window's back buffer is read here (GL); what is
// due when is decided by the plans (recordplan.h, moves.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "furview/capture/moves.h"
#include "furview/capture/recordplan.h"
#include "furview/loop/drawnrate.h"
#include "furview/settlewatch.h"

struct ScreenshotPlan {
  std::string path;
  std::optional<int32_t> frames;  // empty: once the hair has settled
  SettleWatch settle;
  bool taken = false;
  bool written = false;
  std::string problem;   // why it could not be written (the system's error text)
  uint64_t frame = 0;    // the frame it was taken in, counted from 1
  bool settled = false;  // the hair had settled then
  // A still model's hair is laid at its rest instead of stepped until it
  // settles: the picture was taken so, and the frames in a row in which
  // nothing it shows changed.
  bool laidAtRest = false;
  int32_t steadyFrames = 0;
  // The wait for the settled hair: when it started, when it last said how
  // far it has come (seconds into it; negative: not yet).
  std::optional<std::chrono::steady_clock::time_point> waitStart;
  double lastProgress = -1.0;
};

struct Capture {
  std::optional<ScreenshotPlan> screenshot;
  // The video being recorded, one frame per drawn frame; the loop ends when
  // it holds every frame.
  std::optional<RecordPlan> record;
  // The recording started with the panel's Record button, and the line the
  // panel shows for the last one.
  std::optional<RecordPlan> panelRecord;
  std::string recordMessage;
  // Drags and keys at set frames of the recording, and the next one due.
  std::optional<MovesScript> moves;
  size_t nextMove = 0;
};

// Whether the screenshot is still to be taken.
bool screenshotPending(const Capture& capture);

// Whether the command line's recording still takes frames.
bool recordingPending(const Capture& capture);

// The recording taking this frame (the command line's or the panel's), or null.
RecordPlan* capturingPlan(Capture& capture);
const RecordPlan* capturingPlan(const Capture& capture);

// The frame rate as the frame starting now shows it: the recording's own
// while one runs (its frames are the video's), else drawn (the frames drawn
// live, at rest as the last frame left the scene).
FrameRateShown capturedFrameRate(const Capture& capture, FrameRateShown drawn);

// The panel's Record and Stop: a recording of the width x height window at
// kDefaultRecordFps into path, until Stop (or kMaxRecordSeconds); the
// outcome goes to recordMessage.
void togglePanelRecording(Capture& capture, const std::string& path, int width, int height);

// The frame as drawn, panel included, into the recording taking it. True
// when the command line's recording has ended with it (its last frame or a
// failure to write): the loop ends. The panel's stops at its limit or a
// failure to write.
bool recordFrame(Capture& capture, RecordPlan& plan);

// After the frame is drawn, panel included, on a width x height window
// that has drawn framesDrawn frames before it: the frame into the recording
// taking it, else the screenshot when screenshotDue says so (asked only
// then). finished: the loop ends (the recording is complete, or the
// screenshot taken or failed), with exitStatus for a screenshot.
struct CaptureOutcome {
  bool finished = false;
  std::optional<int> exitStatus;
};
CaptureOutcome runCapture(Capture& capture, int width, int height, uint64_t framesDrawn,
                          const std::function<bool()>& screenshotDue);

// The back buffer's bottom-left width x height pixels, RGBA rows bottom up.
void readBackBuffer(int width, int height, std::vector<uint8_t>& rows);

// Reads the width x height window's back buffer into a PNG file; returns
// why it could not be written, or nothing.
std::optional<std::string> writeWindowPicture(const std::string& path, int width, int height);
