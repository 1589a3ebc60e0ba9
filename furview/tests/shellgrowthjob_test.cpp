// The regrowth worker: the same strands and images as the synchronous growth,
// progress that only rises and ends at 1, cancellation at either stage with
// nothing handed over, a refused preset, and a destructor that waits for the
// worker.
#include "furview/shellgrowthjob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "settings/settings.h"
#include "shells/growth.h"
#include "shells/layerimage.h"

namespace {

// A generator after the given number of draws, as the mesh build leaves it.
RandomSource randomAfter(int draws) {
  RandomSource random;
  for (int i = 0; i < draws; ++i) nextRandom(random);
  return random;
}

// The growth and images done on the calling thread, as the programs do.
struct SyncGrowth {
  FurPreset preset;
  std::unique_ptr<ShellSet> set = std::make_unique<ShellSet>();
  std::vector<std::vector<uint8_t>> images;
  RandomSource random;

  SyncGrowth(const FurPreset& values, RandomSource start) : preset(values), random(start) {
    set->growth = preset.growth;
    EXPECT_FALSE(growShellVolume(*set, random, preset.growth.withUndercoat).has_value());
    images.resize(static_cast<size_t>(set->growth.shellCount));
    for (int layer = 0; layer < set->growth.shellCount; ++layer) fillLayerImage(*set, layer, images[layer]);
  }
};

bool sameUsedRegion(const ShellSet& a, const ShellSet& b) {
  if (a.growth.shellCount != b.growth.shellCount || a.growth.textureSize != b.growth.textureSize) return false;
  for (int l = 0; l < a.growth.shellCount; ++l) {
    for (int r = 0; r < a.growth.textureSize; ++r) {
      if (std::memcmp(a.volume[l][r], b.volume[l][r], static_cast<size_t>(a.growth.textureSize)) != 0) return false;
    }
  }
  return true;
}

struct PresetCase {
  const char* preset;
  int meshDraws;
};

void PrintTo(const PresetCase& c, std::ostream* os) { *os << c.preset << "_after_" << c.meshDraws; }

class GrowthJobResult : public ::testing::TestWithParam<PresetCase> {};

TEST_P(GrowthJobResult, EqualsTheSynchronousGrowth) {
  const FurPreset preset = *settingsForPreset(GetParam().preset);
  const RandomSource start = randomAfter(GetParam().meshDraws);
  const SyncGrowth expected(preset, start);

  ShellGrowthJob job(preset.growth, start);
  job.waitUntilSettled();
  ASSERT_EQ(job.state(), GrowthState::done);
  EXPECT_EQ(job.progress(), 1.0f);
  std::optional<GrownShells> grown = job.takeResult();
  ASSERT_TRUE(grown.has_value());
  ASSERT_NE(grown->volume, nullptr);
  EXPECT_EQ(grown->volume->growth, preset.growth);
  EXPECT_TRUE(sameUsedRegion(*grown->volume, *expected.set));
  EXPECT_EQ(grown->layerImages, expected.images);
  EXPECT_EQ(grown->randomAfter.state, expected.random.state);
  EXPECT_EQ(grown->randomAfter.drawCount, expected.random.drawCount);
  // Taken once.
  EXPECT_FALSE(job.takeResult().has_value());
}

INSTANTIATE_TEST_SUITE_P(Presets, GrowthJobResult,
                         ::testing::Values(PresetCase{"furdog", 0}, PresetCase{"furdog", 4711},
                                           PresetCase{"furdog2", 123}, PresetCase{"furgrass", 0},
                                           PresetCase{"fursp", 99}),
                         [](const ::testing::TestParamInfo<PresetCase>& info) {
                           return std::string(info.param.preset) + "_after_" + std::to_string(info.param.meshDraws);
                         });

// A small preset: quick, with both coats.
FurPreset smallPreset() {
  FurPreset p = *settingsForPreset("fursp");
  p.growth.textureSize = 32;
  p.growth.shellCount = 12;
  p.growth.strandBend = 10;
  p.growth.withUndercoat = true;
  p.growth.undercoatHeight = 6;
  return p;
}

TEST(GrowthJobProgress, RisesAndEndsAtOne) {
  std::mutex mutex;
  std::vector<float> seen;
  const FurPreset preset = smallPreset();
  ShellGrowthJob job(preset.growth, RandomSource{}, [&](float progress) {
    std::lock_guard lock(mutex);
    seen.push_back(progress);
  });
  job.waitUntilSettled();
  ASSERT_EQ(job.state(), GrowthState::done);
  std::lock_guard lock(mutex);
  // One step per row of each coat, then one per image.
  ASSERT_EQ(seen.size(), static_cast<size_t>(2 * preset.growth.textureSize + preset.growth.shellCount));
  EXPECT_GT(seen.front(), 0.0f);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 1.0f);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1.0f), 1);
  EXPECT_EQ(seen[2 * preset.growth.textureSize - 1], kGrowthShareOfProgress);
}

