// A recording run of furview: the video file being written, how many
// frames it holds at the end, the turntable's turn per frame, the progress
// shown on the terminal, and how the run ends (every frame, ESC, the
// window's close or SIGINT). No GL and no GLUT: the frame hands it the
// window's rows.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "record/videofile.h"

struct RecordPlan {
  std::unique_ptr<VideoFile> file;
  std::string path;
  int width = 0, height = 0;  // the frames read from the window
  int32_t fps = 30;
  int64_t totalFrames = 0;
  float turnPerFrame = 0.0f;  // radians added to the drag's turn about Y each frame
  std::string error;          // why writing failed, or ""
  std::vector<uint8_t> rows;  // the frame read back, kept for the next one
  // The progress lines: when the first frame was written, and when the
  // last line was shown (seconds after it; negative: not yet).
  std::chrono::steady_clock::time_point start;
  double lastProgress = 0.0;
};

// The drag's turn about Y per frame (radians, as DragState holds it) for a
// turntable of degreesPerSecond in a recording of fps frames a second.
float turntableTurnPerFrame(double degreesPerSecond, int32_t fps);

// Opens the file for width x height frames; on failure the plan's error
// says why ("PATH: why") and it holds no file.
RecordPlan openRecordPlan(const std::string& path, int width, int height, int32_t fps, int64_t totalFrames,
                          double turntableDegreesPerSecond);

// Whether the plan still takes frames.
bool recordingOpen(const RecordPlan& plan);

// Adds one frame of GL's rows (bottom up, RGBA); true once every frame is
// in (or writing failed: the plan's error says why).
bool addRecordFrame(RecordPlan& plan, std::span<const uint8_t> glRows);

// "furview: recording N of M frames, about S s left" with its newline,
// from the seconds the first done frames took.
std::string recordProgressLine(int64_t done, int64_t total, double seconds);

// The progress line due now (about once a second), or "".
std::string dueRecordProgress(RecordPlan& plan);

// How the run ended and what it prints.
struct RecordEnd {
  int exitStatus = 0;
  std::string out;  // for standard output: the frames and the file's path
  std::string err;  // for standard error: a stop before the end or a failure
  std::string problem;  // the failure in a line of its own (no program name), or ""
};

// Finishes the file with the frames so far (a run stopped early leaves a
// playable file of them); interrupted: ended by SIGINT (status 130).
RecordEnd endRecording(RecordPlan& plan, bool interrupted);

// SIGINT during a recording: the handler only sets a flag, which the loop
// reads to end the run and finish the file.
void watchForInterrupt();
bool interruptRequested();
