// The skin test on llvmpipe: faces behind an opaque square are found hidden,
// faces beside it, in front of it, reaching past its edge or crossing the
// near plane are not; the GL state it touches is as it was; a test that hides
// little rests for some frames.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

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

  // An opaque square at z = -2 over x, y in [-0.5, 0.5], depth written.
  static void drawOccluder() {
    glBegin(GL_QUADS);
    glVertex3f(-0.5f, -0.5f, -2.0f);
    glVertex3f(0.5f, -0.5f, -2.0f);
    glVertex3f(0.5f, 0.5f, -2.0f);
    glVertex3f(-0.5f, 0.5f, -2.0f);
    glEnd();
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
  testShellVisibility(visibility, geometry, index, reach);

  ASSERT_TRUE(visibility.valid);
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
  testShellVisibility(visibility, geometry, index, reach);
  ASSERT_TRUE(visibility.valid);
  EXPECT_EQ(visibility.visible, (std::vector<uint32_t>{1, 1}));
  EXPECT_EQ(visibility.restFrames, kRestFrames);
  testShellVisibility(visibility, geometry, index, reach);
  EXPECT_FALSE(visibility.valid) << "resting: every listed face is drawn";
  EXPECT_EQ(visibility.restFrames, kRestFrames - 1);
}

// Without what the test stands on there is no answer (and every listed
// face is drawn): no lists yet, records that are not the lists', or a depth
// rule under which a box in front says nothing about the shells.
TEST_F(SkinTestScene, NoAnswerWithoutWhatTheTestNeeds) {
  setFaces({{0.0f, 0.0f, -4.0f, {0, 0, 1}}});
  drawOccluder();
  testShellVisibility(visibility, geometry, index, reach);
  ASSERT_TRUE(visibility.valid) << "the scene itself can be tested";
  visibility.restFrames = 0;

  index.uploaded = false;
  testShellVisibility(visibility, geometry, index, reach);
  EXPECT_FALSE(visibility.valid) << "lists not uploaded";
  index.uploaded = true;

  glDepthFunc(GL_GREATER);
  testShellVisibility(visibility, geometry, index, reach);
  EXPECT_FALSE(visibility.valid) << "depth test GL_GREATER";
  glDepthFunc(GL_LEQUAL);

  glDisable(GL_DEPTH_TEST);
  testShellVisibility(visibility, geometry, index, reach);
  EXPECT_FALSE(visibility.valid) << "depth test off";
  glEnable(GL_DEPTH_TEST);

  geometry.shell.push_back(geometry.shell.back());
  testShellVisibility(visibility, geometry, index, reach);
  EXPECT_FALSE(visibility.valid) << "records no longer match the lists";
}

}  // namespace
