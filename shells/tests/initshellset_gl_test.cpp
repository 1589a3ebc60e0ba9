// initShellSet and createFinTexture against small TGA files written into a
// scratch working directory: slots, generator choice, fin colour, failures.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "image/tests/tga_bytes.h"
#include "image/textures.h"
#include "shell_fixture.h"
#include "shells/finimage.h"
#include "shells/growth.h"
#include "testsupport/gl_context.h"
#include "testsupport/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// An uncompressed 24-bit TGA of 2 x 2 pixels, all of one colour.
void writeTga(const fs::path& path, RgbColour colour) {
  // Four RGB triples, one per pixel of the 2 x 2 image, so every texel carries the same colour.
  std::vector<uint8_t> rgb;
  for (int i = 0; i < 4; ++i) rgb.insert(rgb.end(), {colour.r, colour.g, colour.b});
  writeBytes(path, uncompressedTga(3, 2, 2, rgb));
}

// A one-colour skin has this colour as its mean, so the fin test can build its expected image with
// fillFinImage and kSkin directly.
const RgbColour kSkin{10, 20, 30};
// Relative path. It resolves inside the scratch directory only after SetUp has changed into it,
// and both writeTga and the preset's skinTexturePath use it.
const char* const kSkinPath = "./textures/fur/skin.tga";

// Runs each test inside a fresh directory holding the named textures and a skin.
class ShellSetFiles : public ::testing::Test {
 protected:
  // The directory change must come first, because kNamedTexturePaths and kSkinPath are relative.
  // The named textures get a colour different from kSkin, so a fin coloured from the wrong file
  // would not match.
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(folder_.path);
    for (const char* path : kNamedTexturePaths) writeTga(path, RgbColour{200, 100, 50});
    writeTga(kSkinPath, kSkin);
  }
  // Restores the working directory so later tests start where they were before this fixture ran.
  void TearDown() override { fs::current_path(previous_); }

  // The three flags choose the cases under test. Six shells keep the per-layer filter checks
  // short.
  static FurPreset preset(bool skin, bool undercoat, bool fins) {
    FurPreset p = smallPreset();
    p.growth.textureSize = 48;  // the fin slab needs columns 20 to 39
    p.growth.shellCount = 6;
    p.growth.strandBend = 3;
    p.growth.strandDensity = 4;
    p.surface.useSkinTexture = skin;
    p.surface.skinTexturePath = kSkinPath;
    p.growth.withUndercoat = undercoat;
    p.surface.useFins = fins;
    return p;
  }

  // Built with the fixture, before SetUp runs, so the folder already exists when SetUp switches
  // into it.
  TempFolder folder_{"shellset"};
  fs::path previous_;
};

// Leaves the texture bound to GL_TEXTURE_2D, which is the binding later GL calls in the test will
// see.
GLint minFilterOf(uint32_t texture) {
  GLint filter = 0;
  glBindTexture(GL_TEXTURE_2D, texture);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
  return filter;
}

// With a skin, slot 0 holds it and slots 1 to 11 hold the named textures. The std::set counts
// distinct names, so a size of 12 means no two slots share a texture; slots 12 to 19 stay empty.
TEST_F(ShellSetFiles, SkinUndercoatAndFins) {
  FUR_REQUIRE_GL();
  const FurPreset values = preset(true, true, true);
  auto set = std::make_unique<ShellSet>();
  RandomSource random;
  ASSERT_FALSE(initShellSet(*set, values, random).has_value());

  EXPECT_EQ(set->growth, values.growth);
  EXPECT_EQ(set->growth.textureSize, 48);
  EXPECT_EQ(set->growth.shellCount, 6);

  EXPECT_EQ(set->skinSlot, 0);
  std::set<uint32_t> slots;
  for (int slot = 0; slot <= 11; ++slot) {
    EXPECT_NE(set->textureTable[slot].get(), 0u) << "slot " << slot;
    slots.insert(set->textureTable[slot].get());
  }
  EXPECT_EQ(slots.size(), 12u);
  for (int slot = 12; slot < 20; ++slot) EXPECT_EQ(set->textureTable[slot].get(), 0u) << "slot " << slot;

  // The volume is the two-population growth of the same draws.
  TestShellSet expected(values);
  // A fresh source grows the expected volume from the same start. Equal draw counts show
  // initShellSet draws nothing beyond the growth itself.
  RandomSource reference;
  ASSERT_FALSE(growShellVolume(*expected, reference, true).has_value());
  EXPECT_TRUE(sameUsedRegion(*set, *expected));
  EXPECT_EQ(random.drawCount, reference.drawCount);
  // With the undercoat the shell textures use GL_NEAREST; the single-population case below expects
  // GL_LINEAR.
  for (int layer = 0; layer < 6; ++layer) EXPECT_EQ(minFilterOf(set->shellTextures[layer].get()), GL_NEAREST);

  // The fin takes the skin's mean colour.
  ASSERT_NE(set->finTexture.get(), 0u);
  std::vector<uint8_t> fin;
  fillFinImage(*expected, kSkin, fin);
  int width = 0;
  // The byte-for-byte comparison is meaningful only because the volumes were shown equal above.
  EXPECT_EQ(readTextureLevel0(set->finTexture.get(), true, &width), fin);
  EXPECT_EQ(width, 48);
  EXPECT_EQ(minFilterOf(set->finTexture.get()), GL_LINEAR);
  size_t coloured = 0;
  // Counts pixels with nonzero alpha, so an all-transparent fin cannot pass.
  for (size_t i = 0; i < fin.size(); i += 4) coloured += fin[i + 3] != 0;
  EXPECT_GT(coloured, 0u);
}

