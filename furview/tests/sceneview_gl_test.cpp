// The scene's camera is what GL draws with: the matrices placeScene works
// out for picking (no GL read) are those loadSceneView leaves on GL's
// stacks, to the last bit, in the programs' view and in framed views beside
// the panel.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <array>
#include <ostream>

#include "furview/modelload.h"
#include "furview/tests/runtime_scene_test.h"
#include "settings/settings.h"

namespace {

struct CameraCase {
  const char* name;
  ViewFraming framing;
  PanelPlacement panel;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const CameraCase& c) { return out << c.name; }

// Reads the named matrix from the current GL context as 16 doubles, in the order glGetDoublev
// gives them.
std::array<double, 16> loaded(GLenum matrix) {
  std::array<double, 16> values{};
  glGetDoublev(matrix, values.data());
  return values;
}

class SceneCamera : public RuntimeSceneTest, public testing::WithParamInterface<CameraCase> {};

TEST_P(SceneCamera, IsTheMatricesGlDrawsWith) {
  const CameraCase& c = GetParam();
  ObjReadResult read = readUserModel("objects/dog.obj");
  ASSERT_FALSE(read.failure.has_value());
  SceneStart start = startFurScene(*settingsForPreset("furdog"), std::move(read.model), FUR_RUNTIME_DIR, nullptr);
  ASSERT_FALSE(start.failure.has_value());
  scene = std::move(start.scene);
  // Window and viewport are both 640 by 480, so the viewport the camera reports has a known value
  // to match.
  ASSERT_TRUE(resizeTestWindow(640, 480));
  glViewport(0, 0, 640, 480);
  // The framing is set on the scene before placing it, so placeView works from this case's view.
  scene->view = c.framing;
  const ScenePlacement placement = placeView(c.panel);
  // The programs' own view is used exactly when the framing is not fitted.
  EXPECT_EQ(placement.setup.programsView, !c.framing.fitted);
  // The arrays are compared element by element with ==, so the projection must match to the last
  // bit, not within a tolerance.
  EXPECT_EQ(placement.camera.projection, loaded(GL_PROJECTION_MATRIX));
  EXPECT_EQ(placement.camera.modelView, loaded(GL_MODELVIEW_MATRIX));
  std::array<GLint, 4> viewport{};
  glGetIntegerv(GL_VIEWPORT, viewport.data());
  // GL reports the viewport as GLint; it is copied into an int array to compare with the camera's.
  EXPECT_EQ(placement.camera.viewport, (std::array<int, 4>{viewport[0], viewport[1], viewport[2], viewport[3]}));
}

// A shown, uncollapsed panel at 10,10, 260 wide and 440 tall, inside the 640 by 480 window.
const PanelPlacement kPanelBeside{true, false, ScreenRect{10.0, 10.0, 260.0, 440.0}};

// The three views: the programs' view with no panel, a fitted view beside the panel, and a fitted
// view zoomed to 0.37.
INSTANTIATE_TEST_SUITE_P(Views, SceneCamera,
                         testing::Values(CameraCase{"ProgramsView", ViewFraming{false, 1.0}, PanelPlacement{}},
                                         CameraCase{"FittedBesideThePanel", ViewFraming{true, 1.0}, kPanelBeside},
                                         CameraCase{"FittedAndZoomed", ViewFraming{true, 0.37}, PanelPlacement{}}),
                         [](const testing::TestParamInfo<CameraCase>& info) { return std::string(info.param.name); });

}  // namespace
