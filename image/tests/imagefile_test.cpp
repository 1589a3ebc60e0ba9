// Reading PNG, JPEG and stb_image's other kinds (BMP, HDR, PNM, ...)
// through stb_image into the TGA reader's record, and picking the reader by
// content and name. Fixtures are written by the test: PNG with libpng (and
// stb's writer for RGB and grey), JPEG, BMP and HDR with stb's writer, PNM by
// hand (its header is one line of text).
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "image/imagefile.h"
#include "image/tests/tga_bytes.h"
#include "testsupport/png_image.h"
#include "testsupport/temp_folder.h"

namespace {

// 3 x 2, top row red, green, blue; bottom row white, black, half-transparent grey.
RgbaPicture sixPixels() {
  // RGBA with the top row first, as RgbaPicture holds it; the last pixel's alpha of 64 checks that
  // alpha comes through.
  RgbaPicture p;
  p.width = 3;
  p.height = 2;
  p.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,  //
              255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 64};
  return p;
}

// What the record holds for a top-down picture: bottom row first.
std::vector<uint8_t> bottomUp(const std::vector<uint8_t>& topDown, int width, int height, int channels) {
  std::vector<uint8_t> out;
  const size_t row = static_cast<size_t>(width) * channels;
  // Copies rows from the last one up: for 3 x 2 x 4, bytes 12 to 23 come first, then 0 to 11.
  for (int y = height - 1; y >= 0; --y) out.insert(out.end(), topDown.begin() + y * row, topDown.begin() + (y + 1) * row);
  return out;
}

// The write callback stb_image_write calls with each piece of the file; context is the byte vector
// the file is gathered in.
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

std::vector<uint8_t> stbPng(const std::vector<uint8_t>& pixels, int width, int height, int channels) {
  std::vector<uint8_t> out;
  // The stride of width * channels means the rows are packed with no padding.
  stbi_write_png_to_func(appendBytes, &out, width, height, channels, pixels.data(), width * channels);
  return out;
}

std::vector<uint8_t> stbJpeg(const std::vector<uint8_t>& rgb, int width, int height) {
  std::vector<uint8_t> out;
  // Quality 100 keeps JPEG's loss as small as it goes.
  stbi_write_jpg_to_func(appendBytes, &out, width, height, 3, rgb.data(), 100);
  return out;
}

// 16 x 16: the top half orange, the bottom half dark blue (flat blocks keep
// JPEG's loss small).
std::vector<uint8_t> twoBlocks() {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool top = y < 8;
      rgb.insert(rgb.end(), {uint8_t(top ? 240 : 20), uint8_t(top ? 140 : 30), uint8_t(top ? 20 : 160)});
    }
  }
  return rgb;
}

std::vector<uint8_t> stbBmp(const std::vector<uint8_t>& pixels, int width, int height, int channels) {
  std::vector<uint8_t> out;
  stbi_write_bmp_to_func(appendBytes, &out, width, height, channels, pixels.data());
  return out;
}

// Radiance HDR of 8-bit values as 0..1 floats (stb brings them back to 8
// bits with its default gamma 2.2, so only black and white come back exact).
std::vector<uint8_t> stbHdr(const std::vector<uint8_t>& rgb, int width, int height) {
  std::vector<float> floats(rgb.begin(), rgb.end());
  for (float& f : floats) f /= 255.0f;
  std::vector<uint8_t> out;
  stbi_write_hdr_to_func(appendBytes, &out, width, height, 3, floats.data());
  return out;
}

// A P6 header of width, height and maximum 255, such as "P6\n3 2\n255\n", followed by the raw RGB
// bytes top row first.
std::vector<uint8_t> binaryPpm(const std::vector<uint8_t>& rgb, int width, int height) {
  const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  std::vector<uint8_t> out(header.begin(), header.end());
  out.insert(out.end(), rgb.begin(), rgb.end());
  return out;
}

std::vector<uint8_t> asBytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

class ImageFileTest : public ::testing::Test {
 protected:
  TempFolder folder_{"imagefile"};
};

