// The eight solver passes on small hand-made systems: spring forces and
// Jacobians, anchors, free motion, the Jacobi coupling and degenerate input.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "solver/springsolver.h"
#include "solver/tests/finite_system.h"

namespace {

// A system whose nodes are given in table order (even = anchor).
struct TestSystem {
  SpringSystem system;
  SpringSolver solver{&system, nullptr};

  TestSystem(double h, double c, const std::vector<Vec3d>& positions, double mass = 1.0) {
    system.timeStep = h;
    system.damping = c;
    for (const Vec3d& p : positions) addSpringNode(system, p, mass);
  }
  SpringNode& node(int i) { return *system.nodes[i]; }
};

void expectVecEq(Vec3d actual, Vec3d expected) {
  EXPECT_DOUBLE_EQ(actual.x, expected.x);
  EXPECT_DOUBLE_EQ(actual.y, expected.y);
  EXPECT_DOUBLE_EQ(actual.z, expected.z);
}

struct RestCase {
  Vec3d offset;  // second end minus first end
  double stiffness;
  Vec3d expectedJacobian;
};

TEST(SpringSolverSteps, SpringAtRestLengthHasNoForceUnitGainAndDirectionalJacobian) {
  const RestCase cases[] = {
      {{3, 0, 0}, 2.0, {2, 0, 0}},
      {{1, 2, 2}, 9.0, {1, 4, 4}},
      {{0, -4, 3}, 25.0, {0, 16, 9}},
  };
  for (const RestCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << "," << c.offset.y << ","
                                    << c.offset.z);
    const Vec3d a{0.5, -1.0, 2.0};
    TestSystem t(0.1, 0.0, {{}, a, {}, a + c.offset});
    Spring* s = addSpring(t.system, 1, 3, c.stiffness, length(c.offset));
    ASSERT_NE(s, nullptr);
    clearNodeAccumulators(t.solver);
    assembleStiffness(t.solver);
    computeSpringForces(t.solver);
    EXPECT_EQ(s->gain, 1.0);
    expectVecEq(s->force, {});
    expectVecEq(t.node(1).force, {});
    expectVecEq(t.node(3).force, {});
    expectVecEq(diagonalOf(*s->jacobian), c.expectedJacobian);
  }
}

struct DeformCase {
  const char* name;
  double restLength;
  double length;
  double towardsEachOther;  // +1: ends are pulled together, -1: pushed apart
};

TEST(SpringSolverSteps, StretchedSpringPullsTogetherAndCompressedPushesApart) {
  const DeformCase cases[] = {
      {"stretched", 1.0, 1.5, +1.0},
      {"slightly stretched", 2.0, 2.01, +1.0},
      {"compressed", 1.0, 0.5, -1.0},
      {"nearly closed", 1.0, 0.01, -1.0},
  };
  for (const DeformCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestSystem t(0.05, 0.1, {{}, {0, 0, 0}, {}, {c.length, 0, 0}});
    Spring* s = addSpring(t.system, 1, 3, 5.0, c.restLength);
    clearNodeAccumulators(t.solver);
    assembleStiffness(t.solver);
    computeSpringForces(t.solver);
    // A sits at the origin and B on +x: "towards each other" is +x for A.
    EXPECT_GT(t.node(1).force.x * c.towardsEachOther, 0.0);
    EXPECT_LT(t.node(3).force.x * c.towardsEachOther, 0.0);
    // Each end receives half of the spring force, in opposite directions.
    expectVecEq(t.node(1).force, s->force / 2.0);
    expectVecEq(t.node(3).force, s->force / -2.0);

    TestSystem moving(0.05, 0.1, {{}, {0, 0, 0}, {}, {c.length, 0, 0}});
    addSpring(moving.system, 1, 3, 5.0, c.restLength);
    runSolverSteps(moving.solver);
    const double after = length(moving.node(3).position - moving.node(1).position);
    if (c.towardsEachOther > 0)
      EXPECT_LT(after, c.length);
    else
      EXPECT_GT(after, c.length);
  }
}

TEST(SpringSolverSteps, UnitDeviationGivesFourTimesTheLinearForce) {
  struct Case {
    Vec3d b;
    double restLength;
    Vec3d expectedForce;  // on A, full spring force
  };
  // k = 3, A at the origin.
  const Case cases[] = {
      {{0, 2, 0}, 1.0, {0, 24, 0}},    // stretched by 1: linear 3 * -1 * (0,-2,0) = (0,6,0)
      {{1, 0, 0}, 2.0, {-12, 0, 0}},   // compressed by 1: linear 3 * 1 * (-1,0,0)
  };
  for (const Case& c : cases) {
    TestSystem t(0.1, 0.0, {{}, {0, 0, 0}, {}, c.b});
    Spring* s = addSpring(t.system, 1, 3, 3.0, c.restLength);
    computeSpringForces(t.solver);
    EXPECT_DOUBLE_EQ(s->gain, 4.0);
    expectVecEq(s->force, c.expectedForce);
    expectVecEq(t.node(1).force, c.expectedForce / 2.0);
  }
}

