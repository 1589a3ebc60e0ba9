// The per-object frame update with fur rendering switched off: it steps the
// object's spring solver when it has one, draws nothing and leaves the hair
// dynamics where they are. (No GL call is made on this path.)
#include <gtest/gtest.h>

#include "scene_fixture.h"
#include "solver/springbuilder.h"
#include "solver/springsolver.h"

namespace {

struct SolverFrame : OneObjectScene {
  void SetUp() override {
    // One triangle, hair along +Z.
    mesh.vertices.resize(3);
    mesh.vertices[0].position = Vec3{0, 0, 0};
    mesh.vertices[1].position = Vec3{0.1f, 0, 0};
    mesh.vertices[2].position = Vec3{0, 0.1f, 0};
    FurFace face;
    for (int k = 0; k < 3; ++k) {
      mesh.vertices[k].hairDir = Vec3{0, 0, 1};
      face.corners[k] = &mesh.vertices[k];
    }
    mesh.faces.push_back(face);
    scene.flags.renderFur = false;
  }
};

TEST_F(SolverFrame, RunsTheStepsOfAnObjectThatHasASolver) {
  SpringSystemBuild build = buildSpringSystemFromMesh(mesh);
  ASSERT_TRUE(build.system) << build.error;
  std::unique_ptr<SpringSolver> solver = makeSpringSolver(std::move(build.system));
  SpringNode& tip = *solver->system->nodes[1];
  tip.velocity = Vec3d{0.5, 0, 0};  // a disturbed tip
  const Vec3d start = tip.position;
  dynamics.springSolver = solver.get();
  const Vec3 hairBefore = mesh.vertices[0].hairDir;

  frameUpdate(scene);
  EXPECT_GT(tip.position.x, start.x) << "the solver advanced one step";
  frameUpdate(scene);
  const double afterTwo = tip.position.x;
  EXPECT_GT(afterTwo, start.x);
  EXPECT_EQ(mesh.vertices[0].hairDir, hairBefore) << "the hair dynamics do not advance";
  EXPECT_EQ(solver->system->nodes[0]->position.x, 0.0) << "anchors stay";
}

TEST_F(SolverFrame, AnObjectWithoutASolverIsLeftAlone) {
  mesh.vertices[1].force = Vec3{1, 2, 3};  // a pending push stays pending
  frameUpdate(scene);
  EXPECT_EQ(mesh.vertices[1].force, (Vec3{1, 2, 3}));
  EXPECT_EQ(mesh.vertices[1].hairDir, (Vec3{0, 0, 1}));
}

}  // namespace