TEST_F(ImageFileTest, RgbaPngReadsAsRgbaBottomRowFirst) {
  const std::string path = (folder_.path / "six.png").string();
  // writePng goes through libpng, so this PNG keeps its alpha channel.
  ASSERT_TRUE(writePng(path, sixPixels()));
  const TgaReadResult result = readImageFile(path);
  ASSERT_TRUE(result.image.has_value()) << result.failure->messages.back().text;
  EXPECT_EQ(result.encoding, "png");
  EXPECT_EQ(result.image->bytesPerPixel, 4);
  EXPECT_EQ(result.image->width, 3);
  EXPECT_EQ(result.image->height, 2);
  // The whole record must be the picture with its rows flipped, alpha included.
  EXPECT_EQ(result.image->pixels, bottomUp(sixPixels().pixels, 3, 2, 4));
}

// Both readers must give the same record: RGB, bottom row first.
TEST_F(ImageFileTest, RgbPngEqualsTheSamePictureAsABottomUpTga) {
  const std::vector<uint8_t> rgbTopDown = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
  const TgaReadResult png = readImageFile(folder_.write("six.png", stbPng(rgbTopDown, 3, 2, 3)));
  // The TGA file stores the bottom row first, in BGR.
  std::vector<uint8_t> bgrBottomUp;
  // y 1 then y 0 writes the bottom row first, and p[2], p[1], p[0] turns RGB into the file's BGR.
  for (int y : {1, 0}) {
    for (int x = 0; x < 3; ++x) {
      const uint8_t* p = &rgbTopDown[(y * 3 + x) * 3];
      bgrBottomUp.insert(bgrBottomUp.end(), {p[2], p[1], p[0]});
    }
  }
  const TgaReadResult tga = readImageFile(folder_.write("six.tga", tgaBytes(tgaFile(2, 24, 3, 2, bgrBottomUp))));
  ASSERT_TRUE(png.image.has_value()) << png.failure->messages.back().text;
  ASSERT_TRUE(tga.image.has_value()) << tga.failure->messages.back().text;
  EXPECT_EQ(png.image->bytesPerPixel, 3);
  // A type 2, 24-bit file reports uncompressed-24.
  EXPECT_EQ(tga.encoding, "uncompressed-24");
  EXPECT_EQ(png.image->pixels, tga.image->pixels);
}

TEST_F(ImageFileTest, GreyPngIsWidenedToRgb) {
  const TgaReadResult result = readImageFile(folder_.write("grey.png", stbPng({10, 200}, 2, 1, 1)));
  ASSERT_TRUE(result.image.has_value()) << result.failure->messages.back().text;
  EXPECT_EQ(result.image->bytesPerPixel, 3);
  // Grey 10 and 200 each become three equal bytes.
  EXPECT_EQ(result.image->pixels, (std::vector<uint8_t>{10, 10, 10, 200, 200, 200}));
}

TEST_F(ImageFileTest, GreyAlphaPngIsWidenedToRgba) {
  const TgaReadResult result = readImageFile(folder_.write("ga.png", stbPng({10, 99, 200, 7}, 2, 1, 2)));
  ASSERT_TRUE(result.image.has_value()) << result.failure->messages.back().text;
  EXPECT_EQ(result.image->bytesPerPixel, 4);
  // Each grey value is repeated three times and its alpha (99, 7) follows.
  EXPECT_EQ(result.image->pixels, (std::vector<uint8_t>{10, 10, 10, 99, 200, 200, 200, 7}));
}

TEST_F(ImageFileTest, JpegReadsAsRgbBottomRowFirstWithinItsLoss) {
  const std::vector<uint8_t> jpeg = stbJpeg(twoBlocks(), 16, 16);
  // Checks that the writer produced a file at all before it is decoded.
  ASSERT_GT(jpeg.size(), 100u);
  const TgaReadResult result = readImageFile(folder_.write("blocks.jpg", jpeg));
  ASSERT_TRUE(result.image.has_value()) << result.failure->messages.back().text;
  EXPECT_EQ(result.encoding, "jpeg");
  EXPECT_EQ(result.image->bytesPerPixel, 3);
  EXPECT_EQ(result.image->width, 16);
  EXPECT_EQ(result.image->height, 16);
  const std::vector<uint8_t> expected = bottomUp(twoBlocks(), 16, 16, 3);
  ASSERT_EQ(result.image->pixels.size(), expected.size());
  int worst = 0;
  // The worst absolute byte difference over the whole image.
  for (size_t i = 0; i < expected.size(); ++i) worst = std::max(worst, std::abs(result.image->pixels[i] - expected[i]));
  // Quality 100 on flat blocks: only the chroma subsampling at the edge between them costs more than a step or two.
  EXPECT_LE(worst, 48);
  // Away from the edge the colours hold: first row (bottom) blue, last row (top) orange.
  EXPECT_NEAR(result.image->pixels[2], 160, 4);
  // 15 * 16 * 3 is where record row 15 starts, which is the picture's top row: orange's red, 240.
  EXPECT_NEAR(result.image->pixels[15 * 16 * 3 + 0], 240, 4);
}

