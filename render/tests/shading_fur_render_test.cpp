// The fur programs drawn through the shading layer: shells move along the
// packed hair direction (straight, bent, or along the normal), fin corners
// stay put, and the fragment programs colour strands from the face colour,
// the skin texture, the shell alpha and "shadow".
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/shading.h"
#include "render/tests/shading_test_helpers.h"
#include "testsupport/gl_context.h"

namespace {

constexpr double kPixelsPerUnit = 128.0;  // identity matrices, 256-pixel window

class FurRender : public ::testing::Test {
 protected:
  void SetUp() override {
    FUR_REQUIRE_GL();
    resetFixedState();
    context = createShadeContext();
    white = makeSolidTexture(255, 255, 255, 255);
  }
  void TearDown() override {
    if (context == nullptr) return;
    stopPrograms(context);
    destroyShadeContext(context);
    glDeleteTextures(1, &white);
  }

  // Compiles, loads and binds the pair, with the per-draw parameters set the
  // way the shell pass sets them.
  void usePrograms(const char* vertexFile, const char* fragmentFile, float shellNum, float offset, GLuint shell,
                   GLuint skin, float shadow) {
    vertex = compileShadeProgramFile(context, ShadeProfile::glslVertex, shaderSource(vertexFile).c_str());
    fragment = compileShadeProgramFile(context, ShadeProfile::glslFragment, shaderSource(fragmentFile).c_str());
    ASSERT_NE(vertex, nullptr) << lastShadeErrorText(context);
    ASSERT_NE(fragment, nullptr) << lastShadeErrorText(context);
    loadShadeProgram(vertex);
    loadShadeProgram(fragment);
    setShellVertexParams(vertex, shellNum, offset);
    ShadeParam* shellParam = findShadeParam(fragment, "shellTexture");
    ShadeParam* skinParam = findShadeParam(fragment, "skinTexture");
    enableShadeParamTexture(skinParam);
    enableShadeParamTexture(shellParam);
    setShadeParamTexture(shellParam, shell);
    setShadeParamTexture(skinParam, skin);
    setShadeParam1f(findShadeParam(fragment, "shadow"), shadow);
    enableShadeProfile(context, ShadeProfile::glslVertex);
    bindShadeProgram(vertex);
    enableShadeProfile(context, ShadeProfile::glslFragment);
    bindShadeProgram(fragment);
    ASSERT_EQ(lastShadeError(context), ShadeError::none) << lastShadeErrorText(context);
  }

