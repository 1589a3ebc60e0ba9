// The recording run's bookkeeping: frames into the file, the progress
// lines, the end of the run and its messages, the SIGINT flag.
#include "furview/capture/recordplan.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>

namespace {

// Set by the SIGINT handler, read by the loop: a signal handler can reach
// nothing else.
volatile std::sig_atomic_t interruptFlag = 0;

// C linkage lets std::signal take it as a handler; it only stores to the flag, and the loop ends
// the run once interruptRequested sees it.
extern "C" void onInterrupt(int) { interruptFlag = 1; }

}  // namespace

float turntableTurnPerFrame(double degreesPerSecond, int32_t fps) {
  // Degrees a second over frames a second gives degrees a frame, then turned to radians: 90
  // degrees a second at 30 fps is 3 degrees, about 0.0524 radians, each frame.
  return static_cast<float>(degreesPerSecond / fps * std::numbers::pi / 180.0);
}

RecordPlan openRecordPlan(const std::string& path, int width, int height, int32_t fps, int64_t totalFrames,
                          double turntableDegreesPerSecond) {
  RecordPlan plan;
  plan.path = path;
  plan.width = width;
  plan.height = height;
  plan.fps = fps;
  plan.totalFrames = totalFrames;
  plan.turnPerFrame = turntableTurnPerFrame(turntableDegreesPerSecond, fps);
  plan.file = VideoFile::open(VideoFileSettings{path, width, height, fps}, plan.error);
  return plan;
}

bool recordingOpen(const RecordPlan& plan) {
  // False with no file, after any write error, or once the file holds totalFrames; addRecordFrame
  // then writes nothing and returns true.
  return plan.file != nullptr && plan.error.empty() && plan.file->framesWritten() < plan.totalFrames;
}

bool addRecordFrame(RecordPlan& plan, std::span<const uint8_t> glRows) {
  if (!recordingOpen(plan)) return true;
  // The clock starts at the first written frame, so the progress estimate leaves out the time
  // spent before recording began.
  if (plan.file->framesWritten() == 0) plan.start = std::chrono::steady_clock::now();
  // A failed write also ends the run (true); the plan's error is now set, so endRecording reports
  // it.
  if (!plan.file->addFrame(glRows, true, plan.error)) return true;
  return plan.file->framesWritten() >= plan.totalFrames;
}

std::string recordProgressLine(int64_t done, int64_t total, double seconds) {
  // Time per frame so far times the frames still to come: 60 of 150 done in 12 s gives 0.2 s x 90
  // = 18 s. With no frame done it gives 0 and does not divide by zero.
  const double left = done > 0 ? seconds / static_cast<double>(done) * static_cast<double>(total - done) : 0.0;
  char line[128];
  std::snprintf(line, sizeof line, "furview: recording %lld of %lld frames, about %.0f s left\n",
                static_cast<long long>(done), static_cast<long long>(total), std::ceil(left));
  return line;
}

std::string dueRecordProgress(RecordPlan& plan) {
  if (plan.file == nullptr || plan.file->framesWritten() == 0) return "";
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - plan.start).count();
  // lastProgress starts at 0, so the first line comes a second after the first frame, and later
  // lines about a second apart.
  if (seconds - plan.lastProgress < 1.0) return "";
  plan.lastProgress = seconds;
  return recordProgressLine(plan.file->framesWritten(), plan.totalFrames, seconds);
}

RecordEnd endRecording(RecordPlan& plan, bool interrupted) {
  RecordEnd end;
  if (!plan.error.empty() || plan.file == nullptr) {
    end.exitStatus = 1;
    end.problem = plan.error;
    end.err = "furview: " + end.problem + "\n";
    plan.file.reset();  // removes what was written
    return end;
  }
  const int64_t done = plan.file->framesWritten();
  // There is nothing to finish, so the file is dropped instead of being closed empty.
  if (done == 0) {
    end.exitStatus = 1;
    end.problem = plan.path + ": the run ended before the first frame; nothing was recorded";
    end.err = "furview: " + end.problem + "\n";
    plan.file.reset();
    return end;
  }
  std::string error;
  if (!plan.file->finish(error)) {
    end.exitStatus = 1;
    end.problem = error;
    end.err = "furview: " + end.problem + "\n";
    plan.file.reset();
    return end;
  }
  if (done < plan.totalFrames) {
    end.err = "furview: recording stopped after " + std::to_string(done) + " of " + std::to_string(plan.totalFrames) +
              " frames\n";
  }
  if (interrupted) end.exitStatus = 130;
  end.out = "recorded " + std::to_string(done) + " frames at " + std::to_string(plan.fps) + " frames/s\n" +
            std::filesystem::absolute(plan.path).string() + "\n";
  return end;
}

void watchForInterrupt() {
  // Cleared first so that an earlier SIGINT does not end this run at once.
  interruptFlag = 0;
  std::signal(SIGINT, onInterrupt);
}

bool interruptRequested() { return interruptFlag != 0; }
