// The TGA files at the byte level: headers, the spread of kinds over the
// texture set, run-length packet structure, and exact encodings of small
// pictures.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "tools/assetgen/asset_set.h"
#include "tools/assetgen/textures.h"
#include "tools/assetgen/tga_writer.h"

namespace {

// Reads a little-endian 16-bit header field starting at byte `at`; for example, the bytes 0x2c
// 0x01 give 300.
int u16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

// True only for a positive value with exactly one set bit: 64 passes, while 90 and 0 do not.
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Tallies that walkPackets gathers from the pixel data of a run-length file.
struct PacketWalk {
  int rawPackets = 0;
  int runPackets = 0;
  bool overran = false;  // a packet reached past the last pixel
  size_t bytesUsed = 0;
};

// Walks the packet headers without decoding any colours. The low seven bits plus one give a pixel
// count from 1 to 128. A set high bit means a run that stores one pixel; a clear high bit means a
// raw packet that stores `count` pixels. The walk stops once width*height pixels are counted or
// the bytes run out.
PacketWalk walkPackets(const std::vector<uint8_t>& file) {
  PacketWalk walk;
  long total = static_cast<long>(u16(file, 12)) * u16(file, 14);
  size_t bytesPerPixel = file[16] / 8;
  // Pixel data starts after the 18-byte header and the image ID, whose length is byte 0.
  size_t at = 18 + file[0];
  long stored = 0;
  while (stored < total && at < file.size()) {
    uint8_t header = file[at++];
    long count = (header & 0x7f) + 1;
    if (header & 0x80) {
      ++walk.runPackets;
      at += bytesPerPixel;
    } else {
      ++walk.rawPackets;
      at += count * bytesPerPixel;
    }
    stored += count;
    // Packets must end exactly on the last pixel, so any count past width*height is flagged.
    if (stored > total) walk.overran = true;
  }
  // When this equals the file size, the packets used every byte, with none missing and none left
  // over.
  walk.bytesUsed = at;
  return walk;
}

}  // namespace

TEST(TgaFiles, HeadersDescribeThePictures) {
  std::vector<TextureAsset> textures = buildTextures();
  ASSERT_EQ(textures.size(), 12u);
  for (const TextureAsset& t : textures) {
    SCOPED_TRACE(t.path);
    std::vector<uint8_t> file = encodeTga(t.picture, t.kind);
    ASSERT_GE(file.size(), 18u);
    EXPECT_EQ(file[0], 0);  // no image ID
    EXPECT_EQ(file[1], 0);  // no colour map
    EXPECT_EQ(file[2], tgaImageType(t.kind));
    EXPECT_EQ(u16(file, 12), t.picture.width);
    EXPECT_EQ(u16(file, 14), t.picture.height);
    EXPECT_LE(t.picture.width, 256);
    EXPECT_LE(t.picture.height, 256);
    EXPECT_EQ(file[16], tgaPixelDepth(t.kind));
    EXPECT_EQ(file[17] & 0x30, 0) << "rows must run bottom-up, left to right";
    // The low nibble of the descriptor gives the alpha bits: 8 for 32-bit files and 0 for all
    // others.
    EXPECT_EQ(file[17] & 0x0f, file[16] == 32 ? 8 : 0);
    if (file[2] == 2) {
      // Only uncompressed files have a fixed size. For example, 90x60 at 24 bits gives 18 + 16200
      // bytes.
      EXPECT_EQ(file.size(), 18u + static_cast<size_t>(t.picture.width) * t.picture.height * file[16] / 8);
    }
  }
}

TEST(TgaFiles, TheSetCoversEveryKindAndAwkwardSizes) {
  std::set<std::pair<int, int>> kinds;  // (image type, depth) as read from the files
  bool oddSize = false, unalignedRgbRow = false;
  for (const AssetFile& f : buildAssetSet()) {
    if (f.path.size() < 4 || f.path.substr(f.path.size() - 4) != ".tga") continue;
    int width = u16(f.bytes, 12), height = u16(f.bytes, 14), depth = f.bytes[16];
    kinds.insert({f.bytes[2], depth});
    oddSize |= !isPowerOfTwo(width) || !isPowerOfTwo(height);
    // For example, width 90 at 24 bits makes 270-byte rows, and 270 % 4 = 2.
    unalignedRgbRow |= depth != 32 && (width * 3) % 4 != 0;
  }
  // There is one (type, depth) pair per TgaKind, so set equality means no kind is missing and no
  // other kind appears.
  std::set<std::pair<int, int>> wanted = {{2, 16}, {2, 24}, {2, 32}, {10, 24}, {10, 32}};
  EXPECT_EQ(kinds, wanted);
  EXPECT_TRUE(oddSize);
  EXPECT_TRUE(unalignedRgbRow);
}

