// The benchmark's two eyes on a furview scene: at the programs' eye the
// scene loads the programs' own lens with the shell detail that view asks
// for; at furview's eye the fitted view beside the panel with its own detail.
// Each case first stands at the other eye, so nothing of it may linger.
#include <gtest/gtest.h>

#include <epoxy/gl.h>
#include <GL/freeglut.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>

#include "furview/modelload.h"
#include "furview/shelldetail.h"
#include "furview/tests/runtime_scene_test.h"
#include "settings/settings.h"
#include "testsupport/temp_folder.h"
#include "tools/furbench/ball_model.h"
#include "tools/furbench/furview_eye.h"

namespace {

// The benchmark's window.
constexpr int kWidth = 1000, kHeight = 500;

using Matrix = std::array<double, 16>;

Matrix loaded(GLenum which) {
  Matrix m{};
  glGetDoublev(which, m.data());
  return m;
}

struct EyeCase {
  std::string name;
  BenchEye eye, other;
  friend void PrintTo(const EyeCase& c, std::ostream* os) { *os << c.name; }
};

class SessionEye : public RuntimeSceneTest, public testing::WithParamInterface<EyeCase> {
 protected:
  TempFolder folder{"sessioneye"};
};

TEST_P(SessionEye, LoadsTheEyesLensAndDetail) {
  const EyeCase& c = GetParam();
  // 25,280 triangles: the programs' eye asks for the floor of 5000 shell
  // triangles, furview's fitted view for about 9800; both under half.
  const BallModel ball = writeFurBall(folder.path.string(), 160, 80);
  ObjReadResult read = readUserModel(ball.objPath);
  ASSERT_FALSE(read.failure);
  FurPreset settings = *settingsForPreset("furdog");
  settings.surface.shellDetail = kShellDetailAutomatic;
  SceneStart start = startFurScene(settings, std::move(read.model), FUR_RUNTIME_DIR, nullptr);
  ASSERT_FALSE(start.failure);
  scene = std::move(start.scene);
  ASSERT_TRUE(resizeTestWindow(kWidth, kHeight));

  placeProgramsEye(kWidth, kHeight);
  const Matrix programsLens = loaded(GL_PROJECTION_MATRIX);
  const Matrix programsEye = loaded(GL_MODELVIEW_MATRIX);
  const double radius = modelRadius(*scene);
  const size_t faces = scene->viewer->scene.object->furMesh->faces.size();
  const double radiusPixels = c.eye == BenchEye::programs
                                  ? radiusInPixels(radius, kHomeDistance, focalPixels(kHeight))
                                  : furviewRadiusPixels(radius, kWidth, kHeight);
  const size_t wanted = shellTriangleTarget(kShellDetailAutomatic, radiusPixels, faces);
  ASSERT_GT(wanted, 0u);

  placeSceneEye(*scene, c.other);
  const PanelPlacement panel = placeSceneEye(*scene, c.eye);
  EXPECT_EQ(scene->shellTarget, wanted);
  const size_t shellFaces = shellSurfaceFaces(*scene->viewer->scene.object->furMesh).size();
  EXPECT_NEAR(static_cast<double>(shellFaces), static_cast<double>(wanted), 0.2 * static_cast<double>(wanted));
  const bool programsView = c.eye == BenchEye::programs;
  EXPECT_EQ(loaded(GL_PROJECTION_MATRIX) == programsLens, programsView);
  EXPECT_EQ(loaded(GL_MODELVIEW_MATRIX) == programsEye, programsView);
  EXPECT_EQ(panel.shown, !programsView);
}

INSTANTIATE_TEST_SUITE_P(
    Eyes, SessionEye,
    testing::Values(EyeCase{"ProgramsEyeAfterFurviews", BenchEye::programs, BenchEye::furview},
                    EyeCase{"FurviewsEyeAfterTheProgramsEye", BenchEye::furview, BenchEye::programs}),
    [](const testing::TestParamInfo<EyeCase>& info) { return info.param.name; });

}  // namespace
