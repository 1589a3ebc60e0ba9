// The brush's tools on a flat sheet, strokes undone and redone, the
// history's limit, and the mirror partner.
#include <gtest/gtest.h>

#include <cmath>

#include "furmesh/furmesh.h"
#include "furmesh/tests/mesh_fixtures.h"
#include "groom/groombrush.h"
#include "groom/groompick.h"

using namespace furtest;

namespace {

// An n x n sheet of vertices one unit apart in z = 0, facing +z.
struct Sheet : ::testing::Test {
  // The fixture's mesh, groom, frame neighbours and face grid are rebuilt for each test, so a test
  // may change any of them freely.
  FurMesh mesh;
  Groom groom;
  std::vector<uint32_t> neighbours;
  UniformGrid grid;
  // Eleven gives 121 vertices and 200 faces; the centre vertex (5, 5) has five units of sheet on
  // every side, so radii up to 3 stay on the sheet.
  static constexpr int n = 11;

  void SetUp() override {
    std::vector<Vec3> positions;
    std::vector<std::array<int, 3>> faces;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) positions.push_back(Vec3{static_cast<float>(x), static_cast<float>(y), 0});
    for (int y = 0; y + 1 < n; ++y)
      for (int x = 0; x + 1 < n; ++x) {
        const int a = y * n + x;
        // Each unit square with lower-left vertex a is split along its diagonal, e.g. a = 0 gives
        // faces {0, 1, 12} and {0, 12, 11}.
        faces.push_back({a, a + 1, a + n + 1});
        faces.push_back({a, a + n + 1, a + n});
      }
    makeMesh(mesh, positions, faces);
    // The mesh is posed (all arguments zero) before the grid is built, because buildFaceGrid reads
    // the faces' current positions.
    moveMesh(mesh, 0, 0, 0, 0);
    groom = plainGroom(mesh.vertices.size());
    neighbours = groomFrameNeighbours(mesh);
    grid = buildFaceGrid(mesh);
  }
  // Row-major index with x fastest, e.g. at(5, 5) = 5 * 11 + 5 = 60.
  static uint32_t at(int x, int y) { return static_cast<uint32_t>(y * n + x); }

  // Finds the vertices under the brush through the grid, then applies one dab to them; all dabs
  // given the same stroke are gathered there until finishStroke. The direction defaults to zero,
  // and only the comb test passes one.
  void dab(const GroomBrush& brush, Vec3 centre, GroomStroke& stroke, Vec3 direction = {}) {
    std::vector<uint32_t> under;
    std::vector<uint8_t> seen;
    verticesWithin(grid, mesh, centre, brush.radius, under, seen);
    applyBrushDab(groom, mesh, neighbours, under, brush, centre, direction, stroke);
  }
};

struct ToolCase {
  const char* name;
  GroomTool tool;
  float centreLength, centreDensity;  // at the dab's centre after two full dabs
};

class SheetTools : public Sheet, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(SheetTools, ActAtTheCentreAndNotBeyondTheRadius) {
  // Radius 2 around (5, 5): vertex (7, 5) lies exactly on the rim and (8, 5) lies outside it.
  GroomBrush brush{GetParam().tool, 2.0f, 1.0f};
  GroomStroke stroke;
  dab(brush, Vec3{5, 5, 0}, stroke);
  dab(brush, Vec3{5, 5, 0}, stroke);
  // The table's values come from two dabs on a plain groom of length 1 and density 1: longer gives
  // 1.5, shorter 0.5, thinner brings density down to 0, and denser leaves it at its top value of
  // 1.
  EXPECT_FLOAT_EQ(groom.vertices[at(5, 5)].length, GetParam().centreLength);
  EXPECT_FLOAT_EQ(groom.vertices[at(5, 5)].density, GetParam().centreDensity);
  EXPECT_EQ(groom.vertices[at(8, 5)], GroomVertex{}) << "three units away, outside the radius";
  EXPECT_EQ(groom.vertices[at(7, 5)], GroomVertex{}) << "at the rim the falloff is 0";
}

