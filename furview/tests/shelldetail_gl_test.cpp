// The shell detail on a real scene: automatic follows the window's size (a
// resize makes the surface again for the new target, and back), shells by
// screen size thin the shells on a small window, and a model whose surface
// cannot be simplified keeps every face with a warning; the shell face lists
// wait for the first surface when the detail is not full.
#include <gtest/gtest.h>

#include <epoxy/gl.h>
#include <GL/freeglut.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "furview/modelload.h"
#include "furview/shelldetail.h"
#include "furview/tests/runtime_scene_test.h"
#include "render/furgeometry.h"
#include "render/furobject.h"
#include "settings/settings.h"
#include "testsupport/gl_context.h"
#include "testsupport/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A latitude-longitude ball of 2 x slices x (stacks - 1) triangles, one
// furred material; when collapsedRun, a second material follows whose
// triangles each have their three corners at one point (nothing to keep).
std::string ballObj(int slices, int stacks, bool collapsedRun) {
  std::ostringstream obj;
  obj << "mtllib ball.mtl\ng ball\nusemtl fur\nv 0 1 0\n";
  for (int ring = 1; ring < stacks; ++ring) {
    const double theta = M_PI * ring / stacks;
    for (int s = 0; s < slices; ++s) {
      const double phi = 2 * M_PI * s / slices;
      obj << "v " << std::sin(theta) * std::cos(phi) << ' ' << std::cos(theta) << ' '
          << -std::sin(theta) * std::sin(phi) << '\n';
    }
  }
  obj << "v 0 -1 0\n";
  const int south = 2 + (stacks - 1) * slices;
  const auto at = [&](int ring, int s) { return 2 + (ring - 1) * slices + (s % slices); };
  for (int s = 0; s < slices; ++s) obj << "f 1 " << at(1, s) << ' ' << at(1, s + 1) << '\n';
  for (int ring = 1; ring + 1 < stacks; ++ring) {
    for (int s = 0; s < slices; ++s) {
      obj << "f " << at(ring, s) << ' ' << at(ring + 1, s) << ' ' << at(ring + 1, s + 1) << '\n';
      obj << "f " << at(ring, s) << ' ' << at(ring + 1, s + 1) << ' ' << at(ring, s + 1) << '\n';
    }
  }
  for (int s = 0; s < slices; ++s) obj << "f " << south << ' ' << at(stacks - 1, s + 1) << ' ' << at(stacks - 1, s) << '\n';
  if (collapsedRun) {
    obj << "g speck\nusemtl speck\n";
    const int first = south + 1;
    for (int k = 0; k < 12; ++k) obj << "v 0.2 0.3 1.0\n";
    for (int k = 0; k < 4; ++k) obj << "f " << first + 3 * k << ' ' << first + 3 * k + 1 << ' ' << first + 3 * k + 2 << '\n';
  }
  return obj.str();
}

constexpr const char* kBallMaterials = "newmtl fur\nKd 0.55 0.4 0.25\nF\nnewmtl speck\nKd 0.2 0.2 0.2\nF\n";

// furview's scene on the model with the furdog preset and the detail given
// at start.
std::unique_ptr<FurScene> startBallWithDetail(const TempFolder& folder, int slices, int stacks, bool collapsedRun,
                                                    int32_t detail) {
  folder.write("ball.mtl", std::string(kBallMaterials));
  const std::string path = folder.write("ball.obj", ballObj(slices, stacks, collapsedRun));
  ObjReadResult read = readUserModel(path);
  if (read.failure) return nullptr;
  FurPreset settings = *settingsForPreset("furdog");
  settings.surface.shellDetail = detail;
  SceneStart start = startFurScene(settings, std::move(read.model), FUR_RUNTIME_DIR, nullptr);
  if (start.failure) return nullptr;
  return std::move(start.scene);
}

// furview's scene on the model with its defaults (automatic detail).
std::unique_ptr<FurScene> startBall(const TempFolder& folder, int slices, int stacks, bool collapsedRun) {
  return startBallWithDetail(folder, slices, stacks, collapsedRun, kShellDetailAutomatic);
}

class ShellDetailScene : public RuntimeSceneTest {
 protected:
  size_t shellFaces() const { return shellSurfaceFaces(*scene->viewer->scene.object->furMesh).size(); }
  size_t faces() const { return scene->viewer->scene.object->furMesh->faces.size(); }

