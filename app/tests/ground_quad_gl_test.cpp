// The ground quad in the picture, under the viewer's projection: its far and
// near edges and its sides land where the projection of its corners puts
// them, each corner region shows the texel its texture coordinates name, and
// the call leaves texturing off with the texture of slot 2 bound.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>

#include "app/application.h"
#include "render/furobject.h"
#include "testsupport/gl_context.h"
#include "testsupport/png_image.h"

namespace {

// The viewer's window is 1000 x 500; the test picture has the same aspect.
constexpr int kWidth = kTestWindowWidth;
constexpr int kHeight = kTestWindowWidth / 2;

// The quad as drawGroundQuad draws it: y of the plane, z of its near and far
// edges, x of its sides.
constexpr double kGroundY = -0.85;
constexpr double kNearZ = -1;
constexpr double kFarZ = -7;
constexpr double kSideX = 5;

// A pixel is covered when its centre lies inside the quad, so a measured
// edge (the first covered row or column, or one past the last) lies within
// half a pixel of the projected edge. llvmpipe snaps vertices to its
// sub-pixel grid and breaks ties on an edge by its top-left rule: another
// half pixel.
constexpr double kEdgeSlack = 1.0;

// The 2x2 texture in slot 2: texel (s, t) of each colour. Every other slot
// holds a grey texture, so a quad drawn with another slot shows grey.
struct Texel {
  int s;
  int t;
  uint8_t rgb[3];
};
constexpr Texel kTexels[] = {
    {0, 0, {255, 0, 0}}, {1, 0, {0, 255, 0}}, {0, 1, {0, 0, 255}}, {1, 1, {255, 255, 255}}};
constexpr uint8_t kGrey[4] = {128, 128, 128, 255};

GLuint makeNearestTexture(int width, int height, const uint8_t* rgba) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return name;
}

GLuint makeCornerTexture() {
  uint8_t rgba[16] = {};
  for (const Texel& texel : kTexels) {
    uint8_t* p = &rgba[(texel.t * 2 + texel.s) * 4];  // rows of increasing t
    std::copy(texel.rgb, texel.rgb + 3, p);
    p[3] = 255;
  }
  return makeNearestTexture(2, 2, rgba);
}

// Where the quad is drawn: the viewer draws it with an identity modelview,
// which puts its near edge below the picture; moved back and down, all four
// corners are in view.
struct Placement {
  const char* name;
  double dx, dy, dz;  // modelview translation
};
void PrintTo(const Placement& at, std::ostream* out) { *out << at.name; }

// A point in the picture, in pixels from the top left corner.
struct PicturePoint {
  double x;
  double y;
};

// Projection of an eye-space point after reshape(kWidth, kHeight): a 60
// degree perspective with the aspect kWidth / kHeight.
PicturePoint project(double x, double y, double z) {
  const double f = 1.0 / std::tan(30.0 * M_PI / 180.0);
  const double aspect = static_cast<double>(kWidth) / kHeight;
  const double ndcX = f / aspect * x / -z;
  const double ndcY = f * y / -z;
  return {(ndcX + 1) / 2 * kWidth, (1 - ndcY) / 2 * kHeight};
}

// The quad point of texture coordinates (s, t), projected.
PicturePoint projectGround(const Placement& at, double s, double t) {
  return project(-kSideX + 2 * kSideX * s + at.dx, kGroundY + at.dy, kNearZ + (kFarZ - kNearZ) * t + at.dz);
}

// Column of the straight line through a and b at picture height y.
double columnAt(PicturePoint a, PicturePoint b, double y) { return a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y); }

bool covered(const RgbaPicture& picture, int x, int y) {
  const uint8_t* p = picture.at(x, y);
  return p[0] != 0 || p[1] != 0 || p[2] != 0;  // the background is black
}

