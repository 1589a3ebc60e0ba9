// The regrowth worker: strand growth with a watcher that reports progress and
// stops on request, then one image per shell; the result is published only
// once it is complete.
#include "furview/shellgrowthjob.h"

#include "shells/growth.h"
#include "shells/layerimage.h"

ShellGrowthJob::ShellGrowthJob(const StrandGrowth& growth, const RandomSource& randomAfterMesh,
                               ProgressObserver observer)
    : growth_(growth), random_(randomAfterMesh), observer_(std::move(observer)) {
  // The worker starts only after every member above has been made; it gets the jthread's stop
  // token.
  worker_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

ShellGrowthJob::~ShellGrowthJob() {
  // Stopping first makes the join wait only until the worker's next stop check, not for a full
  // growth.
  cancel();
  if (worker_.joinable()) worker_.join();
}

void ShellGrowthJob::cancel() {
  // This flag keeps takeResult empty even if the worker settled as done just before the stop
  // request.
  cancelled_.store(true, std::memory_order_release);
  worker_.request_stop();
}

void ShellGrowthJob::waitUntilSettled() const {
  GrowthState s = state_.load(std::memory_order_acquire);
  // The atomic wait returns once the state differs from s, and the loop re-reads it in case a
  // wake-up left the state unchanged.
  while (s == GrowthState::running) {
    state_.wait(s, std::memory_order_acquire);
    s = state_.load(std::memory_order_acquire);
  }
}

std::optional<GrownShells> ShellGrowthJob::takeResult() {
  // This acquire load pairs with settle's release store, so result_ written before settling is
  // visible here.
  if (state() != GrowthState::done || cancelled_.load(std::memory_order_acquire)) return std::nullopt;
  std::optional<GrownShells> taken = std::move(result_);
  // The result is emptied, so a second call returns nothing.
  result_.reset();
  return taken;
}

std::optional<Failure> ShellGrowthJob::failure() const {
  if (state() != GrowthState::failed) return std::nullopt;
  return failure_;
}

void ShellGrowthJob::report(float progress) {
  progress_.store(progress, std::memory_order_release);
  if (observer_) observer_(progress);
}

void ShellGrowthJob::settle(GrowthState state) {
  // notify_all wakes any thread blocked in waitUntilSettled.
  state_.store(state, std::memory_order_release);
  state_.notify_all();
}

void ShellGrowthJob::run(std::stop_token stop) {
  auto set = std::make_unique<ShellSet>();
  set->growth = growth_;
  GrownShells grown;
  grown.randomAfter = random_;
  // The watcher scales the growth's share into 0 to 0.8, and returns false once a stop has been
  // requested.
  const auto watcher = [&](float share) {
    report(share * kGrowthShareOfProgress);
    return !stop.stop_requested();
  };
  if (auto failure = growShellVolume(*set, grown.randomAfter, growth_.withUndercoat, watcher)) {
    failure_ = std::move(failure);
    settle(GrowthState::failed);
    return;
  }
  const int count = set->growth.shellCount;
  grown.layerImages.resize(static_cast<size_t>(count));
  for (int layer = 0; layer < count; ++layer) {
    if (stop.stop_requested()) break;
    fillLayerImage(*set, layer, grown.layerImages[static_cast<size_t>(layer)]);
    const float imagesDone = static_cast<float>(layer + 1) / static_cast<float>(count);
    // The final image reports exactly 1 rather than a float sum that could fall short. For
    // example, with 4 shells the first three report 0.85, 0.9 and 0.95.
    report(layer + 1 == count ? 1.0f
                              : kGrowthShareOfProgress + (1.0f - kGrowthShareOfProgress) * imagesDone);
  }
  // A stop during the images or the growth ends as cancelled, without publishing the partial
  // images.
  if (stop.stop_requested()) {
    settle(GrowthState::cancelled);
    return;
  }
  grown.volume = std::move(set);
  // The result is stored before settling, so the release in settle publishes it together with the
  // done state.
  result_ = std::move(grown);
  settle(GrowthState::done);
}