  ShadeContext* context = nullptr;
  ShadeProgram* vertex = nullptr;
  ShadeProgram* fragment = nullptr;
  GLuint white = 0;
};

// ---- where the shells go ----------------------------------------------------

struct ShiftCase {
  const char* name;
  const char* vertexFile;
  float hair[3];
  float normal[3];
  float shellNum;
  float offset;
  double dx, dy;  // expected move of the quad, model units
};

class FurShellShift : public FurRender, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(FurShellShift, MovesQuadAlongTheRightDirection) {
  const ShiftCase& c = GetParam();
  usePrograms(c.vertexFile, "furFragment.cg", c.shellNum, c.offset, white, 0, 1.0f);
  QuadSpec quad;
  for (int i = 0; i < 3; ++i) {
    quad.hair[i] = c.hair[i];
    quad.normal[i] = c.normal[i];
  }
  drawPackedQuad(quad);
  const Coverage got = measureCoverage();
  // The quad keeps its 64 x 64 pixels; llvmpipe's edge rules allow a line.
  EXPECT_NEAR(got.count, 64 * 64, 140);
  EXPECT_NEAR(got.centreX - 128.0, c.dx * kPixelsPerUnit, 1.0);
  EXPECT_NEAR(got.centreY - 128.0, c.dy * kPixelsPerUnit, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Shells, FurShellShift,
    ::testing::Values(
        ShiftCase{"skinShellStays", "furVertex.cg", {1, 0, 0}, {0, 0, 1}, 0, 0.02f, 0, 0},
        ShiftCase{"hairInPositionW", "furVertex.cg", {1, 0, 0}, {0, 0, 1}, 10, 0.02f, 0.2, 0},
        ShiftCase{"hairInTextureR", "furVertex.cg", {0, 1, 0}, {0, 0, 1}, 10, 0.02f, 0, 0.2},
        ShiftCase{"hairMixed", "furVertex.cg", {0.6f, -0.8f, 0}, {0, 0, 1}, 10, 0.02f, 0.12, -0.16},
        ShiftCase{"hairInTextureQOnlyDepth", "furVertex.cg", {0, 0, 1}, {0, 0, 1}, 10, 0.02f, 0, 0},
        ShiftCase{"finCornerStays", "furVertex.cg", {0, 0, 0}, {0, 1, 0}, 20, 0.02f, 0, 0},
        ShiftCase{"staticAlongNormal", "furv.cg", {1, 0, 0}, {0, 1, 0}, 10, 0.02f, 0, 0.2},
        ShiftCase{"staticFinCornerStays", "furv.cg", {0, 0, 0}, {0, 1, 0}, 10, 0.02f, 0, 0},
        ShiftCase{"bentUprightHair", "notLinearVertex.cg", {0, 1, 0}, {0, 1, 0}, 10, 0.02f, 0, 0.2},
        ShiftCase{"bentFinCornerStays", "notLinearVertex.cg", {0, 0, 0}, {0, 1, 0}, 10, 0.02f, 0, 0}),
    [](const ::testing::TestParamInfo<ShiftCase>& info) { return std::string(info.param.name); });

TEST_F(FurRender, BentBladesTurnFurtherFromTheNormalTowardsTheTip) {
  // Normal up, hair to the right: the angle of a shell's offset from the
  // normal grows with the shell index, its length stays n x offset.
  double previousAngle = -1.0;
  for (float n : {6.0f, 20.0f, 60.0f}) {
    SCOPED_TRACE(n);
    resetFixedState();
    const float offset = 0.3f / n;
    usePrograms("notLinearVertex.cg", "furFragment.cg", n, offset, white, 0, 1.0f);
    QuadSpec quad;
    quad.hair[0] = 1.0f;
    quad.normal[0] = 0.0f;
    quad.normal[1] = 1.0f;
    quad.normal[2] = 0.0f;
    drawPackedQuad(quad);
    const Coverage got = measureCoverage();
    const double dx = got.centreX - 128.0, dy = got.centreY - 128.0;
    EXPECT_NEAR(std::hypot(dx, dy), 0.3 * kPixelsPerUnit, 1.0);
    const double angle = std::atan2(dx, dy);
    EXPECT_GT(angle, previousAngle + 0.05);
    previousAngle = angle;
    double weight = n / (n + 24.0);
    weight *= weight;
    EXPECT_NEAR(angle, std::atan2(weight, 1.0 - weight), 0.03);
    stopPrograms(context);
  }
}

// ---- how strands are coloured -----------------------------------------------

class FurColour : public FurRender {
 protected:
  Coverage drawFlat(const char* fragmentFile, GLuint shell, GLuint skin, float shadow) {
    usePrograms("furVertex.cg", fragmentFile, 0.0f, 0.01f, shell, skin, shadow);
    QuadSpec quad;
    quad.hair[2] = 1.0f;  // towards the eye: the quad stays where it is
    drawPackedQuad(quad);
    const Coverage c = measureCoverage();
    stopPrograms(context);
    resetFixedState();
    return c;
  }
  static double brightness(const Coverage& c) { return (c.meanR + c.meanG + c.meanB) / 3.0; }
};

TEST_F(FurColour, FurWithoutSkinTextureKeepsFaceColourAndIsLit) {
  const Coverage c = drawFlat("furFragment.cg", white, 0, 1.0f);
  EXPECT_NEAR(c.count, 64 * 64, 140);
  EXPECT_GT(brightness(c), 80.0);   // not the black of an empty texture unit
  EXPECT_LT(brightness(c), 250.0);  // but shaded, not the flat face colour
  EXPECT_NEAR(c.meanR, c.meanG, 2.0);
  EXPECT_NEAR(c.meanG, c.meanB, 2.0);
}

TEST_F(FurColour, SkinTextureTintsTheStrands) {
  for (const char* program : {"furFragment.cg", "grassFragment.cg"}) {
    SCOPED_TRACE(program);
    const GLuint green = makeSolidTexture(0, 200, 0, 255);
    const Coverage c = drawFlat(program, white, green, 1.0f);
    EXPECT_GT(c.meanG, 60.0);
    EXPECT_GT(c.meanG - c.meanR, 50.0);
    EXPECT_NEAR(c.meanR, c.meanB, 2.0);  // only an uncoloured highlight on top
    glDeleteTextures(1, &green);
  }
}

TEST_F(FurColour, ShadowDarkensInnerShells) {
  for (const char* program : {"furFragment.cg", "grassFragment.cg"}) {
    SCOPED_TRACE(program);
    const double outer = brightness(drawFlat(program, white, 0, 1.0f));
    const double inner = brightness(drawFlat(program, white, 0, 0.1f));
    EXPECT_GT(inner, 10.0);
    EXPECT_LT(inner, 0.6 * outer);
  }
}

TEST_F(FurColour, TransparentShellTexelsDrawNothing) {
  const GLuint clear = makeSolidTexture(255, 255, 255, 0);
  for (const char* program : {"furFragment.cg", "grassFragment.cg"}) {
    SCOPED_TRACE(program);
    const Coverage c = drawFlat(program, clear, 0, 1.0f);
    EXPECT_EQ(c.count, 0);
  }
  glDeleteTextures(1, &clear);
}

}  // namespace