TEST(TgaFiles, RunLengthFilesMixPacketKindsAndEndExactly) {
  int rleFiles = 0;
  for (const TextureAsset& t : buildTextures()) {
    if (tgaImageType(t.kind) != 10) continue;
    ++rleFiles;
    SCOPED_TRACE(t.path);
    std::vector<uint8_t> file = encodeTga(t.picture, t.kind);
    PacketWalk walk = walkPackets(file);
    EXPECT_GT(walk.rawPackets, 0);
    EXPECT_GT(walk.runPackets, 0);
    EXPECT_FALSE(walk.overran);
    EXPECT_EQ(walk.bytesUsed, file.size());
    // Each run-length file must come out smaller than the same picture stored uncompressed.
    EXPECT_LT(file.size(), 18u + static_cast<size_t>(t.picture.width) * t.picture.height * file[16] / 8)
        << "run-length coding should pay off on these pictures";
  }
  // This keeps the loop above from passing when no run-length texture exists.
  EXPECT_GE(rleFiles, 2);
}

struct EncodingCase {
  const char* name;
  TgaKind kind;
  std::vector<Rgba> row;       // one-row picture
  std::vector<uint8_t> pixelBytes;  // everything after the 18-byte header
};

class TgaEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(TgaEncoding, PixelBytesAreExact) {
  const EncodingCase& c = GetParam();
  Picture p = makePicture(static_cast<int>(c.row.size()), 1);
  for (size_t x = 0; x < c.row.size(); ++x) setPixel(p, static_cast<int>(x), 0, c.row[x]);
  std::vector<uint8_t> file = encodeTga(p, c.kind);
  ASSERT_GE(file.size(), 18u);
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 18, file.end()), c.pixelBytes);
}

const Rgba kA{30, 20, 10, 200}, kB{1, 2, 3, 4}, kC{255, 255, 255, 0}, kBlack{0, 0, 0, 255};

// Raw16: kC has 31 in every channel, which gives 0x7fff, stored as ff 7f; kA gives 3<<10 | 2<<5 |
// 1 = 0x0c41, stored as 41 0c. Rle32: kA and the pixel with alpha 201 differ only in alpha, so
// they form a raw packet (0x01), and kB kB then forms a run (0x81).
INSTANTIATE_TEST_SUITE_P(
    SmallRows, TgaEncoding,
    ::testing::Values(
        EncodingCase{"Raw24SwapsToBgr", TgaKind::Raw24, {kA, kB}, {10, 20, 30, 3, 2, 1}},
        EncodingCase{"Raw32KeepsAlphaLast", TgaKind::Raw32, {kA}, {10, 20, 30, 200}},
        EncodingCase{"Raw16PacksFiveBitsLittleEndian", TgaKind::Raw16, {kC, kBlack, kA},
                     {0xff, 0x7f, 0x00, 0x00, 0x41, 0x0c}},
        EncodingCase{"Rle24RunThenRaw", TgaKind::Rle24, {kA, kA, kA, kB, kC},
                     {0x82, 10, 20, 30, 0x01, 3, 2, 1, 255, 255, 255}},
        EncodingCase{"Rle32RunNeedsEqualAlpha", TgaKind::Rle32, {kA, Rgba{30, 20, 10, 201}, kB, kB},
                     {0x01, 10, 20, 30, 200, 10, 20, 30, 201, 0x81, 3, 2, 1, 4}}),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

TEST(TgaEncoding, LongRunsSplitAt128Pixels) {
  Picture p = makePicture(300, 1);
  for (int x = 0; x < 300; ++x) setPixel(p, x, 0, kA);
  std::vector<uint8_t> file = encodeTga(p, TgaKind::Rle24);
  // 0xff is a run of 127+1 pixels; 0xab is 0x80|43, a run of 44 pixels.
  std::vector<uint8_t> expected = {0xff, 10, 20, 30, 0xff, 10, 20, 30, 0xab, 10, 20, 30};  // 128 + 128 + 44
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 18, file.end()), expected);
}
