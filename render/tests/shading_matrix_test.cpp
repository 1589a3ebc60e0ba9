// Matrix product and inverse behind the matrix parameters, and the rule that
// picks a profile from what the driver offers.
#include <gtest/gtest.h>

#include <cmath>

#include "render/shading_internal.h"
#include "render/shading_matrix.h"

namespace {

// Column-major as GL keeps it: the translation sits in elements 12 to 14, the last column, so
// m.m[12] is row 0, column 3.
Mat4 translation(float x, float y, float z) {
  Mat4 m;  // the identity
  m.m[12] = x;
  m.m[13] = y;
  m.m[14] = z;
  return m;
}

// Turns counter-clockwise about z: element 1 (row 1, column 0) holds the sine, so an angle of pi/2
// maps the x axis onto the y axis. cos(pi/2) is not exactly zero in float, but it is far below the
// tests' tolerances.
Mat4 rotationZ(float angle) {
  Mat4 m;  // the identity
  m.m[0] = std::cos(angle);
  m.m[1] = std::sin(angle);
  m.m[4] = -std::sin(angle);
  m.m[5] = std::cos(angle);
  return m;
}

// Compares all 16 elements one at a time, so a failure reports which element index differs.
void expectNear(const Mat4& a, const Mat4& b, float tolerance) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

TEST(ShadingMatrix, ProductAppliesRightFactorFirst) {
  // Translate after rotating: the x axis point (1,0,0) goes to (0,1,0)+(5,0,0).
  const Mat4 m = multiplyMat4(translation(5, 0, 0), rotationZ(static_cast<float>(M_PI / 2)));
  // Applies the column-major matrix to the point (1, 0, 0, 1) by hand: x' = m[0] + m[12] and y' =
  // m[1] + m[13]. With the rotation applied first this gives (0 + 5, 1 + 0).
  const float x = m.m[0] * 1 + m.m[12], y = m.m[1] * 1 + m.m[13];
  EXPECT_NEAR(x, 5.0f, 1e-6f);
  EXPECT_NEAR(y, 1.0f, 1e-6f);
}

TEST(ShadingMatrix, LibraryProductAndTransformsReadTheSameLayout) {
  // The poses' single-precision product and its point and direction
  // transforms take the matrices GL takes, entry for entry.
  const Mat4 turn = rotationZ(static_cast<float>(M_PI / 2));
  // The library's operator* must match multiplyMat4 element for element, so both share the same
  // factor order and layout.
  expectNear(translation(5, 0, 0) * turn, multiplyMat4(translation(5, 0, 0), turn), 1e-6f);
  const Vec3 p = transformPoint(translation(5, 0, 0) * turn, Vec3{1, 0, 0});
  EXPECT_NEAR(p.x, 5.0f, 1e-6f);
  EXPECT_NEAR(p.y, 1.0f, 1e-6f);
  EXPECT_NEAR(p.z, 0.0f, 1e-6f);
  const Vec3 d = transformDirection(translation(5, 0, 0) * turn, Vec3{1, 0, 0});
  EXPECT_NEAR(d.x, 0.0f, 1e-6f);
  EXPECT_NEAR(d.y, 1.0f, 1e-6f);
  EXPECT_EQ(entry(translation(5, 0, 0), 0, 3), 5.0f);  // row 0, column 3
}

TEST(ShadingMatrix, InverseUndoesRigidMotionAndScale) {
  Mat4 scale;
  scale.m[0] = 2.0f;
  scale.m[5] = 0.5f;
  scale.m[10] = 3.0f;
  // The unequal scales (2, 0.5, 3) make the matrix neither orthogonal nor uniformly scaled, so the
  // general inverse is exercised. The test checks it on both sides, M times inverse and inverse
  // times M.
  const Mat4 m = multiplyMat4(translation(0.3f, -2.0f, -3.0f), multiplyMat4(rotationZ(0.7f), scale));
  Mat4 inverse;
  ASSERT_TRUE(invertMat4(m, &inverse));
  expectNear(multiplyMat4(m, inverse), Mat4{}, 1e-5f);
  expectNear(multiplyMat4(inverse, m), Mat4{}, 1e-5f);
}

TEST(ShadingMatrix, SingularMatrixHasNoInverse) {
  Mat4 flat;
  flat.m[10] = 0.0f;  // squashes z
  Mat4 out;
  // The marker value lets the later check show that a failed inversion leaves the output
  // untouched.
  out.m[3] = 42.0f;
  EXPECT_FALSE(invertMat4(flat, &out));
  EXPECT_EQ(out.m[3], 42.0f);
  EXPECT_FALSE(invertMat4(zeroMatrix(), &out));
}

// Versions are integers: GL as major times 10 plus minor (4.5 as 45), GLSL as its version number
// (450). The cases pass sso false where they say no separable programs are offered.
struct DriverCase {
  const char* what;
  ShadeStage stage;
  int gl, glsl;
  bool sso;
  ShadeProfile expected;
};

class ShadingProfileRule : public ::testing::TestWithParam<DriverCase> {};

TEST_P(ShadingProfileRule, PicksProfile) {
  const DriverCase& c = GetParam();
  EXPECT_EQ(profileForDriver(c.stage, c.gl, c.glsl, c.sso), c.expected) << c.what;
}

// The cases put the cut between GL 4.0 with GLSL 400, which gives unknown, and GL 4.1 with GLSL
// 410, which gives a profile. Every older driver also gives unknown.
INSTANTIATE_TEST_SUITE_P(
    Drivers, ShadingProfileRule,
    ::testing::Values(
        DriverCase{"llvmpipe compat 4.5 vertex", ShadeStage::vertex, 45, 450, true, ShadeProfile::glslVertex},
        DriverCase{"llvmpipe compat 4.5 fragment", ShadeStage::fragment, 45, 450, true, ShadeProfile::glslFragment},
        DriverCase{"GL 4.1 exactly", ShadeStage::vertex, 41, 410, true, ShadeProfile::glslVertex},
        DriverCase{"GL 1.5: no programmable stages", ShadeStage::vertex, 15, 0, false, ShadeProfile::unknown},
        DriverCase{"GL 2.1: no separable programs", ShadeStage::fragment, 21, 120, false, ShadeProfile::unknown},
        DriverCase{"compat 3.0 next to a core 4.x", ShadeStage::vertex, 30, 130, true, ShadeProfile::unknown},
        DriverCase{"GLSL 4.00 too old for the sources", ShadeStage::fragment, 40, 400, true,
                   ShadeProfile::unknown}));

}  // namespace
