// Texture creation on a real GL context: level 0 holds the image's pixels,
// the unpack alignment survives the upload, and the named textures land in
// slots 1 to 11.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "image/tests/tga_bytes.h"
#include "image/tests/unable_to_load.h"
#include "image/textures.h"
#include "testsupport/gl_context.h"
#include "testsupport/temp_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;
// SetUp writes this value into every slot, so a slot that still holds it afterwards was not
// written by the call under test.
constexpr uint32_t kUntouched = 0xDEADBEEF;

// Builds w copies of each row's colour, row after row, so the pixel size is the colour's byte
// count. For example, uniformRows(2, {{1, 2, 3}}) gives {1, 2, 3, 1, 2, 3}, and an empty row list
// gives no bytes.
Bytes uniformRows(int w, const std::vector<Bytes>& rowColours) {
  Bytes out;
  for (const Bytes& colour : rowColours)
    for (int x = 0; x < w; ++x) out.insert(out.end(), colour.begin(), colour.end());
  return out;
}

class GlTextureTest : public testing::Test {
 protected:
  // FUR_REQUIRE_GL runs first, so the table is only filled once the GL context requirement has
  // been checked.
  void SetUp() override {
    FUR_REQUIRE_GL();
    for (GlTexture& name : table_) name = GlTexture(kUntouched, nullptr);  // a marker nobody deletes
  }
  TempFolder folder_{"image-gl"};
  // The table every load under test writes into, kTextureTableSize slots long.
  GlTexture table_[kTextureTableSize];
};

// How level 0 is compared with the image. Sides that are not powers of two
// are rescaled to the nearest power of two (ties up), so such images carry one
// colour per row (power-of-two height) or one colour altogether.
enum class Compare { exact, rowColours, oneColour };

// Each case gives the decoded pixels, the file they came from, and the size level 0 must have
// after any power-of-two rescale.
struct UploadCase {
  std::string name;
  int bytesPerPixel;  // of the decoded image
  int width, height;
  Bytes pixels;       // decoded pixels, file row order
  Bytes file;
  Compare compare;
  int levelWidth, levelHeight;  // of level 0
};

// Lets gtest print a failing case by its name instead of dumping every byte.
void PrintTo(const UploadCase& c, std::ostream* os) { *os << c.name; }

std::vector<UploadCase> uploadCases() {
  std::vector<UploadCase> cases;
  // The file is always derived from the pixels, so the pixel bytes and the file cannot disagree.
  auto add = [&](std::string name, int bpp, int w, int h, Bytes pixels, Compare compare, int lw, int lh) {
    cases.push_back({name, bpp, w, h, pixels, uncompressedTga(bpp, w, h, pixels), compare, lw, lh});
  };
  add("rgb_4x2_rows_of_12_bytes", 3, 4, 2,
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}, Compare::exact, 4, 2);
  add("rgb_1x2_rows_of_3_bytes", 3, 1, 2, {200, 100, 50, 10, 20, 30}, Compare::exact, 1, 2);
  add("rgb_2x2_rows_of_6_bytes", 3, 2, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 90, 90, 90}, Compare::exact, 2, 2);
  add("rgba_2x2_keeps_alpha", 4, 2, 2, {1, 2, 3, 40, 5, 6, 7, 80, 9, 10, 11, 120, 13, 14, 15, 160}, Compare::exact,
      2, 2);
  // Width 3 is rescaled to 4 while height 4 is kept, so each of the four rows must keep its own
  // colour.
  add("rgb_3_wide_rows_of_9_bytes", 3, 3, 4,
      uniformRows(3, {{250, 0, 0}, {0, 250, 0}, {0, 0, 250}, {120, 60, 30}}), Compare::rowColours, 4, 4);
  add("rgb_3x1_single_row", 3, 3, 1, uniformRows(3, {{11, 22, 33}}), Compare::rowColours, 4, 1);
  // Width 5 is 1 from 4 and 3 from 8, so it shrinks to 4.
  add("rgb_5x2_rows_of_15_bytes", 3, 5, 2, uniformRows(5, {{90, 80, 70}, {7, 8, 9}}), Compare::rowColours, 4, 2);
  // Width 6 is 2 from both 4 and 8; the tie goes up to 8.
  add("rgb_6x2_rounds_up", 3, 6, 2, uniformRows(6, {{90, 80, 70}, {7, 8, 9}}), Compare::rowColours, 8, 2);
  add("rgba_3_wide", 4, 3, 2, uniformRows(3, {{10, 20, 30, 40}, {50, 60, 70, 80}}), Compare::rowColours, 4, 2);
  // Height 3 is rescaled to 4, which blends rows, so only a single colour across the whole image
  // can be checked.
  add("rgb_3x3_both_sides_rescaled", 3, 3, 3, uniformRows(3, {{66, 77, 88}, {66, 77, 88}, {66, 77, 88}}),
      Compare::oneColour, 4, 4);
  add("rgba_2x3_height_rescaled", 4, 2, 3, uniformRows(2, {{5, 6, 7, 8}, {5, 6, 7, 8}, {5, 6, 7, 8}}),
      Compare::oneColour, 2, 4);
  // 16-bit files decode to RGB.
  const Bytes sixteen = tgaBytes(tgaFile(2, 16, 2, 1, {0x00, 0x7C, 0x1F, 0x00}));
  // The words are little-endian: 0x7C00 sets all five red bits and reads back as red 248, and
  // 0x001F reads back as blue 248. The low three bits stay zero.
  cases.push_back({"rgb16_2x1", 3, 2, 1, {248, 0, 0, 0, 0, 248}, sixteen, Compare::exact, 2, 1});
  return cases;
}

