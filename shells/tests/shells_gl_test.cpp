// Shell texture upload through both generators: every layer read back from
// GL matches the grown volume, with the generator's texture parameters.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <ostream>

#include <set>
#include <vector>

#include "shell_fixture.h"
#include "shells/growth.h"
#include "testsupport/gl_context.h"

namespace {

// One generator choice with the texture size and the minifying filter that generator must set.
struct UploadCase {
  const char* name;
  bool withUndercoat;
  int textureSize;  // 13: rows not a multiple of 4 bytes apart would break with the default unpack alignment
  GLint minFilter;
};

void PrintTo(const UploadCase& c, std::ostream* os) { *os << c.name; }

class ShellUpload : public ::testing::TestWithParam<UploadCase> {};

// One set goes through the uploading generator and the other through plain growth, each with its
// own fresh source. Equal draws and equal volumes show the upload grows exactly what
// growShellVolume grows.
TEST_P(ShellUpload, EveryLayerIsWhiteAndOpaqueExactlyAtStrands) {
  FUR_REQUIRE_GL();
  const UploadCase& c = GetParam();
  FurPreset p = smallPreset();
  p.growth.withUndercoat = c.withUndercoat;
  p.growth.textureSize = c.textureSize;
  p.growth.strandDensity = 4;
  TestShellSet uploaded(p), expected(p);

  // State the generator has to set rather than inherit.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

  RandomSource random, reference;
  const auto failure =
      c.withUndercoat ? generateShellsWithUndercoat(*uploaded, random) : generateShells(*uploaded, random);
  ASSERT_FALSE(failure.has_value());
  ASSERT_FALSE(growShellVolume(*expected, reference, c.withUndercoat).has_value());
  EXPECT_EQ(random.drawCount, reference.drawCount);
  EXPECT_TRUE(sameUsedRegion(*uploaded, *expected));

  // Alignment was set to 4 and the mode to GL_REPLACE beforehand, so reading back 1 and
  // GL_MODULATE proves the generator set them.
  GLint alignment = 0, envMode = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
  EXPECT_EQ(alignment, 1);
  EXPECT_EQ(envMode, GL_MODULATE);

  std::set<uint32_t> names;
  int strandTexels = 0;
  for (int layer = 0; layer < p.growth.shellCount; ++layer) {
    const uint32_t name = uploaded->shellTextures[layer].get();
    ASSERT_NE(name, 0u) << "layer " << layer;
    names.insert(name);
    int width = 0, height = 0;
    const std::vector<uint8_t> rgba = readTextureLevel0(name, true, &width, &height);
    ASSERT_EQ(width, c.textureSize);
    ASSERT_EQ(height, c.textureSize);
    GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    EXPECT_EQ(minFilter, c.minFilter);
    EXPECT_EQ(magFilter, GL_LINEAR);
    EXPECT_EQ(wrapS, GL_REPEAT);
    EXPECT_EQ(wrapT, GL_REPEAT);

    // Each texel must be white, with alpha 255 exactly where the expected volume is nonzero and 0
    // elsewhere.
    int mismatches = 0;
    for (int r = 0; r < c.textureSize; ++r) {
      for (int col = 0; col < c.textureSize; ++col) {
        const uint8_t* px = &rgba[(static_cast<size_t>(r) * c.textureSize + col) * 4];
        const bool strand = expected->volume[layer][r][col] != 0;
        strandTexels += strand;
        if (px[0] != 255 || px[1] != 255 || px[2] != 255 || px[3] != (strand ? 255 : 0)) ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0) << "layer " << layer;
  }
  // Distinct names equal to shellCount means no two layers share a texture.
  EXPECT_EQ(names.size(), static_cast<size_t>(p.growth.shellCount));
  EXPECT_GT(strandTexels, 0);
  EXPECT_EQ(uploaded->shellTextures[p.growth.shellCount].get(), 0u);  // only shellCount names are made
  // The set deletes what it made when it goes.
  const uint32_t first = uploaded->shellTextures[0].get();
  // The name is copied first because the set is gone after the reset, when glIsTexture is asked
  // about it.
  uploaded.set.reset();
  EXPECT_FALSE(glIsTexture(first));
}

// The undercoat generator expects GL_NEAREST and the single-population one GL_LINEAR. Size 13
// gives 52-byte RGBA rows and 13-byte rows for a one-byte-per-texel layer.
INSTANTIATE_TEST_SUITE_P(Generators, ShellUpload,
                         ::testing::Values(UploadCase{"single_population", false, 24, GL_LINEAR},
                                           UploadCase{"two_populations", true, 24, GL_NEAREST},
                                           UploadCase{"single_population_odd_size", false, 13, GL_LINEAR},
                                           UploadCase{"two_populations_odd_size", true, 13, GL_NEAREST}),
                         [](const ::testing::TestParamInfo<UploadCase>& info) { return info.param.name; });

// Both generators refuse 200 shells. No texture and zero draws show the check comes before any
// drawing.
TEST(ShellUpload, RefusedPresetMakesNoTexturesAndDrawsNothing) {
  FUR_REQUIRE_GL();
  FurPreset p = smallPreset();
  p.growth.shellCount = 200;
  TestShellSet set(p);
  RandomSource random;
  EXPECT_TRUE(generateShellsWithUndercoat(*set, random).has_value());
  EXPECT_TRUE(generateShells(*set, random).has_value());
  EXPECT_EQ(set->shellTextures[0].get(), 0u);
  EXPECT_EQ(random.drawCount, 0u);
}

}  // namespace
