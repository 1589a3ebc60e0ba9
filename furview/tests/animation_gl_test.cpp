// An animated model driving the fur: a generated glTF tube whose upper bone
// bends. While it moves the hair trails its vertices (it leans away from
// the surface normals by a clear angle); once the clip has stopped the hair
// settles back along the normals; and at the clip's start the picture is
// the one the same tube read as a still OBJ gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <numbers>
#include <vector>

#include "animation/skinnedtube.h"
#include "common/random.h"
#include "furview/modelload.h"
#include "furview/tests/runtime_scene_test.h"
#include "settings/settings.h"
#include "testsupport/gl_context.h"
#include "testsupport/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameStep = 1.0 / 30.0;
// The clip: a quarter turn and more in one second, held at its end.
SkinnedTubeShape bendingTube() {
  SkinnedTubeShape shape;
  shape.rings = 13;
  shape.segments = 16;
  shape.bendRadians = 1.6f;
  shape.clipSeconds = 1.0f;
  // The colour a model without materials gets, so that the OBJ matches.
  const float coat[4] = {0.8f, 0.4f, 0.2f, 1.0f};
  std::copy(coat, coat + 4, shape.colour);
  return shape;
}

float angleDegrees(Vec3 a, Vec3 b) {
  const float c = dot(a, b) / (length(a) * length(b));
  return std::acos(std::clamp(c, -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float>;
}

// The mean angle between hair and normal over the vertices of the tube's
// upper third (the part the bone carries).
float meanLagDegrees(const FurScene& scene) {
  const FurMesh& mesh = *scene.viewer->scene.object->furMesh;
  const AnimationPlayback& playback = *scene.playback;
  const std::vector<Vec3>& rest = scene.viewer->scene.model->vertices;
  double sum = 0.0;
  int count = 0;
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    // Model positions are centred: the upper third lies above y = 1/3 of
    // the half height.
    if (rest[playback.sourceVertex[i] + 1].y < 0.33f) continue;
    sum += angleDegrees(mesh.vertices[i].hairDir, mesh.vertices[i].normal);
    ++count;
  }
  return count > 0 ? static_cast<float>(sum / count) : 0.0f;
}

// The largest change of any hair direction from one frame to the next.
float largestHairChange(const FurMesh& mesh, std::vector<Vec3>& last) {
  float largest = 0.0f;
  if (last.size() == mesh.vertices.size()) {
    for (size_t i = 0; i < last.size(); ++i) largest = std::max(largest, length(mesh.vertices[i].hairDir - last[i]));
  } else {
    largest = 1.0f;
  }
  last.clear();
  for (const FurVertex& vertex : mesh.vertices) last.push_back(vertex.hairDir);
  return largest;
}

class AnimatedFur : public RuntimeSceneTest {
 protected:
  // furdog's fur on the model, started as furview starts (the same random
  // sequence for every model), the clip stepped by a fixed time per frame.
  void start(const std::string& path, bool loop) {
    scene.reset();
    sharedRandom() = RandomSource{};
    ObjReadResult read = readUserModel(path);
    ASSERT_FALSE(read.failure.has_value());
    SceneStart started = startFurScene(*settingsForPreset("furdog"), std::move(read.model), FUR_RUNTIME_DIR,
                                               nullptr);
    ASSERT_FALSE(started.failure.has_value());
    scene = std::move(started.scene);
    startSceneAnimation(*scene, std::nullopt, 1.0, 0.0, kFrameStep);
    if (scene->playback) scene->playback->loop = loop;
    // The overlay's frame rate follows the wall clock: held blank, so that
    // two scenes drawn at different speeds show the same text.
    scene->viewer->overlay.fpsTimeBase = std::numeric_limits<int32_t>::max();
    beginPerspectiveScene(kTestWindowWidth);
  }

  void drawFrame() {
    advanceSceneAnimation(*scene, kFrameStep);
    FramePath path;
    if (scene->playback) {
      path.moveSurface = [this](Viewer& viewer) { poseFurMesh(*scene->playback, *viewer.scene.object->furMesh); };
    }
    path.stepHair = [this](Viewer&) { stepHair(); };
    runFrame(*scene->viewer, path);
    glFinish();
  }

  // The frame's picture once the shells' face lists are in place.
  std::vector<uint8_t> firstPicture() {
    drawFrame();
    finishShellFaceIndex(scene->viewer->scene.object->shellIndex, true);
    drawFrame();
    return readBackBuffer();
  }

  TempFolder folder{"animated"};
};

TEST_F(AnimatedFur, HairTrailsTheBendThenSettlesAlongTheNormals) {
  const SkinnedTubeShape shape = bendingTube();
  start(folder.write("tube.gltf", skinnedTubeGltf(shape)), false);
  ASSERT_TRUE(scene->playback.has_value());
  const float atRest = meanLagDegrees(*scene);

  // While the bone turns (frames inside the clip's second).
  float largestLag = 0.0f;
  const int clipFrames = static_cast<int>(std::lround(shape.clipSeconds / kFrameStep));
  for (int frame = 0; frame < clipFrames; ++frame) {
    drawFrame();
    largestLag = std::max(largestLag, meanLagDegrees(*scene));
  }
  std::printf("hair behind the normals: %.2f degrees at rest, %.2f at most while the tube bends\n", atRest,
              largestLag);
  EXPECT_LT(atRest, 0.5f);
  EXPECT_GT(largestLag, 5.0f) << "the hair follows the surface with no lag";

  // The clip holds its end: the hair comes to rest (waited for, not timed).
  std::vector<Vec3> last;
  int stillFrames = 0, frames = 0;
  while (stillFrames < kSettledFrameRun && frames < 3000) {
    drawFrame();
    stillFrames = largestHairChange(*scene->viewer->scene.object->furMesh, last) < kSettledDirectionChange * 10
                      ? stillFrames + 1
                      : 0;
    ++frames;
  }
  ASSERT_GE(stillFrames, kSettledFrameRun) << "the hair never came to rest";
  const float settled = meanLagDegrees(*scene);
  std::printf("hair behind the normals %.3f degrees after %d frames at the clip's end\n", settled, frames);
  EXPECT_LT(settled, 0.5f);
}

// The solver's springs would hold the tips to the surface it was built on:
// on an animated model the choice is refused with the reason the panel shows.
TEST_F(AnimatedFur, SpringSolverIsRefusedWithItsReason) {
  start(folder.write("tube.gltf", skinnedTubeGltf(bendingTube())), true);
  ASSERT_TRUE(scene->playback.has_value());
  EXPECT_EQ(scene->solverUnavailable, "The spring solver is for still models; this one is animated.");
  FurPreset next = scene->viewer->preset;
  next.dynamics.hairDriver = HairDriver::springSolver;
  applySettings(*scene, next);
  EXPECT_EQ(scene->solver, nullptr);
  EXPECT_EQ(scene->viewer->preset.dynamics.hairDriver, HairDriver::hairStep);
  drawFrame();  // and the hair step still drives the moving tube
  EXPECT_GT(meanLagDegrees(*scene), 0.0f);
}

TEST_F(AnimatedFur, FirstPoseDrawsAsTheSameTubeReadAsObj) {
  const SkinnedTubeShape shape = bendingTube();
  const std::string gltf = folder.write("tube.gltf", skinnedTubeGltf(shape));
  const std::string obj = folder.write("tube.obj", skinnedTubeObj(shape));

  start(obj, false);
  ASSERT_FALSE(scene->playback.has_value());
  const std::vector<uint8_t> still = firstPicture();

  start(gltf, false);
  ASSERT_TRUE(scene->playback.has_value());
  scene->playback->playing = false;  // held at time 0
  const std::vector<uint8_t> animated = firstPicture();

  ASSERT_EQ(still.size(), animated.size());
  // llvmpipe rasterises the same triangles the same way; a channel may
  // differ by a step or two where shells blend.
  constexpr int kChannelTolerance = 2;
  size_t differing = 0, covered = 0;
  for (size_t i = 0; i < still.size(); i += 4) {
    bool differs = false;
    for (size_t c = 0; c < 3; ++c) differs = differs || std::abs(still[i + c] - animated[i + c]) > kChannelTolerance;
    differing += differs ? 1 : 0;
    // Not the clear blue or the ground: the tube is in the picture.
    covered += still[i + 0] > still[i + 2] ? 1 : 0;
  }
  std::printf("%zu of %zu pixels differ beyond %d; the fur covers about %zu\n", differing, still.size() / 4,
              kChannelTolerance, covered);
  EXPECT_GT(covered, 500u) << "the tube is not in the picture";
  EXPECT_EQ(differing, 0u);
}

}  // namespace