class UploadTest : public GlTextureTest, public testing::WithParamInterface<UploadCase> {};

TEST_P(UploadTest, LevelZeroHoldsTheImage) {
  const UploadCase& c = GetParam();
  const std::string path = folder_.write(c.name + ".tga", c.file);
  // An empty result means success. Slot 5 is used so that a write to the wrong slot would leave it
  // untouched.
  ASSERT_FALSE(loadTextureSlot(path.c_str(), table_, 5).has_value());
  ASSERT_NE(table_[5].get(), kUntouched);
  ASSERT_TRUE(glIsTexture(table_[5].get()));

  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<uint32_t>(bound), table_[5].get()) << "the new texture is left bound";
  GLint minFilter = 0, magFilter = 0, alphaBits = -1;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
  EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_NEAREST);
  EXPECT_EQ(magFilter, GL_LINEAR);
  // The alpha size of level 0 shows which internal format was chosen: it has alpha only for 4-byte
  // pixels.
  if (c.bytesPerPixel == 4) {
    EXPECT_GT(alphaBits, 0) << "4 components";
  } else {
    EXPECT_EQ(alphaBits, 0) << "3 components";
  }

  int w = 0, h = 0;
  const Bytes level0 = readTextureLevel0(table_[5].get(), c.bytesPerPixel == 4, &w, &h);
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  // The whole mipmap chain exists down to 1 x 1.
  int top = 0;
  while ((w >> top) > 1 || (h >> top) > 1) ++top;
  // top is the last mipmap level. For 4 x 2, top becomes 1 at 4 > 1 and 2 at 2 > 1, then stops at
  // 1 and 0, so level 2 must be 1 wide.
  GLint topWidth = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, top, GL_TEXTURE_WIDTH, &topWidth);
  EXPECT_EQ(topWidth, 1) << "level " << top;

  ASSERT_EQ(w, c.levelWidth);
  ASSERT_EQ(h, c.levelHeight);
  // Exact cases are power-of-two in both sides, so level 0 must match byte for byte, including row
  // order.
  if (c.compare == Compare::exact) {
    EXPECT_EQ(level0, c.pixels);
    return;
  }
  // Rescaled: every texel keeps its row's colour (slack of 2 for GLU's and
  // llvmpipe's rounding). A padded row stride or a lost row would not.
  const int bpp = c.bytesPerPixel;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int ch = 0; ch < bpp; ++ch) {
        // level0 is read as tightly packed rows of w * bpp bytes.
        const int got = level0[(size_t(y) * w + x) * bpp + ch];
        // With rowColours, the power-of-two height is kept, so texel row y maps to source row y;
        // the first pixel of that row gives the wanted colour.
        const int row = c.compare == Compare::rowColours ? y : 0;
        const int want = c.pixels[size_t(row) * c.width * bpp + ch];
        EXPECT_NEAR(got, want, 2) << "texel " << x << "," << y << " channel " << ch;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Images, UploadTest, testing::ValuesIn(uploadCases()),
                         [](const auto& info) { return info.param.name; });

// The parameter is the alignment set before the load, which the loader must leave as it found it.
class AlignmentTest : public GlTextureTest, public testing::WithParamInterface<int> {};

