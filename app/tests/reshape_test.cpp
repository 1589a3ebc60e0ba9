// Reshape: viewport as reported, perspective of 60 degrees with the aspect of
// width / height, a height of 0 taken as 1 for the aspect only.
#include <gtest/gtest.h>

#include <cmath>

#include "app/application.h"
#include "testsupport/gl_context.h"

namespace {

struct ReshapeCase {
  int width;
  int height;
  double aspect;  // what the projection must be built with
};

class ReshapeTest : public ::testing::TestWithParam<ReshapeCase> {};

TEST_P(ReshapeTest, ProjectionAndViewport) {
  FUR_REQUIRE_GL();
  const ReshapeCase c = GetParam();
  reshape(c.width, c.height);
  GLfloat projection[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  const double f = 1.0 / std::tan(30.0 * M_PI / 180.0);
  EXPECT_NEAR(projection[5], f, 1e-5);
  EXPECT_NEAR(projection[0], f / c.aspect, 1e-5);
  // near 0.01, far 50
  EXPECT_NEAR(projection[10], -(50 + 0.01) / (50 - 0.01), 1e-5);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], c.width);
  EXPECT_EQ(viewport[3], c.height);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReshapeTest,
                         ::testing::Values(ReshapeCase{1000, 500, 2.0}, ReshapeCase{300, 600, 0.5},
                                           ReshapeCase{1000, 0, 1000.0}));

}  // namespace