  TempFolder folder{"shelldetail"};
};

TEST_F(ShellDetailScene, AutomaticFollowsTheWindowsSize) {
  // 52,320 triangles: a 720-pixel window asks for about 20,000 (less than
  // half), a 256-pixel one for the floor of 5000.
  scene = startBall(folder, 240, 110, false);
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(resizeTestWindow(256, 256));
  placeView();
  const size_t smallTarget = scene->shellTarget;
  const size_t smallFaces = shellFaces();
  EXPECT_EQ(smallTarget, kMinAutomaticShellTriangles);
  EXPECT_NEAR(static_cast<double>(smallFaces), static_cast<double>(smallTarget), 0.2 * smallTarget);

  ASSERT_TRUE(resizeTestWindow(720, 720));
  placeView();
  const size_t largeTarget = scene->shellTarget;
  EXPECT_GT(largeTarget, 3 * smallTarget);
  EXPECT_LT(largeTarget * 2, faces());
  EXPECT_NEAR(static_cast<double>(shellFaces()), static_cast<double>(largeTarget), 0.2 * largeTarget);
  // The frame draws the new surface's shell records.
  FramePath path;
  runFrame(*scene->viewer, path);
  EXPECT_EQ(scene->viewer->scene.object->geometry.shell.size(), shellFaces() * 3);

  ASSERT_TRUE(resizeTestWindow(256, 256));
  placeView();
  EXPECT_EQ(scene->shellTarget, smallTarget);
  EXPECT_NEAR(static_cast<double>(shellFaces()), static_cast<double>(smallFaces), 0.05 * smallFaces);
  EXPECT_TRUE(scene->shellDetailWarning.empty());
}

// Over a shell surface of its own the texture is laid in patches as large
// as the model's faces: the programs that do it are made, and every face
// may then read any texel, so each shell's list keeps every face while the
// shell has strands. Every face again takes the patches away.
TEST_F(ShellDetailScene, AShellSurfaceLaysTheTextureInPatches) {
  scene = startBall(folder, 240, 110, false);
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(resizeTestWindow(256, 256));
  placeView();
  FurObject& object = *scene->viewer->scene.object;
  const FurMesh& mesh = *object.furMesh;
  ASSERT_FALSE(mesh.shellFaces.empty());
  // The ball's faces: about 4 pi / 52,320 of area each.
  EXPECT_NEAR(mesh.shellPatchSize, std::sqrt(4.0 * M_PI / static_cast<double>(faces())), 0.2 * mesh.shellPatchSize);
  EXPECT_TRUE(object.groomShading);
  EXPECT_NE(object.programs.strandPatchParam, nullptr);
  const ShellFaceIndexData lists = buildShellFaceIndexData(mesh, *object.shellSet);
  ASSERT_EQ(lists.furredFaces.size(), shellFaces());
  EXPECT_EQ(lists.count[1], shellFaces());

  setShellDetail(object, 0, scene->viewer->preset.surface.shellSpacing);
  EXPECT_EQ(mesh.shellPatchSize, 0.0f);
  const ShellFaceIndexData every = buildShellFaceIndexData(mesh, *object.shellSet);
  ASSERT_EQ(every.furredFaces.size(), faces());
  // Small faces with their own footprints: some show nothing on the top shell.
  EXPECT_LT(every.count.back(), faces());
}

TEST_F(ShellDetailScene, ShellsByScreenSizeThinTheShellsOnASmallWindowOnly) {
  scene = startBall(folder, 48, 32, false);
  ASSERT_NE(scene, nullptr);
  FurObject& object = *scene->viewer->scene.object;
  ASSERT_TRUE(resizeTestWindow(256, 256));
  placeView();
  EXPECT_EQ(object.shellStride, 1);  // off by default
  scene->viewer->preset.surface.shellsByScreenSize = true;
  placeView();
  const int smallStride = object.shellStride;
  EXPECT_GT(smallStride, 1);
  // A frame draws with the stride (the outermost shell among them).
  FramePath path;
  runFrame(*scene->viewer, path);
  ASSERT_TRUE(resizeTestWindow(720, 720));
  placeView();
  EXPECT_LT(object.shellStride, smallStride);
  scene->viewer->preset.surface.shellsByScreenSize = false;
  placeView();
  EXPECT_EQ(object.shellStride, 1);
}