// Both a power-of-two image and one that is rescaled (which packs too).
TEST_P(AlignmentTest, PackAndUnpackAlignmentAreRestored) {
  // Rows of 6 bytes (2 x 4) and 9 bytes (3 x 4) are not multiples of most of the tested
  // alignments.
  const std::string pow2 = folder_.write("rgb_2x4.tga", uncompressedTga(3, 2, 4, Bytes(24, 77)));
  const std::string npot = folder_.write("rgb_3x4.tga", uncompressedTga(3, 3, 4, Bytes(36, 77)));
  for (const std::string& path : {pow2, npot}) {
    SCOPED_TRACE(path);
    glPixelStorei(GL_UNPACK_ALIGNMENT, GetParam());
    glPixelStorei(GL_PACK_ALIGNMENT, GetParam());
    ASSERT_FALSE(loadTextureSlot(path.c_str(), table_, 1).has_value());
    GLint unpack = 0, pack = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
    EXPECT_EQ(unpack, GetParam());
    EXPECT_EQ(pack, GetParam());
  }
  // Puts back GL's default of 4 so later tests on the same context start from it.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

INSTANTIATE_TEST_SUITE_P(Alignments, AlignmentTest, testing::Values(1, 2, 4, 8));

TEST_F(GlTextureTest, NullPathDoesNothing) {
  // Unbinding first means any bind made by the loader would show in the query below.
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_FALSE(loadTextureSlot(nullptr, table_, 0).has_value());
  EXPECT_EQ(table_[0].get(), kUntouched);
  GLint bound = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 0);
}

TEST_F(GlTextureTest, UnreadableImageIsAFailureAndCreatesNothing) {
  const std::string missing = (folder_.path / "missing.tga").string();
  // An 8-bit type 3 file is one the reader refuses, so it fails after opening instead of at the
  // open.
  const std::string grey = folder_.write("grey_8_bit.tga", tgaBytes(tgaFile(3, 8, 1, 1, {9})));
  for (const std::string& path : {missing, grey}) {
    SCOPED_TRACE(path);
    glBindTexture(GL_TEXTURE_2D, 0);
    ASSERT_NO_FATAL_FAILURE(expectUnableToLoad(loadTextureSlot(path.c_str(), table_, 3), path + ": "));
    EXPECT_EQ(table_[3].get(), kUntouched);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
  }
}

TEST_F(GlTextureTest, SlotOutsideTheTableIsAFailure) {
  const std::string path = folder_.write("one.tga", uncompressedTga(3, 1, 1, {1, 2, 3}));
  // -1 and kTextureTableSize lie just outside the valid slots 0 to kTextureTableSize - 1; both
  // must fail with status 1.
  for (int slot : {-1, kTextureTableSize}) {
    const std::optional<Failure> failure = loadTextureSlot(path.c_str(), table_, slot);
    ASSERT_TRUE(failure.has_value()) << slot;
    EXPECT_EQ(failure->exitStatus, 1);
  }
  // A refused slot writes nothing anywhere in the table.
  for (const GlTexture& name : table_) EXPECT_EQ(name.get(), kUntouched);
}

// Runs the named-texture table from a working directory holding the files.
class TextureTableTest : public GlTextureTest {
 protected:
  void SetUp() override {
    GlTextureTest::SetUp();
    // If the base setup skipped or failed, no files are written and the directory is not changed.
    // oldDir_ then stays empty, so TearDown leaves the working directory alone.
    if (IsSkipped() || HasFatalFailure()) return;
    for (int i = 0; i < kNamedTextureCount; ++i) {
      // Each named path gets a 2 x 2 file in its own colour.
      folder_.write(kNamedTexturePaths[i], uncompressedTga(3, 2, 2, colourFile(i)));
    }
    oldDir_ = std::filesystem::current_path();
    // The named paths are relative, so the working directory is moved into the folder holding
    // them.
    std::filesystem::current_path(folder_.path);
  }
  void TearDown() override {
    if (!oldDir_.empty()) std::filesystem::current_path(oldDir_);
    GlTextureTest::TearDown();
  }
  // Slot i gets (10 + 20i, 245 - 20i, 7): i = 0 gives (10, 245, 7) and i = 1 gives (30, 225, 7).
  // The colours differ per slot, so a swapped slot shows.
  static Bytes colourFile(int i) {
    const uint8_t v = static_cast<uint8_t>(10 + 20 * i);
    return uniformRows(2, {{v, static_cast<uint8_t>(255 - v), 7}, {v, static_cast<uint8_t>(255 - v), 7}});
  }
  std::filesystem::path oldDir_;
};

TEST_F(TextureTableTest, ElevenNamedTexturesFillSlots1To11InOrder) {
  ASSERT_FALSE(loadTextureTable(table_).has_value());
  std::set<uint32_t> names;
  for (int i = 0; i < kNamedTextureCount; ++i) {
    const int slot = kFirstNamedSlot + i;
    SCOPED_TRACE(kNamedTexturePaths[i]);
    ASSERT_NE(table_[slot].get(), kUntouched);
    names.insert(table_[slot].get());
    // The 2 x 2 images are powers of two, so level 0 is read back exactly as written.
    EXPECT_EQ(readTextureLevel0(table_[slot].get(), false), colourFile(i));
  }
  // Equal size means no two slots share a texture name.
  EXPECT_EQ(names.size(), size_t(kNamedTextureCount)) << "one texture per slot";
  EXPECT_EQ(table_[0].get(), kUntouched);
  // Together with slot 0, this shows that only slots 1 to 11 were written.
  for (int slot = 12; slot < kTextureTableSize; ++slot) EXPECT_EQ(table_[slot].get(), kUntouched) << slot;
}