struct GroundQuadTest : ::testing::TestWithParam<Placement> {
  GlTexture ground;  // the handles release the textures
  GlTexture greyTexture;
  GLuint corners = 0;
  GLuint grey = 0;

  static GlTexture owned(GLuint name) {
    return GlTexture(name, [](uint32_t gone) { glDeleteTextures(1, &gone); });
  }

  void SetUp() override {
    FUR_REQUIRE_GL();
    greyTexture = owned(makeNearestTexture(1, 1, kGrey));
    corners = makeCornerTexture();
    ground = owned(corners);
    grey = greyTexture.get();
  }

  // The quad alone on black, unlit, with texturing off and the grey texture
  // bound beforehand, so the call has to enable and bind itself.
  RgbaPicture drawQuad(const Placement& at) {
    reshape(kWidth, kHeight);
    glTranslated(at.dx, at.dy, at.dz);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, grey);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawGroundQuad(ground);
    return pictureFromGlRows(readBackBuffer(kWidth, kHeight), kWidth, kHeight);
  }
};

TEST_P(GroundQuadTest, EdgesLandWhereTheCornersProject) {
  const Placement at = GetParam();
  const RgbaPicture picture = drawQuad(at);
  const PicturePoint nearLeft = projectGround(at, 0, 0), farLeft = projectGround(at, 0, 1);
  const PicturePoint nearRight = projectGround(at, 1, 0), farRight = projectGround(at, 1, 1);

  // Far and near edges down the middle column; a near edge below the picture
  // shows as the quad reaching the bottom row.
  const int middle = kWidth / 2;
  int top = 0;
  while (top < kHeight && !covered(picture, middle, top)) ++top;
  int bottom = kHeight;
  while (bottom > top && !covered(picture, middle, bottom - 1)) --bottom;
  EXPECT_NEAR(top, farLeft.y, kEdgeSlack);
  EXPECT_NEAR(bottom, std::min(nearLeft.y, static_cast<double>(kHeight)), kEdgeSlack);

  // The sides on a row just inside the far edge.
  const int row = top + 2;
  ASSERT_LT(row, bottom);
  int left = 0;
  while (left < kWidth && !covered(picture, left, row)) ++left;
  int right = kWidth;
  while (right > left && !covered(picture, right - 1, row)) --right;
  EXPECT_NEAR(left, columnAt(nearLeft, farLeft, row + 0.5), kEdgeSlack);
  EXPECT_NEAR(right, columnAt(nearRight, farRight, row + 0.5), kEdgeSlack);
}

TEST_P(GroundQuadTest, EachCornerRegionShowsItsTexel) {
  const Placement at = GetParam();
  const RgbaPicture picture = drawQuad(at);
  for (const Texel& texel : kTexels) {
    // The middle of the quarter of the quad nearest the texel's corner.
    const PicturePoint p = projectGround(at, 0.25 + 0.5 * texel.s, 0.25 + 0.5 * texel.t);
    SCOPED_TRACE(::testing::Message() << "texel (" << texel.s << ", " << texel.t << ") at " << p.x << ", " << p.y);
    ASSERT_TRUE(p.x >= 0 && p.x < kWidth && p.y >= 0 && p.y < kHeight);
    const uint8_t* pixel = picture.at(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_EQ(pixel[0], texel.rgb[0]);
    EXPECT_EQ(pixel[1], texel.rgb[1]);
    EXPECT_EQ(pixel[2], texel.rgb[2]);
  }
}

TEST_P(GroundQuadTest, LeavesTexturingOffWithSlotTwoBound) {
  drawQuad(GetParam());
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), corners);
}

INSTANTIATE_TEST_SUITE_P(Placements, GroundQuadTest,
                         ::testing::Values(Placement{"AsTheViewerDrawsIt", 0, 0, 0},
                                           Placement{"MovedBackAndDown", 0, -1, -4}),
                         [](const ::testing::TestParamInfo<Placement>& info) { return info.param.name; });

}  // namespace
