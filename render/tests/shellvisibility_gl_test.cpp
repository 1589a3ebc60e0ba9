// The skin test on llvmpipe: faces behind an opaque square are found hidden,
// faces beside it, in front of it, reaching past its edge or crossing the
// near plane are not; the GL state it touches is as it was; a test that hides
// little rests for some frames. Its answer is taken only once its fence has
// signalled; an older answer serves only the same view and skin, and only
// for clusters still inside the boxes it tested; no more tests are in flight
// than there are slots.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cmath>
#include <ostream>
#include <utility>
#include <vector>

#include "render/shellvisibility.h"
#include "testsupport/gl_context.h"

namespace {

struct Face {
  float x, y, z;  // centre
  float hair[3];  // hair direction of its corners
};

// One furred face per cluster, all listed on shell 1.
struct SkinTestScene : ::testing::Test {
  FurGeometry geometry;
  ShellFaceIndex index;
  ShellVisibility visibility;
  float reach = 0.1f;

  void SetUp() override {
    FUR_REQUIRE_GL();
    beginPerspectiveScene(kTestWindowWidth);
  }

  void setFaces(const std::vector<Face>& faces) {
    geometry.shell.clear();
    for (const Face& f : faces) {
      const float corners[3][2] = {{-0.01f, -0.01f}, {0.01f, -0.01f}, {0.0f, 0.01f}};
      for (const auto& c : corners) {
        geometry.shell.push_back(FurVertexRecord{
            {f.x + c[0], f.y + c[1], f.z, f.hair[0]}, {0, 0, f.hair[1], f.hair[2]}, {0, 0, 1}, {1, 1, 1, 1}});
      }
    }
    uploadFurGeometry(geometry);
    const uint32_t n = static_cast<uint32_t>(faces.size());
    ShellFaceIndexData& data = index.data;
    data = ShellFaceIndexData{};
    for (uint32_t f = 0; f < n; ++f) {
      data.furredFaces.push_back(f);
      data.faces.push_back(f);
    }
    data.first = {0, 0};
    data.count = {0, n};
    data.clusterFaces = 1;
    data.clusterCount = n;
    data.clusterEntries.assign(n + 1, 0);  // shell 0 lists nothing
    for (uint32_t c = 0; c <= n; ++c) data.clusterEntries.push_back(c);
    index.uploaded = true;
  }

  // The skin: an opaque square at z = -2 over x, y in [-0.5, 0.5], as two
  // triangles, kept in the skin records as the fur passes keep theirs.
  void setSkinSquare() {
    geometry.skin.clear();
    const float corners[6][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const auto& c : corners) {
      geometry.skin.push_back(FurVertexRecord{{c[0], c[1], -2.0f, 1.0f}, {0, 0, 0, 0}, {0, 0, 1}, {1, 1, 1, 1}});
    }
    uploadFurGeometry(geometry);
  }

  // Draws the skin records (depth written), as the skin pass does.
  void drawOccluder() {
    if (geometry.skin.empty()) setSkinSquare();
    glBegin(GL_TRIANGLES);
    for (const FurVertexRecord& r : geometry.skin) glVertex4fv(r.position);
    glEnd();
  }

  void runTest() { testShellVisibility(visibility, geometry, index, reach); }

  // Waits for the GL (the condition: everything drawn) and takes what is
  // ready, as the next shell would.
  void finishAndTake() {
    glFinish();
    takeReadyShellVisibility(visibility, index);
  }

