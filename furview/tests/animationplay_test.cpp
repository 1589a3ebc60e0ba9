// Playing a clip on the fur mesh without a window: each fur vertex of both
// mesh builds takes its own model vertex's pose, the pose is turned as the
// drag turned the mesh, and the clip's clock steps by the frame, by the
// fixed step, wraps or holds, and takes the panel's edits.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "animation/skinnedtube.h"
#include "common/random.h"
#include "furmesh/furmesh.h"
#include "furview/animationplay.h"
#include "model/usermodel.h"
#include "settings/settings.h"
#include "testsupport/temp_folder.h"

namespace {

struct Tube {
  std::unique_ptr<ObjModel> model;
  SkinnedTubeShape shape;
};

Tube readTube() {
  Tube tube;
  tube.shape.rings = 5;
  tube.shape.segments = 6;
  TempFolder folder("play");
  ObjReadResult read = readUserModelFile(folder.write("tube.gltf", skinnedTubeGltf(tube.shape)));
  EXPECT_FALSE(read.failure.has_value());
  tube.model = std::move(read.model);
  glmCentreAndScale(*tube.model);
  glmTriangleNormals(*tube.model);
  return tube;
}

void expectNear(Vec3 got, Vec3 expected, const char* what) {
  EXPECT_NEAR(got.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(got.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(got.z, expected.z, 1e-5f) << what;
}

class BothBuilds : public testing::TestWithParam<MeshBuild> {};

// At rest, turned by the drag, the pose puts every vertex where turning the
// still mesh puts it: the mapping and the turns agree with the mesh's own.
TEST_P(BothBuilds, RestPoseTurnedMatchesTheTurnedMesh) {
  Tube tube = readTube();
  RandomSource random;
  std::unique_ptr<FurMesh> mesh = buildFurMesh(*tube.model, GetParam(), random);
  translateMesh(*mesh, 0.5f, -0.25f, -3.0f);
  rotateMeshX(*mesh, 0.4f);
  rotateMeshY(*mesh, -1.1f);
  rotateMeshX(*mesh, 0.2f);

  PlaybackStart start = startPlayback(*tube.model, GetParam(), std::nullopt);
  ASSERT_TRUE(start.playback.has_value()) << start.problem;
  AnimationPlayback& playback = *start.playback;
  ASSERT_EQ(playback.sourceVertex.size(), mesh->vertices.size());
  playback.playing = false;
  addPlaybackTurn(playback, 0.4f, -1.1f);
  addPlaybackTurn(playback, 0.2f, 0.0f);

  std::vector<Vec3> turned;
  for (const FurVertex& vertex : mesh->vertices) turned.push_back(vertex.position);
  for (FurVertex& vertex : mesh->vertices) vertex.position = Vec3{};
  poseFurMesh(playback, *mesh);
  for (size_t i = 0; i < turned.size(); ++i) expectNear(mesh->vertices[i].position, turned[i], "turned vertex");
}

// Mid-clip, vertices standing at one model position move together in
// either build (the separate build's corners are copies).
TEST_P(BothBuilds, CornersOfOneModelVertexMoveTogether) {
  Tube tube = readTube();
  RandomSource random;
  std::unique_ptr<FurMesh> mesh = buildFurMesh(*tube.model, GetParam(), random);
  PlaybackStart start = startPlayback(*tube.model, GetParam(), std::nullopt);
  ASSERT_TRUE(start.playback.has_value());
  AnimationPlayback& playback = *start.playback;
  playback.playSeconds = tube.shape.clipSeconds * 0.5;
  poseFurMesh(playback, *mesh);
  float topMoved = 0.0f;
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    const Vec3 rest = tube.model->vertices[playback.sourceVertex[i] + 1];
    for (size_t j = i + 1; j < mesh->vertices.size(); ++j) {
      if (playback.sourceVertex[j] == playback.sourceVertex[i]) {
        expectNear(mesh->vertices[j].position, mesh->vertices[i].position, "shared corner");
      }
    }
    if (rest.y > 0.99f) topMoved = std::max(topMoved, length(mesh->vertices[i].position - rest));
  }
  EXPECT_GT(topMoved, 0.2f) << "the tube's top does not move halfway through the bend";
}

INSTANTIATE_TEST_SUITE_P(Builds, BothBuilds,
                         testing::Values(MeshBuild::sharedVertices, MeshBuild::verticesPerTriangle),
                         [](const auto& info) {
                           return std::string(info.param == MeshBuild::sharedVertices ? "Shared" : "PerTriangle");
                         });

TEST(Playback, ClockStepsByFrameOrFixedStepAndWrapsOrHolds) {
  Tube tube = readTube();
  PlaybackStart start = startPlayback(*tube.model, MeshBuild::sharedVertices, std::string("bend"));
  ASSERT_TRUE(start.playback.has_value());
  AnimationPlayback& playback = *start.playback;
  playback.speed = 2.0;
  advancePlayback(playback, 0.1);
  EXPECT_NEAR(playbackClipTime(playback), 0.2, 1e-12);
  playback.fixedStep = 0.25;
  advancePlayback(playback, 5.0);  // the frame's own time is ignored
  EXPECT_NEAR(playbackClipTime(playback), 0.7, 1e-12);
  advancePlayback(playback, 0.0);  // past the end of the 1 s clip: wraps
  EXPECT_NEAR(playbackClipTime(playback), 0.2, 1e-12);
  playback.loop = false;
  for (int i = 0; i < 10; ++i) advancePlayback(playback, 0.0);
  EXPECT_NEAR(playbackClipTime(playback), 1.0, 1e-12);
  playback.speed = -1.0;  // back from the held end at once
  advancePlayback(playback, 0.0);
  EXPECT_NEAR(playbackClipTime(playback), 0.75, 1e-12);
  playback.playing = false;
  advancePlayback(playback, 0.0);
  EXPECT_NEAR(playbackClipTime(playback), 0.75, 1e-12);
}

// How long a screenshot waits on the 1 s clip of the tube.
struct OnePassCase {
  const char* name;
  double speed;
  bool loop;
  bool playing;
  std::optional<double> fixedStep;
  std::optional<int64_t> frames;
};

const OnePassCase kOnePassCases[] = {
    {"looping_once_through", 1.0, true, true, 1.0 / 30.0, 30},
    {"twice_as_fast_half_the_frames", 2.0, true, true, 1.0 / 30.0, 15},
    {"backwards_as_long", -1.0, true, true, 1.0 / 30.0, 30},
    {"step_not_a_divisor_rounds_up", 1.0, true, true, 0.3, 4},
    {"slow_clip_capped", 0.01, true, true, 1.0 / 30.0, 300},
    {"held_at_its_end_settles", 1.0, false, true, 1.0 / 30.0, std::nullopt},
    {"stopped_settles", 1.0, true, false, 1.0 / 30.0, std::nullopt},
    {"speed_zero_settles", 0.0, true, true, 1.0 / 30.0, std::nullopt},
    {"wall_clock_has_no_count", 1.0, true, true, std::nullopt, std::nullopt},
};

class ScreenshotOnClip : public testing::TestWithParam<OnePassCase> {};

TEST_P(ScreenshotOnClip, WaitsForOnePassOfALoopingClip) {
  const OnePassCase& c = GetParam();
  Tube tube = readTube();
  PlaybackStart start = startPlayback(*tube.model, MeshBuild::sharedVertices, std::string("bend"));
  ASSERT_TRUE(start.playback.has_value());
  AnimationPlayback& playback = *start.playback;
  playback.speed = c.speed;
  playback.loop = c.loop;
  playback.playing = c.playing;
  playback.fixedStep = c.fixedStep;
  EXPECT_EQ(framesForOnePass(playback), c.frames);
  if (c.frames && *c.frames < 300) {
    // That many steps play the clip once through: it stands at its start again.
    for (int64_t i = 0; i < *c.frames; ++i) advancePlayback(playback, 0.0);
    const double played = std::abs(playback.playSeconds);
    EXPECT_GE(played, 1.0 - 1e-9);
    EXPECT_LT(played - *c.fixedStep * std::abs(c.speed), 1.0 - 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenshotOnClip, testing::ValuesIn(kOnePassCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Playback, PanelEditsSeekAndSwitch) {
  Tube tube = readTube();
  PlaybackStart start = startPlayback(*tube.model, MeshBuild::sharedVertices, std::nullopt);
  ASSERT_TRUE(start.playback.has_value());
  AnimationPlayback& playback = *start.playback;
  playback.playSeconds = 0.5;
  AnimationControls controls = playbackControls(playback);
  EXPECT_FLOAT_EQ(controls.clipSeconds, 0.5f);
  controls.clipSeconds = 0.125f;
  controls.seeked = true;
  controls.speed = 99.0f;  // beyond the limit: held to it
  controls.playing = false;
  applyPlaybackControls(playback, controls);
  EXPECT_NEAR(playbackClipTime(playback), 0.125, 1e-6);
  EXPECT_EQ(playback.speed, kMaxClipSpeed);
  EXPECT_FALSE(playback.playing);
}

TEST(Playback, StillModelsAndMissingClipsAreSaid) {
  TempFolder folder("play");
  ObjReadResult still = readUserModelFile(folder.write("square.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n"));
  ASSERT_TRUE(still.model);
  EXPECT_FALSE(startPlayback(*still.model, MeshBuild::sharedVertices, std::nullopt).playback.has_value());
  EXPECT_EQ(startPlayback(*still.model, MeshBuild::sharedVertices, std::string("walk")).problem,
            "--animation walk: " + still.model->path + " has no animation");
  Tube tube = readTube();
  EXPECT_EQ(startPlayback(*tube.model, MeshBuild::sharedVertices, std::string("1")).problem,
            "--animation 1: no such clip in " + tube.model->path + " (it has \"bend\", or their numbers from 0)");
}

}  // namespace
