// Hair-direction dynamics: rest, trailing a rotation, the decaying swing,
// gravity's resting bend, keyboard pushes and the unit-length invariant.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "furmesh/furmesh.h"
#include "furmesh/tests/mesh_fixtures.h"
#include "furmesh/tests/model_builder.h"

using namespace furtest;

namespace {

float angleBetween(Vec3 a, Vec3 b) {
  const float c = dot(a, b) / (length(a) * length(b));
  return std::acos(std::fmin(1.0f, std::fmax(-1.0f, c)));
}

// A mesh whose hairs start at rest along their vertex normals; frame() runs
// the motion part of a frame and one hair step with the record's values.
struct RestingHairs : ::testing::Test {
  FurMesh mesh;
  HairDynamics dynamics;
  FurDynamics motion;

  // A triangle at z = 1 facing +z.
  void restTriangle() {
    makeMesh(mesh, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {{0, 1, 2}});
    moveMesh(mesh, 0, 0, 0, 0);
    rest();
  }
  // count loose vertices at the origin, all with the given normal.
  void restVertices(size_t count, Vec3 normal) {
    makeMesh(mesh, std::vector<Vec3>(count), {});
    for (FurVertex& v : mesh.vertices) v.normal = normal;
    rest();
  }
  void frame(float rotX = 0.0f, float rotY = 0.0f) {
    moveMesh(mesh, rotX, rotY, 0, 0);
    stepHair(dynamics, motion);
  }