TEST(SpringSolverSteps, AnchorsNeverMove) {
  // Anchors 0 and 2 pulled and pushed by springs and given a velocity.
  TestSystem t(0.05, 0.2, {{0, 0, 0}, {1.4, 0, 0}, {0, 1, 0}, {0, 1.2, 0.2}});
  addSpring(t.system, 0, 1, 5.0, 1.0);   // stretched
  addSpring(t.system, 3, 2, 5.0, 0.5);   // compressed
  addSpring(t.system, 1, 3, 2.0, 1.5);
  t.node(0).velocity = {1, 2, 3};
  t.node(2).velocity = {-4, 0, 1};
  const Vec3d anchor0 = t.node(0).position;
  const Vec3d anchor2 = t.node(2).position;
  const Vec3d free1 = t.node(1).position;
  for (int step = 0; step < 50; ++step) {
    runSolverSteps(t.solver);
    ASSERT_TRUE(allFinite(t.system)) << step;
  }
  expectVecEq(t.node(0).position, anchor0);
  expectVecEq(t.node(2).position, anchor2);
  expectVecEq(t.node(0).velocity, {1, 2, 3});
  expectVecEq(t.node(2).velocity, {-4, 0, 1});
  EXPECT_GT(length(t.node(1).position - free1), 0.05);
}