INSTANTIATE_TEST_SUITE_P(Groom, SheetTools,
                         ::testing::Values(ToolCase{"longer", GroomTool::longer, 1.5f, 1.0f},
                                           ToolCase{"shorter", GroomTool::shorter, 0.5f, 1.0f},
                                           ToolCase{"thinner_to_bald", GroomTool::thinner, 1.0f, 0.0f},
                                           ToolCase{"denser_stays_full", GroomTool::denser, 1.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sheet, CombLaysTheHairAlongTheStroke) {
  GroomBrush brush{GroomTool::comb, 2.0f, 1.0f};
  GroomStroke stroke;
  dab(brush, Vec3{5, 5, 0}, stroke, Vec3{0, 1, 0});
  const uint32_t v = at(5, 5);
  // The frame is rebuilt from the normal and the edge to the frame neighbour, so (combU, combV)
  // can be turned back into a direction on the surface.
  const Vec3 tangent = groomTangent(mesh.vertices[v].normal, mesh.vertices[neighbours[v]].position - mesh.vertices[v].position);
  const Vec3 rest = combRestDirection(mesh.vertices[v].normal, tangent, groom.vertices[v]);
  // A full-strength stroke along +y gives a unit comb, and the rest direction leans
  // kMaxCombRadians from the +z normal toward +y, with no x part.
  EXPECT_NEAR(std::hypot(groom.vertices[v].combU, groom.vertices[v].combV), 1.0f, 1e-5f);
  EXPECT_NEAR(rest.x, 0.0f, 1e-5f);
  EXPECT_NEAR(rest.y, std::sin(kMaxCombRadians), 1e-5f);
}

TEST_F(Sheet, SmoothEvensOutAStep) {
  // Columns 0 to 4 get length 3 and the rest keep 1, so the step between (4, 5) and (5, 5) starts
  // at 2.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < 5; ++x) groom.vertices[at(x, y)].length = 3.0f;
  GroomBrush brush{GroomTool::smooth, 3.0f, 1.0f};
  GroomStroke stroke;
  const float stepBefore = groom.vertices[at(4, 5)].length - groom.vertices[at(5, 5)].length;
  // Centred midway across the step, smoothing must shrink it below 1.2 without flattening or
  // reversing it.
  dab(brush, Vec3{4.5f, 5, 0}, stroke);
  const float stepAfter = groom.vertices[at(4, 5)].length - groom.vertices[at(5, 5)].length;
  EXPECT_LT(stepAfter, stepBefore * 0.6f);
  EXPECT_GT(stepAfter, 0.0f);
}

TEST_F(Sheet, UndoAndRedoGiveBackEachStrokeExactly) {
  const Groom start = groom;
  GroomHistory history;
  GroomStroke stroke;
  // The stroke object is reused, so the two thinner dabs below become a single history step that
  // one undo takes back.
  dab(GroomBrush{GroomTool::longer, 2.0f, 0.7f}, Vec3{3, 3, 0}, stroke);
  finishStroke(history, stroke, groom);
  const Groom afterFirst = groom;
  dab(GroomBrush{GroomTool::thinner, 3.0f, 1.0f}, Vec3{4, 3, 0}, stroke);
  dab(GroomBrush{GroomTool::thinner, 3.0f, 1.0f}, Vec3{5, 3, 0}, stroke);
  finishStroke(history, stroke, groom);
  const Groom afterSecond = groom;
  std::vector<uint32_t> changed;
  ASSERT_TRUE(undoGroom(history, groom, changed));
  EXPECT_EQ(groom, afterFirst);
  EXPECT_FALSE(changed.empty());
  ASSERT_TRUE(undoGroom(history, groom, changed));
  EXPECT_EQ(groom, start);
  // Undoing past the first stroke fails and leaves the groom at its start.
  EXPECT_FALSE(undoGroom(history, groom, changed));
  ASSERT_TRUE(redoGroom(history, groom, changed));
  ASSERT_TRUE(redoGroom(history, groom, changed));
  EXPECT_EQ(groom, afterSecond);
  EXPECT_FALSE(redoGroom(history, groom, changed));
  // A new stroke after an undo drops what could have been redone.
  ASSERT_TRUE(undoGroom(history, groom, changed));
  dab(GroomBrush{GroomTool::shorter, 1.5f, 1.0f}, Vec3{8, 8, 0}, stroke);
  finishStroke(history, stroke, groom);
  EXPECT_FALSE(redoGroom(history, groom, changed));
}

TEST_F(Sheet, HistoryKeepsTheLastStepsOnly) {
  GroomHistory history;
  const Groom start = groom;
  // The loop records five more strokes than the history keeps, alternating longer and shorter at
  // one spot.
  for (size_t i = 0; i < kGroomUndoSteps + 5; ++i) {
    GroomStroke stroke;
    dab(GroomBrush{i % 2 == 0 ? GroomTool::longer : GroomTool::shorter, 1.5f, 0.5f}, Vec3{5, 5, 0}, stroke);
    finishStroke(history, stroke, groom);
  }
  std::vector<uint32_t> changed;
  size_t undone = 0;
  while (undoGroom(history, groom, changed)) ++undone;
  EXPECT_EQ(undone, kGroomUndoSteps);
  EXPECT_GE(kGroomUndoSteps, 50u);
  // The five strokes that can no longer be undone are an odd number of alternating ones and end on
  // a longer stroke, so the groom is not expected to come back to its start.
  EXPECT_NE(groom, start) << "the five oldest strokes are no longer undone";
}

TEST_F(Sheet, AStrokeThatChangesNothingIsNoStep) {
  GroomHistory history;
  GroomStroke stroke;
  // Denser on full density changes no value, so finishStroke adds no undo step.
  dab(GroomBrush{GroomTool::denser, 2.0f, 1.0f}, Vec3{5, 5, 0}, stroke);
  finishStroke(history, stroke, groom);
  EXPECT_TRUE(history.undo.empty());
}

TEST(MirrorPartner, IsTheVertexAtTheMirrorImage) {
  // Points 0 and 1 are mirror images across x, and 1 and 2 across y. The image of point 3 is
  // (-0.3, 0.2, 0.1), which has no point within 0.1, and the off axis never gives a partner.
  const std::vector<Vec3> offsets{{-1, 0.5f, 0}, {1, 0.5f, 0}, {1, -0.5f, 0}, {0.3f, 0.2f, 0.1f}};
  const UniformGrid grid = buildPointGrid(offsets);
  EXPECT_EQ(mirrorPartner(grid, offsets, 0, MirrorAxis::x, 0.1f), 1u);
  EXPECT_EQ(mirrorPartner(grid, offsets, 1, MirrorAxis::y, 0.1f), 2u);
  EXPECT_FALSE(mirrorPartner(grid, offsets, 3, MirrorAxis::x, 0.1f).has_value());
  EXPECT_FALSE(mirrorPartner(grid, offsets, 0, MirrorAxis::off, 0.1f).has_value());
}

}  // namespace
