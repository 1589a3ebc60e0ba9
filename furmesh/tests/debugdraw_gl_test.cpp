// Debug overlays drawn into the test window: the expected colours appear
// where the lines and points go, and each overlay leaves the GL state it
// promises (lighting, texturing, point size).
#include <gtest/gtest.h>

#include <cstdlib>

#include "furmesh/debugdraw.h"
#include "furmesh/tests/mesh_fixtures.h"
#include "testsupport/gl_context.h"

using namespace furtest;

namespace {

struct Rgb {
  int r, g, b;
};

// Whether the RGB of pixel p is within tolerance of the colour in every
// channel (llvmpipe rounds 0.5 * 255 either way).
bool matches(const uint8_t* p, Rgb c, int tolerance = 2) {
  return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance && std::abs(p[2] - c.b) <= tolerance;
}

int countColour(const std::vector<uint8_t>& pixels, Rgb c, int tolerance = 2) {
  int count = 0;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) count += matches(&pixels[i], c, tolerance) ? 1 : 0;
  return count;
}

// Whether the colour appears within a 5 x 5 block around the window point
// of the normalised device position (x, y).
bool colourNear(const std::vector<uint8_t>& pixels, float x, float y, Rgb c) {
  const int px = static_cast<int>((x + 1.0f) * 0.5f * kTestWindowWidth);
  const int py = static_cast<int>((y + 1.0f) * 0.5f * kTestWindowHeight);
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const int ix = px + dx, iy = py + dy;
      if (ix < 0 || iy < 0 || ix >= kTestWindowWidth || iy >= kTestWindowHeight) continue;
      if (matches(&pixels[(static_cast<size_t>(iy) * kTestWindowWidth + ix) * 4], c)) return true;
    }
  }
  return false;
}

const Rgb kVertexNormalGreen{128, 230, 102};
const Rgb kFacetNormalGrey{230, 230, 230};
const Rgb kHairWhite{255, 255, 255};
const Rgb kEdgeRed{204, 102, 102};
const Rgb kBoundaryGreen{0, 255, 0};

class DebugDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    FUR_REQUIRE_GL();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // What the fur passes leave on before an overlay runs.
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glPointSize(1.0f);

    // One triangle in the screen plane; the normals lie in it too, so that
    // their lines show in this head-on view.
    makeMesh(mesh, {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.5f, 0}}, {{0, 1, 2}});
    for (FurVertex& v : mesh.vertices) {
      v.normal = Vec3{0, -1, 0};
      v.hairDir = Vec3{-1, 0, 0};
    }
    mesh.faces[0].facetNormal = Vec3{1, 0, 0};
    dynamics.mesh = &mesh;
  }

  static bool enabled(GLenum cap) { return glIsEnabled(cap) == GL_TRUE; }
  static float pointSize() {
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    return size;
  }

  FurMesh mesh;
  HairDynamics dynamics;
};

TEST_F(DebugDrawing, NormalsAreGreenWithAGreyFacetNormalFromCorner1) {
  drawNormals(mesh);
  const auto pixels = readBackBuffer();
  EXPECT_GT(countColour(pixels, kVertexNormalGreen), 20);
  // 0.1 along (0, -1, 0) below corner 0; 0.1 along (1, 0, 0) right of corner 1.
  EXPECT_TRUE(colourNear(pixels, -0.5f, -0.55f, kVertexNormalGreen));
  EXPECT_TRUE(colourNear(pixels, 0.55f, -0.5f, kFacetNormalGrey));
  EXPECT_FALSE(colourNear(pixels, -0.45f, -0.5f, kFacetNormalGrey));
  EXPECT_FALSE(enabled(GL_LIGHTING));
  EXPECT_FALSE(enabled(GL_TEXTURE_2D));
}

TEST_F(DebugDrawing, HairDirectionsAreWhiteAndSwitchLightingBackOn) {
  drawHairDirections(dynamics);
  const auto pixels = readBackBuffer();
  // 0.3125 along (-1, 0, 0) from each vertex.
  EXPECT_TRUE(colourNear(pixels, -0.65f, -0.5f, kHairWhite));
  EXPECT_TRUE(colourNear(pixels, -0.15f, 0.5f, kHairWhite));
  EXPECT_FALSE(colourNear(pixels, 0.65f, -0.5f, kHairWhite));
  EXPECT_TRUE(enabled(GL_LIGHTING));
  EXPECT_TRUE(enabled(GL_TEXTURE_2D));
  EXPECT_EQ(pointSize(), 3.0f);
}

TEST_F(DebugDrawing, WireframeEdgesAreRedAndBoundaryCornersGreenPoints) {
  mesh.vertices[2].onBoundary = true;
  drawWireframe(mesh);
  const auto pixels = readBackBuffer();
  EXPECT_TRUE(colourNear(pixels, 0.0f, -0.5f, kEdgeRed));      // edge 0-1
  EXPECT_TRUE(colourNear(pixels, -0.25f, 0.0f, kEdgeRed));     // edge 0-2
  EXPECT_TRUE(colourNear(pixels, 0.25f, 0.0f, kEdgeRed));      // edge 1-2
  EXPECT_TRUE(colourNear(pixels, 0.0f, 0.5f, kBoundaryGreen));
  EXPECT_FALSE(colourNear(pixels, -0.5f, -0.5f, kBoundaryGreen));
  // A 10-pixel point: far more green pixels than a single one.
  EXPECT_GT(countColour(pixels, kBoundaryGreen), 50);
  EXPECT_TRUE(enabled(GL_LIGHTING));
  EXPECT_TRUE(enabled(GL_TEXTURE_2D));
  EXPECT_EQ(pointSize(), 10.0f);
}

TEST_F(DebugDrawing, MeshWithoutFacesDrawsOnlyHairDirections) {
  mesh.faces.clear();
  mesh.vertices[0].onBoundary = true;
  drawNormals(mesh);
  drawWireframe(mesh);
  auto pixels = readBackBuffer();
  EXPECT_EQ(countColour(pixels, {0, 0, 0}, 0), kTestWindowWidth * kTestWindowHeight);

  drawHairDirections(dynamics);
  pixels = readBackBuffer();
  EXPECT_GT(countColour(pixels, kHairWhite), 60);
}

}  // namespace