TEST_F(ShellSetFiles, NoSkinSinglePopulationNoFins) {
  FUR_REQUIRE_GL();
  auto set = std::make_unique<ShellSet>();
  RandomSource random;
  ASSERT_FALSE(initShellSet(*set, preset(false, false, false), random).has_value());
  // Without a skin, skinSlot is -1 and slot 0 stays empty, while slots 1 to 11 are still filled.
  EXPECT_EQ(set->skinSlot, -1);
  EXPECT_EQ(set->textureTable[0].get(), 0u);
  for (int slot = 1; slot <= 11; ++slot) EXPECT_NE(set->textureTable[slot].get(), 0u) << "slot " << slot;
  for (int layer = 0; layer < 6; ++layer) EXPECT_EQ(minFilterOf(set->shellTextures[layer].get()), GL_LINEAR);
  EXPECT_EQ(set->finTexture.get(), 0u);
}

TEST_F(ShellSetFiles, FinsWithoutSkinAreNeutral) {
  FUR_REQUIRE_GL();
  auto set = std::make_unique<ShellSet>();
  RandomSource random;
  ASSERT_FALSE(initShellSet(*set, preset(false, true, true), random).has_value());
  std::vector<uint8_t> fin;
  // The expected fin is cut from this set's own volume, coloured white.
  fillFinImage(*set, kNeutralFinColour, fin);
  EXPECT_EQ(readTextureLevel0(set->finTexture.get(), true), fin);
}

// One missing named texture makes initShellSet fail. No draws and no shell or fin texture show
// that the failure happens before growth starts.
TEST_F(ShellSetFiles, MissingNamedTextureStopsBeforeGrowth) {
  FUR_REQUIRE_GL();
  fs::remove("textures/fur/zebra.tga");
  auto set = std::make_unique<ShellSet>();
  RandomSource random;
  const auto failure = initShellSet(*set, preset(true, true, true), random);
  ASSERT_TRUE(failure.has_value());
  EXPECT_FALSE(failure->messages.empty());
  EXPECT_EQ(random.drawCount, 0u);
  EXPECT_EQ(set->shellTextures[0].get(), 0u);
  EXPECT_EQ(set->finTexture.get(), 0u);
}

// Slot 1 stays empty, so the skin is read before any named texture.
TEST_F(ShellSetFiles, MissingSkinStopsBeforeTheNamedTextures) {
  FUR_REQUIRE_GL();
  fs::remove(kSkinPath);
  auto set = std::make_unique<ShellSet>();
  RandomSource random;
  ASSERT_TRUE(initShellSet(*set, preset(true, false, false), random).has_value());
  EXPECT_EQ(set->textureTable[1].get(), 0u);
  EXPECT_EQ(random.drawCount, 0u);
}

// A refused preset leaves slots 0 and 1 empty, so the preset is checked before any file is read.
TEST_F(ShellSetFiles, RefusedPresetReadsNoFile) {
  FUR_REQUIRE_GL();
  FurPreset values = preset(true, true, false);
  values.growth.textureSize = 300;
  auto set = std::make_unique<ShellSet>();
  RandomSource random;
  ASSERT_TRUE(initShellSet(*set, values, random).has_value());
  EXPECT_EQ(set->textureTable[0].get(), 0u);
  EXPECT_EQ(set->textureTable[1].get(), 0u);
}

// Grows the volume directly, then asks for the fin with a skin path that has no file. The call
// returns messages and leaves finTexture at 0.
TEST_F(ShellSetFiles, FinTextureWithUnreadableSkinMakesNoTexture) {
  FUR_REQUIRE_GL();
  FurPreset values = preset(true, true, true);
  values.surface.skinTexturePath = "./textures/fur/missing.tga";
  TestShellSet set(values);
  RandomSource random;
  ASSERT_FALSE(growShellVolume(*set, random, true).has_value());
  const auto failure = createFinTexture(*set, set.skinFile());
  ASSERT_TRUE(failure.has_value());
  EXPECT_FALSE(failure->messages.empty());
  EXPECT_EQ(set->finTexture.get(), 0u);
}

}  // namespace