  // This frame's test, kept from being taken: its fence moves out of the
  // slot, which then never reports its boxes drawn.
  GlFence holdPendingTest() {
    if (visibility.pendingSlot < 0) return GlFence{};
    return std::move(visibility.slots[static_cast<size_t>(visibility.pendingSlot)].drawn);
  }
};

TEST_F(SkinTestScene, OnlyFacesWhoseShellsStayBehindTheSkinAreHidden) {
  setFaces({
      {0.0f, 0.0f, -4.0f, {0, 0, 1}},     // behind the square, hair towards the eye
      {1.6f, 0.0f, -4.0f, {0, 0, 1}},     // beside it
      {0.0f, 0.0f, -1.0f, {0, 0, -1}},    // in front of it
      {0.9f, 0.0f, -4.0f, {1, 0, 0}},     // behind it near its edge (x 1.0 at that depth), hair reaching past it
      {0.9f, 0.0f, -4.0f, {-1, 0, 0}},    // the same, hair reaching inwards
      {0.0f, 0.0f, -0.005f, {0, 0, 1}},   // across the near plane (0.01)
  });
  drawOccluder();
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  runTest();
  finishAndTake();

  ASSERT_TRUE(visibility.valid);
  EXPECT_TRUE(visibility.thisFrame);
  EXPECT_EQ(visibility.visible, (std::vector<uint32_t>{0, 1, 1, 1, 0, 1}));
  EXPECT_EQ(visibility.hiddenPairs, 2u);
  EXPECT_EQ(visibility.restFrames, 0u) << "a third hidden is worth testing again";

  // What the boxes changed is back.
  GLboolean colour[4];
  GLboolean depthMask = GL_FALSE;
  GLint program = -1;
  glGetBooleanv(GL_COLOR_WRITEMASK, colour);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  EXPECT_TRUE(colour[0] && colour[1] && colour[2] && colour[3]);
  EXPECT_TRUE(depthMask);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
  EXPECT_EQ(program, 0);
  glDisable(GL_CULL_FACE);
  // Nothing was drawn into the picture: it is still the square on blue.
  const std::vector<uint8_t> pixels = readBackBuffer();
  size_t blue = 0;
  for (size_t i = 0; i < pixels.size(); i += 4) blue += (pixels[i] < 8 && pixels[i + 1] < 8 && pixels[i + 2] > 247) ? 1 : 0;
  EXPECT_GT(blue, pixels.size() / 4 / 2);
}

TEST_F(SkinTestScene, ATestThatHidesLittleRestsForSomeFrames) {
  setFaces({{0.0f, 0.0f, -4.0f, {0, 0, 1}}, {1.6f, 0.0f, -4.0f, {0, 0, 1}}});
  // No skin: nothing hidden, so the next frames skip the test.
  runTest();
  finishAndTake();
  ASSERT_TRUE(visibility.valid);
  EXPECT_EQ(visibility.visible, (std::vector<uint32_t>{1, 1}));
  EXPECT_EQ(visibility.restFrames, kRestFrames);
  runTest();
  EXPECT_EQ(visibility.pendingSlot, -1) << "resting: no test issued";
  finishAndTake();
  EXPECT_FALSE(visibility.valid) << "resting: every listed face is drawn";
  EXPECT_EQ(visibility.restFrames, kRestFrames - 1);
}

// Without what the test stands on there is no answer (and every listed
// face is drawn): no lists yet, records that are not the lists', or a depth
// rule under which a box in front says nothing about the shells.
TEST_F(SkinTestScene, NoAnswerWithoutWhatTheTestNeeds) {
  setFaces({{0.0f, 0.0f, -4.0f, {0, 0, 1}}});
  drawOccluder();
  runTest();
  finishAndTake();
  ASSERT_TRUE(visibility.valid) << "the scene itself can be tested";
  visibility.restFrames = 0;

  index.uploaded = false;
  runTest();
  finishAndTake();
  EXPECT_FALSE(visibility.valid) << "lists not uploaded";
  index.uploaded = true;

  glDepthFunc(GL_GREATER);
  runTest();
  finishAndTake();
  EXPECT_FALSE(visibility.valid) << "depth test GL_GREATER";
  glDepthFunc(GL_LEQUAL);

  glDisable(GL_DEPTH_TEST);
  runTest();
  finishAndTake();
  EXPECT_FALSE(visibility.valid) << "depth test off";
  glEnable(GL_DEPTH_TEST);

  geometry.shell.push_back(geometry.shell.back());
  runTest();
  finishAndTake();
  EXPECT_FALSE(visibility.valid) << "records no longer match the lists";
}

// The test never waits: until its fence has signalled, this frame's answer
// is not taken and (with no older answer) every listed face is drawn.
TEST_F(SkinTestScene, AnAnswerNotReadyLeavesEveryListedFaceDrawn) {
  setFaces({{0.0f, 0.0f, -4.0f, {0, 0, 1}}, {1.6f, 0.0f, -4.0f, {0, 0, 1}}});
  drawOccluder();
  runTest();
  EXPECT_FALSE(visibility.valid) << "nothing is taken before a shell asks";
  GlFence held = holdPendingTest();
  ASSERT_TRUE(held) << "a test was issued";
  const int slot = visibility.pendingSlot;
  finishAndTake();
  EXPECT_FALSE(visibility.valid) << "fence not signalled: no answer";
  EXPECT_EQ(visibility.pendingSlot, slot) << "still waiting to be taken";

  visibility.slots[static_cast<size_t>(slot)].drawn = std::move(held);
  finishAndTake();
  ASSERT_TRUE(visibility.valid);
  EXPECT_TRUE(visibility.thisFrame);
  EXPECT_EQ(visibility.visible, (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(visibility.pendingSlot, -1);
}

// One thing differs between a frame whose test was read and the next one,
// whose own test is held back: the older answer serves only where the depth
// it stood on is the same and the cluster's box stayed inside the one it
// tested.
struct ChangeCase {
  const char* name;
  void (*change)(SkinTestScene& scene);
  bool kept;                     // the next frame gets the older answer at once
  std::vector<uint32_t> keptVisible;  // and this is it
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

struct KeptAnswer : SkinTestScene, ::testing::WithParamInterface<ChangeCase> {};

// Face 0 is behind the square, face 1 beside it.
const std::vector<Face> kTwoFaces = {{0.0f, 0.0f, -4.0f, {0, 0, 1}}, {1.6f, 0.0f, -4.0f, {0, 0, 1}}};

TEST_P(KeptAnswer, ServesOnlyTheSameViewAndSkinAndBoxesInsideTheTestedOnes) {
  setFaces(kTwoFaces);
  drawOccluder();
  runTest();
  finishAndTake();
  ASSERT_TRUE(visibility.valid);
  ASSERT_EQ(visibility.visible, (std::vector<uint32_t>{0, 1}));
  visibility.restFrames = 0;

  // The next frame.
  beginPerspectiveScene(kTestWindowWidth);
  GetParam().change(*this);
  drawOccluder();
  runTest();
  EXPECT_EQ(visibility.valid, GetParam().kept);
  EXPECT_FALSE(visibility.thisFrame);
  if (visibility.valid) {
    EXPECT_EQ(visibility.visible, GetParam().keptVisible);
  }

  // Its own test then hides face 0 again: the square still covers it.
  finishAndTake();
  ASSERT_TRUE(visibility.valid);
  EXPECT_TRUE(visibility.thisFrame);
  EXPECT_EQ(visibility.visible, (std::vector<uint32_t>{0, 1}));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptAnswer,
    ::testing::Values(
        ChangeCase{"NothingChanged", [](SkinTestScene&) {}, true, {0, 1}},
        ChangeCase{"HairMovedWithinTheGrowth",
                   [](SkinTestScene& s) {
                     std::vector<Face> faces = kTwoFaces;
                     faces[0].hair[0] = 0.05f;  // the tip moves 0.005, the growth is 0.01
                     s.setFaces(faces);
                   },
                   true, {0, 1}},
        ChangeCase{"HairGrewPastTheTestedBox",
                   [](SkinTestScene& s) {
                     std::vector<Face> faces = kTwoFaces;
                     faces[0].hair[2] = 3.0f;  // reaches 0.3 towards the eye, still behind the square
                     s.setFaces(faces);
                   },
                   true, {1, 1}},
        ChangeCase{"SkinMovedOneUlp",
                   [](SkinTestScene& s) {
                     s.setSkinSquare();
                     float& x = s.geometry.skin[1].position[0];
                     x = std::nextafter(x, 1.0f);
                     uploadFurGeometry(s.geometry);
                   },
                   false, {}},
        ChangeCase{"ModelViewMoved", [](SkinTestScene&) { glTranslatef(0.0f, 0.0f, 1e-4f); }, false, {}},
        ChangeCase{"ViewportChanged",
                   [](SkinTestScene&) { glViewport(0, 0, kTestWindowWidth - 1, kTestWindowWidth); }, false, {}},
        ChangeCase{"DepthRuleChanged", [](SkinTestScene&) { glDepthFunc(GL_LESS); }, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// An older answer stands on the depth drawn before the skin being what it
// was; this frame's own answer stands on this frame's depth alone and
// replaces it once taken. Here a square drawn before the skin on the first
// frame (and not on the second) hid the face beside the skin.
TEST_F(SkinTestScene, ThisFramesAnswerReplacesAnOlderOne) {
  setFaces(kTwoFaces);
  glBegin(GL_QUADS);
  glVertex3f(0.9f, -0.3f, -3.0f);
  glVertex3f(2.0f, -0.3f, -3.0f);
  glVertex3f(2.0f, 0.3f, -3.0f);
  glVertex3f(0.9f, 0.3f, -3.0f);
  glEnd();
  drawOccluder();
  runTest();
  finishAndTake();
  ASSERT_TRUE(visibility.valid);
  ASSERT_EQ(visibility.visible, (std::vector<uint32_t>{0, 0})) << "both faces behind something";
  visibility.restFrames = 0;

  beginPerspectiveScene(kTestWindowWidth);
  drawOccluder();
  runTest();
  ASSERT_TRUE(visibility.valid) << "same view, same skin: the older answer serves";
  EXPECT_FALSE(visibility.thisFrame);
  finishAndTake();
  ASSERT_TRUE(visibility.thisFrame);
  EXPECT_EQ(visibility.visible, (std::vector<uint32_t>{0, 1}));
}

// A GL running behind: while every slot holds a test not yet drawn, no test
// is issued (its buffers are still being written); once they are drawn the
// newest serves the next frame.
TEST_F(SkinTestScene, NoMoreTestsInFlightThanSlots) {
  setFaces(kTwoFaces);
  std::vector<std::pair<int, GlFence>> held;
  for (size_t frame = 0; frame < kShellTestSlots; ++frame) {
    beginPerspectiveScene(kTestWindowWidth);
    drawOccluder();
    runTest();
    EXPECT_FALSE(visibility.valid) << "frame " << frame << ": no test drawn yet";
    const int slot = visibility.pendingSlot;
    ASSERT_GE(slot, 0) << "frame " << frame;
    held.emplace_back(slot, holdPendingTest());
  }
  beginPerspectiveScene(kTestWindowWidth);
  drawOccluder();
  runTest();
  EXPECT_EQ(visibility.pendingSlot, -1) << "every slot in flight";
  EXPECT_FALSE(visibility.valid);

  for (auto& [slot, fence] : held) visibility.slots[static_cast<size_t>(slot)].drawn = std::move(fence);
  glFinish();
  beginPerspectiveScene(kTestWindowWidth);
  drawOccluder();
  runTest();
  EXPECT_GE(visibility.pendingSlot, 0) << "slots free again";
  ASSERT_TRUE(visibility.valid) << "an older answer serves at once";
  EXPECT_EQ(visibility.visible, (std::vector<uint32_t>{0, 1}));
}

}  // namespace
