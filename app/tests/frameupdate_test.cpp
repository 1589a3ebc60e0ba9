// The per-object frame update: with fur rendering switched off it draws
// nothing and leaves the hair where it is; with fur on it runs one hair step
// with the dynamics of the viewer's preset. (No GL call is made on this path.)
#include <gtest/gtest.h>

#include <vector>

#include "scene_fixture.h"

namespace {

struct HairFrame : OneObjectScene {
  void SetUp() override {
    // One triangle, hair along +Z.
    mesh.vertices.resize(3);
    mesh.vertices[0].position = Vec3{0, 0, 0};
    mesh.vertices[1].position = Vec3{0.1f, 0, 0};
    mesh.vertices[2].position = Vec3{0, 0.1f, 0};
    FurFace face;
    for (int k = 0; k < 3; ++k) {
      mesh.vertices[k].normal = Vec3{0, 0, 1};
      mesh.vertices[k].prevPosition = mesh.vertices[k].position;
      face.corners[k] = &mesh.vertices[k];
    }
    mesh.faces.push_back(face);
    initHairState(dynamics);
    preset.display.renderFur = false;
  }
};

TEST_F(HairFrame, FurOffLeavesTheHairAndItsPushesAlone) {
  mesh.vertices[1].force = Vec3{1, 2, 3};  // a pending push stays pending
  preset.dynamics.gravityOn = true;
  frameUpdate(scene, preset);
  frameUpdate(scene, preset);
  EXPECT_EQ(mesh.vertices[1].force, (Vec3{1, 2, 3}));
  for (const FurVertex& v : mesh.vertices) EXPECT_EQ(v.hairDir, (Vec3{0, 0, 1})) << "the hair does not advance";
}

TEST_F(HairFrame, FurOnStepsTheHairWithThePresetsDynamics) {
  preset.display.renderFur = true;
  preset.dynamics.gravityOn = true;
  preset.dynamics.gravityStrength = -5.0f;
  preset.dynamics.hairSpring = 2.0f;
  mesh.vertices[1].force = Vec3{1, 2, 3};
  // The same step by hand on a copy of the hair.
  FurMesh expected;
  expected.vertices = mesh.vertices;
  HairDynamics expectedDynamics{&expected};
  stepHair(expectedDynamics, preset.dynamics);

  frameUpdate(scene, preset);
  EXPECT_EQ(mesh.vertices[1].force, Vec3{}) << "the push was used up";
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    EXPECT_EQ(mesh.vertices[i].hairDir, expected.vertices[i].hairDir) << "vertex " << i;
    EXPECT_LT(mesh.vertices[i].hairDir.y, 0.0f) << "gravity pulled vertex " << i;
  }
}

}  // namespace
