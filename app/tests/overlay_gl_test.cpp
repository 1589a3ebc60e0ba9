// The overlay leaves the 3-D view's matrices as it found them, with lighting
// and texturing off for the next frame's ground quad, and draws its hint
// lines in white at the top left, or moved by whole pixels where its owner
// asks.
#include <gtest/gtest.h>

#include <algorithm>

#include <epoxy/gl.h>
#include <GL/freeglut.h>

#include "app/application.h"
#include "testsupport/gl_context.h"
#include "testsupport/png_image.h"

namespace {

void expectMatrix(GLenum which, const GLfloat (&expected)[16]) {
  GLfloat m[16];
  glGetFloatv(which, m);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], expected[i]) << "entry " << i;
}

TEST(Overlay, RestoresTheViewAndLeavesLightingAndTexturingOff) {
  FUR_REQUIRE_GL();
  reshape(kTestWindowWidth, kTestWindowHeight);
  glTranslatef(0.25f, -0.5f, -3.0f);  // some modelview of the 3-D view
  GLfloat projection[16], modelview[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  glEnable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  OverlayState overlay;
  overlay.hudFont = GLUT_BITMAP_9_BY_15;
  drawOverlay(overlay);

  expectMatrix(GL_PROJECTION_MATRIX, projection);
  expectMatrix(GL_MODELVIEW_MATRIX, modelview);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(overlay.frameCount, 1);

  // Hint lines sit 30 to 40 overlay units down: rows 38 to 51 of 256 (plus
  // the glyph height above the baseline); nothing in the lower half.
  const RgbaPicture picture = pictureFromGlRows(readBackBuffer(), kTestWindowWidth, kTestWindowHeight);
  int whiteTop = 0, whiteBottom = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* p = picture.at(x, y);
      if (p[0] < 200 || p[1] < 200 || p[2] < 200) continue;
      (y < 60 ? whiteTop : whiteBottom) += 1;
    }
  }
  EXPECT_GT(whiteTop, 100);
  EXPECT_EQ(whiteBottom, 0);
}

// The white pixels' bounding box of the overlay drawn on black, its rate
// left as it is (the interval restarted now).
struct WhiteBox {
  int x0 = 100000, y0 = 100000, x1 = -1, y1 = -1;
  int count = 0;
};
WhiteBox drawnOverlayBox(OverlayState& overlay) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  overlay.fpsTimeBase = glutGet(GLUT_ELAPSED_TIME);
  drawOverlay(overlay);
  const RgbaPicture picture = pictureFromGlRows(readBackBuffer(), kTestWindowWidth, kTestWindowHeight);
  WhiteBox box;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* p = picture.at(x, y);
      if (p[0] < 200 || p[1] < 200 || p[2] < 200) continue;
      ++box.count;
      box.x0 = std::min(box.x0, x);
      box.x1 = std::max(box.x1, x);
      box.y0 = std::min(box.y0, y);
      box.y1 = std::max(box.y1, y);
    }
  }
  return box;
}

TEST(Overlay, MovesItsTextByTheOffsetInWholePixels) {
  FUR_REQUIRE_GL();
  reshape(kTestWindowWidth, kTestWindowHeight);
  OverlayState overlay;
  overlay.hudFont = GLUT_BITMAP_9_BY_15;
  const WhiteBox home = drawnOverlayBox(overlay);
  ASSERT_GT(home.count, 100);
  overlay.offsetX = 70;
  overlay.offsetY = 120;
  const WhiteBox moved = drawnOverlayBox(overlay);
  EXPECT_EQ(moved.count, home.count) << "the same text, none of it cut off";
  EXPECT_EQ(moved.x0, home.x0 + 70);
  EXPECT_EQ(moved.x1, home.x1 + 70);
  EXPECT_EQ(moved.y0, home.y0 + 120);
  EXPECT_EQ(moved.y1, home.y1 + 120);
}

}  // namespace