TEST(SpringSolverSteps, OddNodeCountLeavesTheLastNodeAnAnchor) {
  TestSystem t(0.05, 0.1, {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
  ASSERT_EQ(t.system.nodeCount, 3);
  addSpring(t.system, 1, 2, 20.0, 1.0);
  t.node(2).velocity = {0, 1, 0};
  const Vec3d last = t.node(2).position;
  const Vec3d free1 = t.node(1).position;
  for (int step = 0; step < 20; ++step) runSolverSteps(t.solver);
  expectVecEq(t.node(2).position, last);
  EXPECT_GT(t.node(1).position.x, free1.x);  // pulled towards the last node
}

TEST(SpringSolverSteps, SingleNodeSystemMovesNothing) {
  TestSystem t(0.1, 0.1, {{1, 2, 3}});
  t.node(0).velocity = {5, 5, 5};
  t.node(0).force = {7, 0, 0};
  for (int step = 0; step < 10; ++step) runSolverSteps(t.solver);
  expectVecEq(t.node(0).position, {1, 2, 3});
  expectVecEq(t.node(0).velocity, {5, 5, 5});
}

TEST(SpringSolverSteps, FreeNodeWithoutSpringsDriftsByStepTimesVelocityAndIsDamped) {
  struct Case {
    double h, c, mass;
    Vec3d velocity;
  };
  const Case cases[] = {
      {0.5, 0.0, 1.0, {2, -4, 1}},
      {0.1, 0.3, 0.01, {0, 0, -10}},
      {1.0 / 60.0, 2.0, 5.0, {0.25, 0.5, 0.75}},
  };
  for (const Case& c : cases) {
    TestSystem t(c.h, c.c, {{}, {1, 1, 1}}, c.mass);
    t.node(1).velocity = c.velocity;
    runSolverSteps(t.solver);
    expectVecEq(t.node(1).position, Vec3d{1, 1, 1} + c.velocity * c.h);
    expectVecEq(t.node(1).velocity, c.velocity / 1.1);
    expectVecEq(t.node(1).deltaV, {});
  }
}

TEST(SpringSolverSteps, NothingMovesWithoutForcesOrVelocities) {
  // A triangle of free nodes tied to anchors, every spring at its rest length.
  TestSystem t(0.05, 0.1, {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {0, 1, 0}, {0, 1, 1}});
  const int pairs[][2] = {{0, 1}, {2, 3}, {4, 5}, {1, 3}, {3, 5}, {5, 1}, {3, 1}};
  for (const auto& p : pairs)
    addSpring(t.system, p[0], p[1], 10.0,
              length(t.node(p[0]).position - t.node(p[1]).position));
  std::vector<Vec3d> before;
  for (int i = 0; i < 6; ++i) before.push_back(t.node(i).position);
  for (int step = 0; step < 100; ++step) runSolverSteps(t.solver);
  for (int i = 0; i < 6; ++i) {
    expectVecEq(t.node(i).position, before[i]);
    expectVecEq(t.node(i).velocity, {});
  }
}

TEST(SpringSolverSteps, JacobiReadsTheNeighbourThroughTheSecondEnd) {
  // k = 1 along x at rest, h = 0.5, c = 0, m = 1: both system-matrix x
  // entries are 1.25, so each first estimate is 0.8 * 0.25 * (relative
  // velocity). Node 1 lists the spring and is corrected by node 3's estimate;
  // node 3 lists nothing and keeps its own.
  TestSystem t(0.5, 0.0, {{}, {0, 0, 0}, {}, {1, 0, 0}});
  addSpring(t.system, 1, 3, 1.0, 1.0);
  ASSERT_NE(t.node(1).links, nullptr);
  ASSERT_EQ(t.node(3).links, nullptr);
  t.node(3).velocity = {2, 0, 0};
  runSolverSteps(t.solver);
  EXPECT_DOUBLE_EQ(t.node(1).deltaV.x, 0.32);  // 0.4 corrected by 0.5*0.8*0.5*(-0.4)
  EXPECT_DOUBLE_EQ(t.node(3).deltaV.x, -0.4);
  EXPECT_DOUBLE_EQ(t.node(1).deltaV.y, 0.0);
}

TEST(SpringSolverSteps, ZeroLengthSpringsStayFiniteAndExertNothing) {
  for (double restLength : {0.0, 0.5}) {
    SCOPED_TRACE(restLength);
    TestSystem t(0.05, 0.1, {{}, {1, 1, 1}, {}, {1, 1, 1}});
    Spring* s = addSpring(t.system, 1, 3, 10.0, restLength);
    Spring* self = addSpring(t.system, 3, 3, 10.0, restLength);
    ASSERT_NE(self, nullptr);
    for (int step = 0; step < 10; ++step) runSolverSteps(t.solver);
    EXPECT_TRUE(allFinite(t.system));
    expectVecEq(diagonalOf(*s->jacobian), {});
    expectVecEq(s->force, {});
    expectVecEq(t.node(1).position, {1, 1, 1});
    expectVecEq(t.node(3).position, {1, 1, 1});
  }
}

TEST(SpringSolverSteps, ZeroSystemMatrixDiagonalGivesNoVelocityChangeOnThatAxis) {
  // Massless free node without damping on a spring at rest along x: only
  // the x entry of its system matrix is non-zero.
  TestSystem t(0.1, 0.0, {{0, 0, 0}, {1, 0, 0}}, 0.0);
  addSpring(t.system, 0, 1, 4.0, 1.0);
  t.node(1).velocity = {2, 1, 0};
  runSolverSteps(t.solver);
  EXPECT_TRUE(allFinite(t.system));
  const Vec3d inv = diagonalOf(*t.node(1).inverseDiagonal);
  EXPECT_GT(inv.x, 0.0);
  EXPECT_EQ(inv.y, 0.0);
  EXPECT_EQ(inv.z, 0.0);
  // Without mass the implicit step cancels the motion along the spring
  // entirely, and leaves the unstiffened axis alone.
  EXPECT_NEAR(t.node(1).deltaV.x, -2.0, 1e-12);
  EXPECT_EQ(t.node(1).deltaV.y, 0.0);
  EXPECT_DOUBLE_EQ(t.node(1).position.y, 0.1);

  TestSystem alone(0.1, 0.0, {{}, {0, 0, 0}}, 0.0);
  alone.node(1).velocity = {1, 0, 0};
  runSolverSteps(alone.solver);
  EXPECT_TRUE(allFinite(alone.system));
  expectVecEq(diagonalOf(*alone.node(1).inverseDiagonal), {});
  expectVecEq(alone.node(1).position, {0.1, 0, 0});
}

TEST(SpringSolverSteps, CountsBeyondTheTablesAreNotFollowed) {
  TestSystem t(0.5, 0.0, {{}, {0, 0, 0}});
  t.node(1).velocity = {1, 0, 0};
  t.system.nodeCount = kMaxSpringNodes + 10;
  t.system.springCount = 7;
  runSolverSteps(t.solver);
  expectVecEq(t.node(1).position, {0.5, 0, 0});
}

TEST(SpringSolverSteps, SolverOwningItsSystemStepsIt) {
  auto system = std::make_unique<SpringSystem>();
  system->timeStep = 0.25;
  addSpringNode(*system, {}, 1.0);
  addSpringNode(*system, {}, 1.0)->velocity = {0, 0, 4};
  std::unique_ptr<SpringSolver> solver = makeSpringSolver(std::move(system));
  ASSERT_NE(solver->system, nullptr);
  EXPECT_EQ(solver->system, solver->ownedSystem.get());
  runSolverSteps(*solver);
  expectVecEq(solver->system->nodes[1]->position, {0, 0, 1});

  SpringSolver empty;
  runSolverSteps(empty);  // a solver without a system is a no-op
  EXPECT_EQ(empty.system, nullptr);
}

}  // namespace
