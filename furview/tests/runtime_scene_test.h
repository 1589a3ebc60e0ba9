// A GL test of furview's scene: it runs in the runtime folder (the
// shaders, textures and models are found as furview finds them) and
// releases the scene, with the context still current, before going back.
#pragma once

#include <gtest/gtest.h>

#include <epoxy/gl.h>
#include <GL/freeglut.h>

#include <filesystem>
#include <memory>

#include "furview/scene/sceneanimation.h"
#include "furview/scene/scenecreate.h"
#include "furview/scene/sceneframing.h"
#include "furview/scene/scenehair.h"
#include "furview/scene/scenematerials.h"
#include "furview/scene/scenesettings.h"
#include "furview/scene/sceneshells.h"
#include "furview/scene/sceneview.h"
#include "testsupport/gl_context.h"

class RuntimeSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FUR_REQUIRE_GL();
    previous = std::filesystem::current_path();
    std::filesystem::current_path(FUR_RUNTIME_DIR);
  }

  void TearDown() override {
    scene.reset();
    if (!previous.empty()) std::filesystem::current_path(previous);
  }

  // The scene's hair stepped as furview's frame steps it.
  void stepHair() { stepSceneHair(*scene, settle, false); }

  // The eye placed for the window beside the panel where it stands, the
  // shells following, loaded into GL, as furview's frame places it.
  ScenePlacement placeView(const PanelPlacement& panel = {}) {
    const ScenePlacement placement = placeScene(*scene, panel, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    updateSceneShells(*scene, placement);
    loadSceneView(*scene, placement);
    return placement;
  }

  std::filesystem::path previous;
  std::unique_ptr<FurScene> scene;
  SettleWatch settle;
};