// stb_image's other kinds, known by their content whatever the name: the
// same top-down picture comes back bottom row first.
struct OtherKind {
  const char* name;
  const char* file;
  // Turns top-down pixels of the given size and channel count into the bytes of a file.
  std::vector<uint8_t> (*bytes)(const std::vector<uint8_t>& topDown, int width, int height, int channels);
  // The channel count the writer is given and the bytesPerPixel the record must have.
  int channels;  // of the file and of the record
  const char* encoding;
};

class OtherImageKind : public ImageFileTest, public ::testing::WithParamInterface<OtherKind> {};

// Black, white and pure colours: what every kind (HDR's gamma included)
// gives back exactly.
std::vector<uint8_t> primaries(int channels) {
  std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 255, 0};
  if (channels == 3) return rgb;
  std::vector<uint8_t> rgba;
  // Alpha rises by 40 for each pixel: i = 0, 3, ..., 15 gives 0, 40, 80, 120, 160 and 200.
  for (size_t i = 0; i < rgb.size(); i += 3) rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], uint8_t(40 * i / 3)});
  return rgba;
}

TEST_P(OtherImageKind, ReadsBottomRowFirst) {
  const OtherKind& kind = GetParam();
  const std::vector<uint8_t> topDown = primaries(kind.channels);
  // The file is named by kind.file, so a name that disagrees with the content is tried too.
  const TgaReadResult result = readImageFile(folder_.write(kind.file, kind.bytes(topDown, 3, 2, kind.channels)));
  ASSERT_TRUE(result.image.has_value()) << result.failure->messages.back().text;
  EXPECT_EQ(result.encoding, kind.encoding);
  EXPECT_EQ(result.image->bytesPerPixel, kind.channels);
  EXPECT_EQ(result.image->width, 3);
  EXPECT_EQ(result.image->height, 2);
  EXPECT_EQ(result.image->pixels, bottomUp(topDown, 3, 2, kind.channels));
}

// BmpNamedTga must still read as BMP, since its signature is found before the name is looked at;
// the HDR and PPM writers take RGB only, so their lambdas drop the channel count.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OtherImageKind,
    ::testing::Values(OtherKind{"Bmp", "skin.bmp", stbBmp, 3, "bmp"}, OtherKind{"BmpWithAlpha", "skin.bmp", stbBmp, 4, "bmp"},
                      OtherKind{"BmpNamedTga", "skin.tga", stbBmp, 3, "bmp"},
                      OtherKind{"Hdr", "sky.hdr", [](const std::vector<uint8_t>& p, int w, int h, int) { return stbHdr(p, w, h); },
                                3, "hdr"},
                      OtherKind{"BinaryPpm", "grid.ppm",
                                [](const std::vector<uint8_t>& p, int w, int h, int) { return binaryPpm(p, w, h); }, 3,
                                "pnm"}),
    [](const auto& info) { return std::string(info.param.name); });

// A PNG named .tga is read as PNG, and a JPEG named .png as JPEG: the signature decides.
TEST_F(ImageFileTest, ContentWinsOverTheName) {
  const std::string pngNamedTga = folder_.write("really_png.tga", stbPng({1, 2, 3}, 1, 1, 3));
  const TgaReadResult png = readImageFile(pngNamedTga);
  ASSERT_TRUE(png.image.has_value()) << png.failure->messages.back().text;
  EXPECT_EQ(png.encoding, "png");
  const TgaReadResult jpeg = readImageFile(folder_.write("really_jpeg.png", stbJpeg(twoBlocks(), 16, 16)));
  ASSERT_TRUE(jpeg.image.has_value()) << jpeg.failure->messages.back().text;
  EXPECT_EQ(jpeg.encoding, "jpeg");
}