 private:
  void rest() {
    dynamics.mesh = &mesh;
    initHairState(dynamics);
  }
};

TEST_F(RestingHairs, InitialisationPutsTheHairOnTheNormalAtRest) {
  restTriangle();
  for (const FurVertex& v : mesh.vertices) {
    EXPECT_EQ(v.hairDir, v.normal);
    EXPECT_EQ(v.stepDir, v.normal);
    EXPECT_EQ(v.velocity, Vec3{});
    EXPECT_EQ(v.force, Vec3{});
    EXPECT_EQ(v.timeStep, 0.05f);
    EXPECT_EQ(v.mass, 0.1f);
  }
  EXPECT_EQ(motion.hairDamping, 0.9f) << "the step's damping, from the record";
}

TEST_F(RestingHairs, HairAtRestStaysOnItsNormal) {
  restTriangle();
  for (int i = 0; i < 200; ++i) frame();
  for (const FurVertex& v : mesh.vertices) {
    EXPECT_TRUE(near(v.hairDir, {0, 0, 1}, 1e-6f)) << ::testing::PrintToString(v.hairDir);
    EXPECT_LT(length(v.velocity), 1e-5f);
  }
}

TEST_F(RestingHairs, FirstStepAfterARotationPointsTheHairAtTheOldTip) {
  restTriangle();
  const Vec3 oldTip = mesh.vertices[2].position + mesh.vertices[2].hairDir;
  frame(0.6f, 0.0f);
  const FurVertex& v = mesh.vertices[2];
  const Vec3 towardsOldTip = oldTip - v.position;

  // The spring turns the hair a little towards the new normal within the
  // step (at most dt^2 / m of the spring force), so the hair lies between
  // the two, much nearer the old tip.
  const float tipToNormal = angleBetween(towardsOldTip, v.normal);
  EXPECT_GT(tipToNormal, 0.3f);
  EXPECT_LT(angleBetween(v.hairDir, towardsOldTip), 0.15f * tipToNormal);
  EXPECT_NEAR(angleBetween(v.hairDir, towardsOldTip) + angleBetween(v.hairDir, v.normal), tipToNormal, 1e-4f);
}

TEST_F(RestingHairs, SwingOvershootsAndDiesOutAtTheNormal) {
  restTriangle();
  frame(0.6f, 0.0f);
  const FurVertex& v = mesh.vertices[1];
  // Signed lean about the x axis, relative to the normal.
  auto lean = [&] { return std::atan2(v.hairDir.y, v.hairDir.z) - std::atan2(v.normal.y, v.normal.z); };
  const float initial = lean();
  ASSERT_GT(std::fabs(initial), 0.3f);

  bool crossed = false;
  float early = 0.0f, late = 0.0f;
  for (int i = 1; i <= 300; ++i) {
    frame();
    crossed = crossed || lean() * initial < 0.0f;
    if (i <= 50) early = std::fmax(early, std::fabs(lean()));
    if (i > 100 && i <= 150) late = std::fmax(late, std::fabs(lean()));
  }
  EXPECT_TRUE(crossed) << "the spring should carry the hair past the normal";
  EXPECT_LT(late, 0.1f * early);
  EXPECT_LT(std::fabs(lean()), 1e-4f);
  EXPECT_LT(angleBetween(v.hairDir, v.normal), 1e-3f);
}

// Angle below the horizontal where 4 sin(theta), the spring across the hair,
// balances the weight across it, 2.81 sin(angle to straight down); solved by
// bisection in double precision.
double gravityRestAngle() {
  double lo = 0.0, hi = std::numbers::pi / 2;
  for (int i = 0; i < 100; ++i) {
    const double mid = 0.5 * (lo + hi);
    const double unbalanced = 4.0 * std::sin(mid) - 2.81 * std::sin(std::numbers::pi / 2 - mid);
    (unbalanced < 0.0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

TEST_F(RestingHairs, WithGravityTheHairSettlesWhereSpringAndWeightBalance) {
  restVertices(1, {1, 0, 0});
  motion.gravityOn = true;
  for (int i = 0; i < 2000; ++i) frame();
  const Vec3 d = mesh.vertices[0].hairDir;
  EXPECT_NEAR(d.z, 0.0f, 1e-6f);
  EXPECT_LT(d.y, 0.0f);
  EXPECT_NEAR(std::asin(-d.y), gravityRestAngle(), 1e-4);

  // Switched off again, the hair returns to the normal.
  motion.gravityOn = false;
  for (int i = 0; i < 2000; ++i) frame();
  EXPECT_TRUE(near(mesh.vertices[0].hairDir, {1, 0, 0}, 1e-5f));
}

TEST_F(RestingHairs, GravityIsTheWholeForceOfAHairOnItsNormal) {
  restVertices(1, {1, 0, 0});
  motion.gravityOn = true;
  frame();
  EXPECT_TRUE(near(mesh.vertices[0].tangentForce, {0, -2.81f, 0}, 1e-6f));
  EXPECT_EQ(mesh.vertices[0].force, Vec3{});
}

TEST_F(RestingHairs, KeyboardPushActsInTheNextStepOnly) {
  restVertices(40, {0, 0, 1});

  // Two presses before a step add up; nothing moves until the step.
  pushVerticesK(mesh);
  pushVerticesK(mesh);
  EXPECT_EQ(mesh.vertices[10].hairDir, (Vec3{0, 0, 1}));

  frame();
  const FurVertex& pushed = mesh.vertices[10];
  EXPECT_TRUE(near(pushed.tangentForce, {-6, 2, 0}, 1e-6f));
  EXPECT_EQ(pushed.force, Vec3{});
  EXPECT_LT(pushed.hairDir.x, -0.05f);
  EXPECT_GT(pushed.hairDir.y, 0.02f);
  EXPECT_EQ(mesh.vertices[8].hairDir, (Vec3{0, 0, 1}));  // not a pushed position

  // The next step sees only the spring pulling back towards +x, not the
  // push towards -x again.
  frame();
  EXPECT_GT(mesh.vertices[10].tangentForce.x, 0.0f);
  EXPECT_LT(length(mesh.vertices[10].tangentForce), 1.0f);
}

TEST_F(RestingHairs, HairStaysUnitLengthThroughMotionForcesAndGravity) {
  restTriangle();
  for (int i = 0; i < 400; ++i) {
    if (i % 37 == 0) motion.gravityOn = !motion.gravityOn;
    if (i % 11 == 0) mesh.vertices[i % 3].force += Vec3{5.0f, -3.0f, 1.0f};
    frame(0.2f * std::sin(0.1f * i), 0.15f * std::cos(0.07f * i));
    for (const FurVertex& v : mesh.vertices) {
      ASSERT_NEAR(length(v.hairDir), 1.0f, 1e-6f) << "frame " << i;
      // The velocity left behind is across the hair direction of the step.
      const Vec3 d = v.stepDir - v.velocity * (v.timeStep / motion.hairDamping);
      EXPECT_NEAR(dot(v.velocity, d), 0.0f, 1e-4f) << "frame " << i;
    }
  }
}

TEST(HairDynamics, RootMovedOntoItsOldTipKeepsItsDirection) {
  FurVertex v;
  v.normal = Vec3{0, 1, 0};
  v.hairDir = Vec3{0.6f, 0.8f, 0.0f};
  v.prevPosition = Vec3{0, 0, 0};
  v.position = v.prevPosition + v.hairDir;
  v.timeStep = kHairTimeStep;
  v.mass = kHairMass;
  updateHairVertex(v);
  EXPECT_TRUE(isFinite(v.hairDir));
  EXPECT_NEAR(length(v.hairDir), 1.0f, 1e-6f);
  // Only the spring acted, within one step: still close to where it was.
  EXPECT_LT(angleBetween(v.hairDir, {0.6f, 0.8f, 0.0f}), 0.1f);
}

}  // namespace

// A mesh with rest directions: each hair settles on its own, and rest
// directions equal to the normals give exactly the plain step.
TEST_F(RestingHairs, HairSettlesOnItsRestDirection) {
  restTriangle();
  const Vec3 leaning{0.0f, std::sin(0.8f), std::cos(0.8f)};
  mesh.hairRest = {leaning, mesh.vertices[1].normal, Vec3{-1.0f, 0.0f, 0.0f}};
  for (int step = 0; step < 400; ++step) frame();
  EXPECT_NEAR(angleBetween(mesh.vertices[0].hairDir, leaning), 0.0f, 1e-3f);
  EXPECT_NEAR(angleBetween(mesh.vertices[1].hairDir, mesh.vertices[1].normal), 0.0f, 1e-3f);
  EXPECT_NEAR(angleBetween(mesh.vertices[2].hairDir, Vec3{-1.0f, 0.0f, 0.0f}), 0.0f, 1e-3f);
}

TEST_F(RestingHairs, RestAlongTheNormalsIsThePlainStep) {
  FurMesh plain;
  makeMesh(plain, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {{0, 1, 2}});
  moveMesh(plain, 0, 0, 0, 0);
  HairDynamics plainDynamics;
  plainDynamics.mesh = &plain;
  initHairState(plainDynamics);
  restTriangle();
  for (int step = 0; step < 30; ++step) {
    moveMesh(plain, 0.02f, 0.01f, 0, 0);
    stepHair(plainDynamics, motion);
    moveMesh(mesh, 0.02f, 0.01f, 0, 0);
    mesh.hairRest.clear();
    for (const FurVertex& v : mesh.vertices) mesh.hairRest.push_back(v.normal);
    stepHair(dynamics, motion);
  }
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(mesh.vertices[i].hairDir, plain.vertices[i].hairDir) << "vertex " << i;
}

namespace {

// Where the step comes to rest, however long it ran to get near it.
struct SettleCase {
  const char* name;
  bool gravity;
  bool combed;  // rest directions of the hair's own, leaning off the normals
};

class SettlingHair : public RestingHairs, public ::testing::WithParamInterface<SettleCase> {
 protected:
  void SetUp() override {
    restTriangle();
    motion.gravityOn = GetParam().gravity;
    if (GetParam().combed) {
      mesh.hairRest = {Vec3{0.0f, std::sin(0.8f), std::cos(0.8f)}, mesh.vertices[1].normal,
                       Vec3{-std::sin(0.5f), 0.0f, std::cos(0.5f)}};
    }
  }
};

TEST_P(SettlingHair, LaysEachHairWhereTheStepComesToRestTheSameWayWhateverItsHistory) {
  // Two histories: a long quiet approach, and a pushed, turned one.
  for (int i = 0; i < 3000; ++i) frame();
  const std::vector<FurVertex> stepped = mesh.vertices;
  settleHairAtRest(dynamics, motion);
  const std::vector<FurVertex> settled = mesh.vertices;
  for (size_t i = 0; i < settled.size(); ++i) {
    EXPECT_LT(length(settled[i].hairDir - stepped[i].hairDir), 1e-4f) << "vertex " << i;
    EXPECT_NEAR(length(settled[i].hairDir), 1.0f, 1e-6f);
    EXPECT_EQ(settled[i].velocity, Vec3{});
    EXPECT_EQ(settled[i].stepDir, settled[i].hairDir);
  }
  // A still model's step barely moves the settled hair: it is the step's
  // own balance, not a place near it.
  frame();
  for (size_t i = 0; i < settled.size(); ++i) {
    EXPECT_LT(length(mesh.vertices[i].hairDir - settled[i].hairDir), 1e-6f) << "vertex " << i;
  }

  for (FurVertex& v : mesh.vertices) v.force += Vec3{2.0f, -1.0f, 0.5f};
  for (int i = 0; i < 700; ++i) frame(i < 20 ? 0.03f : 0.0f, 0.0f);
  frame(-0.6f, 0.0f);  // turned back by the 20 small turns' sum
  for (int i = 0; i < 500; ++i) frame();
  settleHairAtRest(dynamics, motion);
  for (size_t i = 0; i < settled.size(); ++i) {
    EXPECT_EQ(mesh.vertices[i].hairDir, settled[i].hairDir) << "vertex " << i;
  }
}

const SettleCase kSettleCases[] = {
    {"OnTheNormals", false, false},
    {"UnderGravity", true, false},
    {"CombedUnderGravity", true, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, SettlingHair, ::testing::ValuesIn(kSettleCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