TEST_F(TextureTableTest, MissingNamedTextureStopsTheTableWithItsName) {
  // The relative path works because SetUp changed the working directory.
  std::filesystem::remove("textures/fur/zebra.tga");
  ASSERT_NO_FATAL_FAILURE(expectUnableToLoad(loadTextureTable(table_), "textures/fur/zebra.tga: cannot open file"));
  // Slots before zebra's stay loaded; the table stops at zebra, so slot 10 and the slot after it
  // are never written.
  for (int slot = 1; slot <= 9; ++slot) EXPECT_NE(table_[slot].get(), kUntouched) << slot;
  EXPECT_EQ(table_[10].get(), kUntouched);
  EXPECT_EQ(table_[11].get(), kUntouched);
}

// One owner per texture: a move hands the name over and empties the source,
// reset and the owner's end delete it.
TEST_F(GlTextureTest, HandleMovesAndDeletesItsTexture) {
  GlTexture first = makeGlTexture();
  ASSERT_TRUE(first);
  const uint32_t name = first.get();
  glBindTexture(GL_TEXTURE_2D, name);  // a name is a texture once bound
  ASSERT_TRUE(glIsTexture(name));

  GlTexture second = std::move(first);
  EXPECT_FALSE(first);
  EXPECT_EQ(first.get(), 0u);
  EXPECT_EQ(second.get(), name);
  EXPECT_TRUE(glIsTexture(name)) << "a move deletes nothing";

  // Assigning an empty handle deletes the texture the handle held.
  second = GlTexture{};
  EXPECT_FALSE(glIsTexture(name)) << "the handle it replaced deleted it";

  uint32_t scoped = 0;
  {
    GlTexture owner = makeGlTexture();
    scoped = owner.get();
    glBindTexture(GL_TEXTURE_2D, scoped);
    ASSERT_TRUE(glIsTexture(scoped));
  }
  EXPECT_FALSE(glIsTexture(scoped)) << "the owner's end deleted it";
}

// An image that cannot be read makes no texture: the handle is empty, and a
// quad drawn with it bound shows its own colour, untextured.
TEST_F(GlTextureTest, AFailedLoadMakesNothingToDraw) {
  const std::string missing = (folder_.path / "missing.tga").string();
  TextureRead read = loadTexture(missing.c_str());
  ASSERT_TRUE(read.failure.has_value());
  EXPECT_FALSE(read.texture);

  SkinTextureRead skin = loadSkinTexture(missing.c_str());
  ASSERT_TRUE(skin.failure.has_value());
  EXPECT_FALSE(skin.texture);

  // The 4 x 4 viewport with identity matrices makes the quad cover every pixel. Depth, blending
  // and lighting are off, so only the vertex colour and any texture decide the pixel.
  glViewport(0, 0, 4, 4);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_TEXTURE_2D);
  // Binds the failed read's empty handle; with no texture image behind it, texturing adds nothing.
  glBindTexture(GL_TEXTURE_2D, read.texture.get());
  glColor3ub(40, 160, 220);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(-1, -1);
  glTexCoord2f(1, 0);
  glVertex2f(1, -1);
  glTexCoord2f(1, 1);
  glVertex2f(1, 1);
  glTexCoord2f(0, 1);
  glVertex2f(-1, 1);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  const Bytes pixels = readBackBuffer(4, 4);
  // The first pixel must equal the vertex colour unchanged.
  EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 3), (Bytes{40, 160, 220}));
}

// The skin read once gives both the texture and the mean colour the fins
// are cut in.
TEST_F(GlTextureTest, ASkinReadGivesItsTextureAndMeanColour) {
  // The pixels (10, 20, 30) and (30, 60, 90) average to (20, 40, 60).
  const std::string path = folder_.write("skin.tga", uncompressedTga(3, 2, 1, {10, 20, 30, 30, 60, 90}));
  SkinTextureRead skin = loadSkinTexture(path.c_str());
  ASSERT_FALSE(skin.failure.has_value());
  ASSERT_TRUE(skin.texture);
  EXPECT_EQ(skin.mean.r, 20);
  EXPECT_EQ(skin.mean.g, 40);
  EXPECT_EQ(skin.mean.b, 60);
  int width = 0, height = 0;
  // A 2 x 1 image is already power-of-two, so level 0 keeps its size.
  readTextureLevel0(skin.texture.get(), false, &width, &height);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 1);
}

}  // namespace