struct FallbackCase {
  std::string name;
  bool collapsedRun;
  int32_t detail;  // a budget or automatic
  bool keepsEveryFace;
};

class ShellDetailFallback : public ShellDetailScene, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(ShellDetailFallback, KeepsEveryFaceWithAWarningWhenTheSurfaceCannotBeMade) {
  const FallbackCase& c = GetParam();
  scene = startBall(folder, 96, 64, c.collapsedRun);
  ASSERT_NE(scene, nullptr);
  scene->viewer->preset.surface.shellDetail = c.detail;
  // 12,096 triangles 150 pixels in radius: automatic asks for its floor of
  // 5000.
  updateShellDetail(*scene, 150.0);
  ASSERT_NE(scene->shellTarget, 0u);
  if (c.keepsEveryFace) {
    EXPECT_NE(scene->shellDetailWarning.find("left no faces"), std::string::npos) << scene->shellDetailWarning;
    EXPECT_EQ(shellFaces(), faces());
  } else {
    EXPECT_EQ(scene->shellDetailWarning, "");
    EXPECT_LT(shellFaces(), faces() / 2);
  }
  // The shell face lists follow the surface the shells are drawn over.
  ShellFaceIndex& index = scene->viewer->scene.object->shellIndex;
  ASSERT_TRUE(finishShellFaceIndex(index, true));
  EXPECT_LE(index.data.furredFaces.size(), shellFaces());
  EXPECT_GT(index.data.furredFaces.size(), shellFaces() / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Models, ShellDetailFallback,
    ::testing::Values(FallbackCase{"BallIsSimplified", false, kShellDetailAutomatic, false},
                      FallbackCase{"BudgetOnABall", false, 3000, false},
                      FallbackCase{"ARunThatCollapsesKeepsEveryFace", true, kShellDetailAutomatic, true},
                      FallbackCase{"ABudgetThatCollapsesARunKeepsEveryFace", true, 3000, true}),
    [](const auto& info) { return info.param.name; });

// ---- the first face lists ----------------------------------------------------

struct FirstListsCase {
  std::string name;
  int slices, stacks;
  int32_t detail;
  bool listsAtStart;     // built with the scene (full detail: nothing to wait for)
  bool simplifiedFirst;  // the first surface is a simplified one
  friend void PrintTo(const FirstListsCase& c, std::ostream* os) { *os << c.name; }
};

class FirstShellLists : public ShellDetailScene, public ::testing::WithParamInterface<FirstListsCase> {};

TEST_P(FirstShellLists, AreBuiltOnceForTheFirstSurface) {
  const FirstListsCase& c = GetParam();
  scene = startBallWithDetail(folder, c.slices, c.stacks, false, c.detail);
  ASSERT_NE(scene, nullptr);
  ShellFaceIndex& index = scene->viewer->scene.object->shellIndex;
  EXPECT_EQ(index.pending.valid(), c.listsAtStart);
  // 150 pixels in radius: automatic asks for its floor of 5000.
  updateShellDetail(*scene, 150.0);
  EXPECT_EQ(shellFaces() < faces(), c.simplifiedFirst);
  ASSERT_TRUE(finishShellFaceIndex(index, true));
  // Every shell face of the ball is furred: the lists hold them all.
  EXPECT_EQ(index.data.furredFaces.size(), shellFaces());
  // A frame at the same size changes nothing: the lists stay.
  updateShellDetail(*scene, 150.0);
  EXPECT_TRUE(index.uploaded);
  EXPECT_FALSE(index.pending.valid());
}

INSTANTIATE_TEST_SUITE_P(
    Details, FirstShellLists,
    ::testing::Values(FirstListsCase{"BigModelAutomatic", 96, 64, kShellDetailAutomatic, false, true},
                      FirstListsCase{"SmallModelAutomaticKeepsEveryFace", 48, 24, kShellDetailAutomatic, false, false},
                      FirstListsCase{"BigModelBudget", 96, 64, 3000, false, true},
                      FirstListsCase{"BigModelFull", 96, 64, kShellDetailFull, true, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