TEST_F(ImageFileTest, TgaByNameInAnyCase) {
  // An upper-case name still picks the TGA reader; the file's BGR 3, 2, 1 reads back as RGB 1, 2,
  // 3.
  const TgaReadResult result = readImageFile(folder_.write("SKIN.TGA", tgaBytes(tgaFile(2, 24, 1, 1, {3, 2, 1}))));
  ASSERT_TRUE(result.image.has_value()) << result.failure->messages.back().text;
  EXPECT_EQ(result.image->pixels, (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(ImageFileTest, TgaFailuresAreTheTgaReadersOwn) {
  // Three bytes with no signature, so the .tga name sends them to the TGA reader, whose two
  // messages must pass through unchanged.
  const std::string truncated = folder_.write("short.tga", std::vector<uint8_t>{1, 2, 3});
  const TgaReadResult mine = readImageFile(truncated);
  const TgaReadResult tga = readTgaImage(truncated);
  ASSERT_TRUE(mine.failure.has_value());
  ASSERT_EQ(mine.failure->messages.size(), 2u);
  EXPECT_EQ(mine.failure->messages[0].text, tga.failure->messages[0].text);
  EXPECT_EQ(mine.failure->messages[1].text, tga.failure->messages[1].text);
  const std::string missing = (folder_.path / "none.tga").string();
  const TgaReadResult absent = readImageFile(missing);
  ASSERT_TRUE(absent.failure.has_value());
  // A missing .tga file also gets the TGA reader's messages, not the one-line failure the other
  // kinds give.
  EXPECT_EQ(absent.failure->messages.at(0).text, kTgaLoadFailedText);
  EXPECT_EQ(absent.failure->messages.at(1).text, readTgaImage(missing).failure->messages.at(1).text);
}

// Failures of the other kinds: one line naming the file, status 1.
struct BadImage {
  const char* name;
  const char* file;
  std::vector<uint8_t> (*bytes)();  // null: the file does not exist
  const char* problem;
};

class BadImageFile : public ImageFileTest, public ::testing::WithParamInterface<BadImage> {};

TEST_P(BadImageFile, IsOneLineNamingTheFile) {
  const BadImage& bad = GetParam();
  // Entries with no byte maker name a file that is never written.
  const std::string path =
      bad.bytes != nullptr ? folder_.write(bad.file, bad.bytes()) : (folder_.path / bad.file).string();
  const TgaReadResult result = readImageFile(path);
  EXPECT_FALSE(result.image.has_value());
  ASSERT_TRUE(result.failure.has_value());
  EXPECT_EQ(result.failure->exitStatus, 1);
  ASSERT_EQ(result.failure->messages.size(), 1u);
  EXPECT_EQ(result.failure->messages[0].stream, Stream::err);
  // The message is the path, ": ", the problem and a newline, with no further lines.
  EXPECT_EQ(result.failure->messages[0].text, path + ": " + bad.problem + "\n");
}

std::vector<uint8_t> truncatedPng() {
  // A 64 x 64 flat grey PNG cut to half its length: the header survives, so only the decoding runs
  // out of data.
  std::vector<uint8_t> png = stbPng(std::vector<uint8_t>(64 * 64 * 3, 77), 64, 64, 3);
  png.resize(png.size() / 2);
  return png;
}

// A PNG whose header claims 20000 x 1 pixels and that holds nothing more.
std::vector<uint8_t> hugePngHeader() {
  // Nothing follows the header, so only a refusal from the size check, made before any pixels are
  // read, gives the expected message.
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                              0, 0, 0x4E, 0x20, 0, 0, 0, 1, 8, 2, 0, 0, 0, 0, 0, 0, 0};
  return png;
}

// A BMP whose header says 7 bits a pixel.
std::vector<uint8_t> sevenBitBmp() {
  std::vector<uint8_t> bmp = stbBmp(std::vector<uint8_t>(4 * 4 * 3, 77), 4, 4, 3);
  bmp[28] = 7;
  return bmp;
}

// Must read exactly as readImageFile builds it from kSignedImageKinds.
constexpr const char* kUnknownKind =
    "not a PNG, JPEG, BMP, GIF, PSD, HDR, PIC or PNM image, nor a .tga one (those kinds are known by their content, "
    "TGA by its name)";

// An empty file named .jpg is unknown, because only TGA is known by its name; GIF's bare signature
// gets past the header read but is stopped by the size check at 0 x 0.
const BadImage kBadImages[] = {
    {"MissingPng", "absent.png", nullptr, "cannot open file (No such file or directory)"},
    {"TextNamedPng", "notes.png", [] { return asBytes("just some text\n"); }, kUnknownKind},
    {"EmptyJpeg", "empty.jpg", [] { return std::vector<uint8_t>{}; }, kUnknownKind},
    {"BmpHeaderOnly", "head.bmp", [] { return asBytes("BM"); }, "cannot decode BMP header (unknown image type)"},
    {"BmpOfSevenBitsAPixel", "seven.bmp", sevenBitBmp, "cannot decode BMP (invalid)"},
    {"GifSignatureOnly", "sig.gif", [] { return asBytes("GIF89a"); },
     "GIF image of 0 x 0 pixels is outside 1 to 16384 per side"},
    {"PngCutInHalf", "cut.png", truncatedPng, "cannot decode PNG (outofdata)"},
    {"PngSignatureOnly", "sig.png", [] { return std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}; },
     "cannot decode PNG header (unknown image type)"},
    {"JpegMarkerOnly", "marker.jpg", [] { return std::vector<uint8_t>{0xFF, 0xD8, 0xFF}; }, "cannot decode JPEG header (unknown image type)"},
    {"PngWiderThanTheLimit", "wide.png", hugePngHeader, "PNG image of 20000 x 1 pixels is outside 1 to 16384 per side"},
};

INSTANTIATE_TEST_SUITE_P(Files, BadImageFile, ::testing::ValuesIn(kBadImages),
                         [](const auto& info) { return std::string(info.param.name); });

// Signatures win over every name; bytes without one count as TGA only for a name ending in .tga,
// in any case.
TEST(ImageFormat, SignaturesFirstThenTheTgaName) {
  const uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0};
  const uint8_t other[] = {0, 0, 2, 0};
  const uint8_t bmp[] = {'B', 'M', 0, 0};
  const uint8_t hdr[] = {'#', '?', 'R', 'G', 'B', 'E', '\n'};
  EXPECT_EQ(imageFormatOf("a.tga", png, sizeof png), ImageFormat::png);
  EXPECT_EQ(imageFormatOf("a.tga", bmp, sizeof bmp), ImageFormat::bmp);
  EXPECT_EQ(imageFormatOf("a.png", hdr, sizeof hdr), ImageFormat::hdr);
  EXPECT_EQ(imageFormatOf("a.png", jpeg, sizeof jpeg), ImageFormat::jpeg);
  EXPECT_EQ(imageFormatOf("a.Tga", other, sizeof other), ImageFormat::tga);
  EXPECT_EQ(imageFormatOf("a.png", other, sizeof other), ImageFormat::unknown);
  EXPECT_EQ(imageFormatOf("tga", other, sizeof other), ImageFormat::unknown);
  // Seven bytes are one short of the eight-byte PNG signature, so they match nothing.
  EXPECT_EQ(imageFormatOf("a.png", png, 7), ImageFormat::unknown);
  EXPECT_EQ(imageFormatOf("a.png", nullptr, 0), ImageFormat::unknown);
}

TEST(DecodeStbImage, RefusesBytesOfNoKindItKnows) {
  const uint8_t other[] = {0, 0, 2, 0};
  // Even with a .tga name the bytes are refused: decodeStbImage looks at content only.
  const TgaReadResult result = decodeStbImage(other, sizeof other, "x.tga");
  ASSERT_TRUE(result.failure.has_value());
  EXPECT_EQ(result.failure->messages.at(0).text, "x.tga: not a PNG, JPEG, BMP, GIF, PSD, HDR, PIC or PNM image\n");
  // imageFailureReason strips the "x.tga: " prefix and the trailing newline from the message
  // above.
  EXPECT_EQ(imageFailureReason(*result.failure, "x.tga"), "not a PNG, JPEG, BMP, GIF, PSD, HDR, PIC or PNM image");
}

}  // namespace
