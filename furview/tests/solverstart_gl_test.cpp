// Settings that ask for the spring solver on a mesh above its size: the
// scene starts with the hair step and says why on standard error, where
// a mesh the solver can hold starts with the solver and no warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "furview/modelload.h"
#include "furview/scene/scenecreate.h"
#include "settings/settings.h"
#include "solver/springbuilder.h"
#include "testsupport/gl_context.h"
#include "testsupport/temp_folder.h"

namespace {

// A flat square of side x side vertices in two triangles per cell.
std::string gridModel(int side) {
  std::string text;
  // Vertices are written row by row, so the vertex at column x and row y gets the 1-based OBJ
  // index y * side + x + 1, which the face indices below rely on; with a side of 3, the vertex at
  // x 1, y 1 is index 5.
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) text += "v " + std::to_string(x) + " " + std::to_string(y) + " 0\n";
  }
  // Cells stop one short of each edge, so a side of n gives (n - 1)^2 cells and twice as many
  // triangles; the vertex count is n^2, which is 25600 for a side of 160 and 1600 for a side of
  // 40.
  for (int y = 0; y + 1 < side; ++y) {
    for (int x = 0; x + 1 < side; ++x) {
      // a is the cell's lower-left corner, b the vertex to its right, c the one a row above, and d
      // the diagonal corner; for the first cell of a side-3 grid these are 1, 2, 4 and 5.
      const int a = y * side + x + 1;
      const int b = a + 1;
      const int c = a + side;
      const int d = c + 1;
      // The two triangles a-b-d and a-d-c share the diagonal a-d and are wound the same way round.
      text += "f " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(d) + "\n";
      text += "f " + std::to_string(a) + " " + std::to_string(d) + " " + std::to_string(c) + "\n";
    }
  }
  return text;
}

struct SolverStartCase {
  const char* name;
  int side;       // of the grid
  bool askSolver;  // dynamics.driver = "spring_solver"
  // solverDrives expects both a solver object and springSolver as the preset's driver after start;
  // warned expects exactly one warning line.
  bool solverDrives;
  bool warned;
};

class SolverAtStart : public ::testing::TestWithParam<SolverStartCase> {};

TEST_P(SolverAtStart, DrivesOrWarnsWhy) {
  FUR_REQUIRE_GL();
  const SolverStartCase& c = GetParam();
  TempFolder folder("solver-start");
  const std::string model = folder.write("grid.obj", gridModel(c.side));
  ObjReadResult read = readUserModel(model);
  ASSERT_FALSE(read.failure.has_value());
  FurPreset settings = *settingsForPreset("furdog");
  // Few shells and a small texture keep the growth done at start small; only the grid's size
  // decides each case.
  settings.growth.shellCount = 4;
  settings.growth.textureSize = 16;
  if (c.askSolver) settings.dynamics.hairDriver = HairDriver::springSolver;
  SceneStart start = startFurScene(settings, std::move(read.model), FUR_RUNTIME_DIR, nullptr);
  ASSERT_FALSE(start.failure.has_value());
  FurScene& scene = *start.scene;
  // This first checks that the grid's side really puts the fur mesh on the expected side of the
  // solver's limit, so each case's outcome rests on the mesh size.
  const size_t vertices = scene.viewer->scene.object->furMesh->vertices.size();
  EXPECT_EQ(vertices > static_cast<size_t>(kMaxSpringVertices), c.side * c.side > kMaxSpringVertices);
  EXPECT_EQ(scene.solver != nullptr, c.solverDrives);
  EXPECT_EQ(scene.viewer->preset.dynamics.hairDriver == HairDriver::springSolver, c.solverDrives);
  // With no warning expected the list must be empty; the streamed text is only evaluated when it
  // is not, so at(0) then has an element.
  if (!c.warned) {
    EXPECT_TRUE(start.warnings.empty()) << start.warnings.at(0).text;
    return;
  }
  ASSERT_EQ(start.warnings.size(), 1u);
  EXPECT_EQ(start.warnings[0].stream, Stream::err);
  // The warning quotes the solver's refusal with the fur mesh's own vertex count, names the hair
  // step that takes over, and ends with a newline as a single line.
  EXPECT_EQ(start.warnings[0].text,
            "furview: warning: dynamics.driver = \"spring_solver\" cannot be used: The spring solver holds at most " +
                std::to_string(kMaxSpringVertices) + " vertices; this mesh has " + std::to_string(vertices) +
                ". The per-vertex hair step drives the hair.\n");
  EXPECT_EQ(scene.solverUnavailable.empty(), false) << "the panel greys the choice out too";
}

// Only asking for the solver above its size warns; asking for the hair step on the same large grid
// refuses nothing, so it neither drives the solver nor warns.
const SolverStartCase kCases[] = {
    {"SolverAboveItsSize", 160, true, false, true},
    {"HairStepAboveItsSize", 160, false, false, false},
    {"SolverWithinItsSize", 40, true, true, false},
};

INSTANTIATE_TEST_SUITE_P(Grids, SolverAtStart, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