// Holds the worker inside the observer at the first step past a threshold
// until the test lets it go.
struct Gate {
  float threshold;
  std::atomic<bool> reached{false};
  std::atomic<bool> open{false};
  std::atomic<int> callsAfterOpening{0};

  void pass(float progress) {
    if (open.load()) {
      ++callsAfterOpening;
      return;
    }
    if (progress < threshold) return;
    reached.store(true);
    reached.notify_all();
    open.wait(false);
  }
  void waitReached() { reached.wait(false); }
  void letGo() {
    open.store(true);
    open.notify_all();
  }
};

class GrowthJobCancel : public ::testing::TestWithParam<float> {};

TEST_P(GrowthJobCancel, StopsEarlyAndHandsNothingOver) {
  Gate gate{GetParam()};
  ShellGrowthJob job(smallPreset().growth, RandomSource{}, [&](float progress) { gate.pass(progress); });
  gate.waitReached();
  EXPECT_EQ(job.state(), GrowthState::running);
  job.cancel();
  gate.letGo();
  job.waitUntilSettled();

  EXPECT_EQ(job.state(), GrowthState::cancelled);
  EXPECT_LT(job.progress(), 1.0f);
  EXPECT_FALSE(job.takeResult().has_value());
  // It stopped at the next row or image, without a further step.
  EXPECT_EQ(gate.callsAfterOpening.load(), 0);
}

// During the strand growth, and while the images are cut.
INSTANTIATE_TEST_SUITE_P(Stages, GrowthJobCancel, ::testing::Values(0.0f, kGrowthShareOfProgress + 0.01f));

TEST(GrowthJobCancel, AfterTheEndStillHandsNothingOver) {
  ShellGrowthJob job(smallPreset().growth, RandomSource{});
  job.waitUntilSettled();
  ASSERT_EQ(job.state(), GrowthState::done);
  job.cancel();
  EXPECT_FALSE(job.takeResult().has_value());
}

TEST(GrowthJobFailure, RefusedPresetGrowsNothing) {
  FurPreset preset = smallPreset();
  preset.growth.strandBend = preset.growth.shellCount * preset.growth.shellCount + 1;
  int steps = 0;
  ShellGrowthJob job(preset.growth, RandomSource{}, [&](float) { ++steps; });
  job.waitUntilSettled();
  EXPECT_EQ(job.state(), GrowthState::failed);
  ASSERT_TRUE(job.failure().has_value());
  EXPECT_FALSE(job.failure()->messages.empty());
  EXPECT_FALSE(job.takeResult().has_value());
  EXPECT_EQ(job.progress(), 0.0f);
  EXPECT_EQ(steps, 0);
}

// The destructor returns only after the worker has left the observer.
TEST(GrowthJobLifetime, DestructorWaitsForTheWorker) {
  Gate gate{0.0f};
  std::mutex mutex;
  std::vector<std::string> events;
  const auto note = [&](const char* event) {
    std::lock_guard lock(mutex);
    events.emplace_back(event);
  };
  auto job = std::make_unique<ShellGrowthJob>(smallPreset().growth, RandomSource{}, [&](float progress) {
    const bool first = !gate.reached.load();
    gate.pass(progress);
    if (first) note("worker left the observer");
  });
  gate.waitReached();
  std::atomic<bool> destroying{false};
  std::thread destroyer([&] {
    destroying.store(true);
    destroying.notify_all();
    job.reset();
    note("destructor returned");
  });
  destroying.wait(false);
  gate.letGo();
  destroyer.join();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "worker left the observer");
  EXPECT_EQ(events[1], "destructor returned");
}

}  // namespace
