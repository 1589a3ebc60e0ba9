// Growing the strand volume and cutting its shell images on a worker thread,
// so that the window keeps drawing while the fur is regrown. The job owns its
// thread and its data; the main thread polls its progress, takes the finished
// images and uploads them (the upload is GL and stays on the main thread).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "common/random.h"
#include "common/report.h"
#include "shells/shellset.h"

// What a finished growth hands over.
struct GrownShells {
  // The grown volume with its growth values; no texture names. Kept for
  // the fin image, which is cut from it.
  std::unique_ptr<ShellSet> volume;
  // One RGBA image per shell (shellCount of them), as fillLayerImage cuts it.
  std::vector<std::vector<uint8_t>> layerImages;
  // The sequence after the strands were drawn.
  RandomSource randomAfter;
};

enum class GrowthState {
  running,
  done,       // the result is ready
  failed,     // the growth values were refused (failure() says why); nothing grown
  cancelled,  // stopped by cancel() before it was done; nothing to take
};

// Share of the progress the strand growth takes; the image cuts take the rest.
inline constexpr float kGrowthShareOfProgress = 0.8f;

class ShellGrowthJob {
 public:
  // Told every progress step on the worker thread, after progress() holds it.
  using ProgressObserver = std::function<void(float progress)>;

  // Starts the worker. The strands are those growShellVolume grows for the
  // growth values from random as given: pass
  // a copy of the sequence as the mesh build left it, so that the strands are
  // those the programs grow for the same settings.
  ShellGrowthJob(const StrandGrowth& growth, const RandomSource& randomAfterMesh, ProgressObserver observer = {});
  // Cancels and waits for the worker.
  ~ShellGrowthJob();

  ShellGrowthJob(const ShellGrowthJob&) = delete;
  ShellGrowthJob& operator=(const ShellGrowthJob&) = delete;

  // 0 to 1, never falling; exactly 1 once done.
  float progress() const { return progress_.load(std::memory_order_acquire); }
  GrowthState state() const { return state_.load(std::memory_order_acquire); }
  bool settled() const { return state() != GrowthState::running; }

  // Asks the worker to stop at its next row or image (a newer change
  // supersedes this one). After it, takeResult gives nothing, even when the
  // worker had just finished.
  void cancel();
  // Blocks until the worker has finished, failed or stopped.
  void waitUntilSettled() const;

  // The result, once, when the state is done and the job was not cancelled;
  // otherwise nothing.
  std::optional<GrownShells> takeResult();
  // Why the preset was refused, when the state is failed.
  std::optional<Failure> failure() const;

 private:
  void run(std::stop_token stop);
  void report(float progress);
  void settle(GrowthState state);

  StrandGrowth growth_;
  RandomSource random_;
  ProgressObserver observer_;
  std::atomic<float> progress_{0.0f};
  std::atomic<GrowthState> state_{GrowthState::running};
  std::atomic<bool> cancelled_{false};
  // Written by the worker before it settles, read after.
  std::optional<GrownShells> result_;
  std::optional<Failure> failure_;
  // Last: started once everything above exists, and joined before it goes.
  std::jthread worker_;
};
