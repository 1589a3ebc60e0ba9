// TGA decoding: every accepted kind, row order, skipped header parts, and the
// files that must be refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/tests/tga_bytes.h"
#include "image/tests/unable_to_load.h"
#include "image/tgaimage.h"
#include "testsupport/temp_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends unit to itself times times; a count of zero gives an empty vector.
Bytes repeat(const Bytes& unit, size_t times) {
  Bytes out;
  for (size_t i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
  return out;
}

// Joins the parts in the order given.
Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// One file the decoder must accept. It holds the expected bytesPerPixel, the expected tightly
// packed RGB(A) pixels and the expected encoding string. name is both the test name and the name
// passed to the decoder.
struct DecodeCase {
  std::string name;
  TgaFile file;
  int bytesPerPixel;
  Bytes pixels;
  std::string encoding;
};

// gtest prints a failing parameter with this, so the case name appears instead of the raw fields.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// Returns a changed copy, so a case can be built in one expression.
TgaFile withDescriptor(TgaFile f, uint8_t descriptor) {
  f.descriptor = descriptor;
  return f;
}
TgaFile withId(TgaFile f, Bytes id) {
  f.imageId = std::move(id);
  return f;
}
TgaFile withColourMap(TgaFile f, uint16_t first, uint16_t length, uint8_t bits) {
  f.colourMapType = 1;
  f.colourMapFirst = first;
  f.colourMapLength = length;
  f.colourMapEntryBits = bits;
  // Each entry is rounded up to whole bytes. For example, 15 bits takes 2 bytes, so 4 entries take
  // 8 bytes, and 24 bits takes 3 bytes, so 3 entries take 9. The filler 0xEE differs from every
  // pixel byte in the cases that use it, so map bytes read as pixels would show in the result.
  f.colourMap.assign(static_cast<size_t>(length) * ((bits + 7) / 8), 0xEE);
  return f;
}

// Two rows of three pixels (BGR in the file); rows must come out in file order.
const Bytes kRows3x2Bgr = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19};
// Each pixel of kRows3x2Bgr with its three bytes reversed and the rows kept in place. Both the
// 0x00 and 0x20 descriptors expect this, because the decoder ignores the origin bit.
const Bytes kRows3x2Rgb = {3, 2, 1, 6, 5, 4, 9, 8, 7, 13, 12, 11, 16, 15, 14, 19, 18, 17};

// Worked values for the cases below. In 16-bit pixels, bytes FF 7F read little-endian as 0x7FFF,
// so each five-bit field is 31 and 31 << 3 gives 248; 0x0421 has fields 1, 1, 1, giving 8 each;
// 0x8000 sets only the dropped top bit, giving black. In an RLE packet byte, the top bit marks a
// run and the low seven bits plus one give the count: 0x82 is a run of 3, 0x02 is 3 raw pixels,
// 0xFF is a run of 128, and 0x7F is 128 raw pixels, which together fill 16 x 16.
std::vector<DecodeCase> decodeCases() {
  return {
      {"uncompressed_24_swaps_blue_and_red", tgaFile(2, 24, 1, 1, {10, 20, 30}), 3, {30, 20, 10}, "uncompressed-24"},
      {"uncompressed_24_odd_size_3x2", tgaFile(2, 24, 3, 2, kRows3x2Bgr), 3, kRows3x2Rgb, "uncompressed-24"},
      {"uncompressed_24_bottom_left_origin_keeps_file_rows", withDescriptor(tgaFile(2, 24, 3, 2, kRows3x2Bgr), 0x00),
       3, kRows3x2Rgb, "uncompressed-24"},
      {"uncompressed_24_top_left_origin_keeps_file_rows", withDescriptor(tgaFile(2, 24, 3, 2, kRows3x2Bgr), 0x20), 3,
       kRows3x2Rgb, "uncompressed-24"},
      {"type_3_depth_24_reads_like_type_2", tgaFile(3, 24, 3, 2, kRows3x2Bgr), 3, kRows3x2Rgb, "uncompressed-24"},
      {"uncompressed_32_keeps_alpha_in_place", tgaFile(2, 32, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}), 4,
       {3, 2, 1, 4, 7, 6, 5, 8}, "uncompressed-32"},
      {"uncompressed_32_top_left_origin_3x3",
       withDescriptor(tgaFile(2, 32, 3, 3, repeat({9, 8, 7, 200}, 9)), 0x28), 4, repeat({7, 8, 9, 200}, 9),
       "uncompressed-32"},
      {"uncompressed_16_widens_five_bits_with_low_bits_zero",
       tgaFile(2, 16, 6, 1, {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x21, 0x04}), 3,
       {248, 248, 248, 0, 0, 0, 248, 0, 0, 0, 248, 0, 0, 0, 248, 8, 8, 8}, "uncompressed-16"},
      {"uncompressed_16_odd_size_1x3_top_left_origin",
       withDescriptor(tgaFile(2, 16, 1, 3, {0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C}), 0x20), 3,
       {0, 0, 248, 0, 248, 0, 248, 0, 0}, "uncompressed-16"},
      {"rle_24_run_packet_repeats_one_pixel", tgaFile(10, 24, 3, 1, {0x82, 10, 20, 30}), 3,
       {30, 20, 10, 30, 20, 10, 30, 20, 10}, "rle-24"},
      {"rle_24_raw_packet_reads_each_pixel", tgaFile(10, 24, 3, 1, {0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9}), 3,
       {3, 2, 1, 6, 5, 4, 9, 8, 7}, "rle-24"},
      {"rle_24_packets_cross_rows_top_left_origin",
       withDescriptor(tgaFile(10, 24, 3, 2, {0x01, 1, 2, 3, 4, 5, 6, 0x83, 7, 8, 9}), 0x20), 3,
       {3, 2, 1, 6, 5, 4, 9, 8, 7, 9, 8, 7, 9, 8, 7, 9, 8, 7}, "rle-24"},
      {"rle_32_mixed_packets_keep_alpha", tgaFile(10, 32, 3, 1, {0x00, 1, 2, 3, 4, 0x81, 5, 6, 7, 8}), 4,
       {3, 2, 1, 4, 7, 6, 5, 8, 7, 6, 5, 8}, "rle-32"},
      {"rle_32_longest_run_and_raw_packets_128_pixels",
       tgaFile(10, 32, 16, 16, concat({{0xFF, 1, 2, 3, 4}, {0x7F}, repeat({5, 6, 7, 8}, 128)})), 4,
       concat({repeat({3, 2, 1, 4}, 128), repeat({7, 6, 5, 8}, 128)}), "rle-32"},
      {"rle_run_past_last_pixel_is_dropped", tgaFile(10, 24, 2, 1, {0x83, 10, 20, 30}), 3, {30, 20, 10, 30, 20, 10},
       "rle-24"},
      {"rle_raw_packet_past_last_pixel_is_dropped",
       tgaFile(10, 24, 2, 1, {0x03, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), 3, {3, 2, 1, 6, 5, 4}, "rle-24"},
      {"rle_raw_packet_past_last_pixel_needs_no_excess_bytes", tgaFile(10, 32, 1, 1, {0x05, 1, 2, 3, 4}), 4,
       {3, 2, 1, 4}, "rle-32"},
      {"image_id_is_skipped", withId(tgaFile(2, 24, 1, 1, {10, 20, 30}), {'h', 'e', 'l', 'l', 'o'}), 3, {30, 20, 10},
       "uncompressed-24"},
      {"colour_map_of_24_bit_entries_is_skipped",
       withColourMap(withId(tgaFile(2, 24, 1, 1, {10, 20, 30}), {'x'}), 5, 3, 24), 3, {30, 20, 10}, "uncompressed-24"},
      {"colour_map_of_15_bit_entries_is_skipped", withColourMap(tgaFile(10, 24, 2, 1, {0x81, 10, 20, 30}), 0, 4, 15), 3,
       {30, 20, 10, 30, 20, 10}, "rle-24"},
      {"trailing_footer_bytes_are_ignored", tgaFile(2, 24, 1, 1, concat({{10, 20, 30}, Bytes(26, 0x55)})), 3,
       {30, 20, 10}, "uncompressed-24"},
      {"height_zero_has_no_pixels", tgaFile(2, 24, 4, 0, {}), 3, {}, "uncompressed-24"},
      {"rle_width_zero_has_no_pixels", tgaFile(10, 32, 0, 7, {}), 4, {}, "rle-32"},
  };
}

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

// Width and height are checked against the values the case wrote into the header.
TEST_P(DecodeTest, GivesThePixelsInFileRowOrder) {
  const DecodeCase& c = GetParam();
  const Bytes bytes = tgaBytes(c.file);
  const TgaReadResult result = decodeTgaImage(bytes.data(), bytes.size(), c.name);
  // The streamed message is evaluated only when the assertion fails, and then failure holds the
  // reason.
  ASSERT_TRUE(result.image.has_value()) << result.failure->messages.back().text;
  EXPECT_FALSE(result.failure.has_value());
  EXPECT_EQ(result.image->bytesPerPixel, c.bytesPerPixel);
  EXPECT_EQ(result.image->width, c.file.width);
  EXPECT_EQ(result.image->height, c.file.height);
  EXPECT_EQ(result.image->pixels, c.pixels);
  EXPECT_EQ(result.encoding, c.encoding);
}

// The case name becomes the test name, so each name must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, DecodeTest, testing::ValuesIn(decodeCases()),
                         [](const auto& info) { return info.param.name; });

// The bytes are given directly rather than as a TgaFile, so headers that are cut short can be
// written as well.
struct RejectCase {
  std::string name;
  Bytes bytes;
  std::string problem;  // part of the standard-error line
};

void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

// A file that ends right after its header and any ID or map, with no pixel bytes.
Bytes headerOnly(uint8_t type, uint8_t depth, uint16_t w, uint16_t h) {
  return tgaBytes(tgaFile(type, depth, w, h, {}));
}

std::vector<RejectCase> rejectCases() {
  // The header claims ten ID bytes, so 18 + 10 = 28 bytes are needed before any pixel.
  TgaFile idPastEnd = tgaFile(2, 24, 1, 1, {});
  idPastEnd.imageId.assign(10, 'x');
  Bytes idPastEndBytes = tgaBytes(idPastEnd);
  idPastEndBytes.resize(22);  // only four of the ten ID bytes
  Bytes cutHeader = headerOnly(2, 24, 1, 1);
  // One byte short of the fixed 18-byte header, so no field is parsed.
  cutHeader.resize(17);
  TgaFile mapPastEnd = tgaFile(2, 24, 1, 1, {10, 20, 30});
  // The map fields are set directly. The header then claims 1000 three-byte entries, so 18 + 3000
  // = 3018 bytes are needed, while the file holds 21.
  mapPastEnd.colourMapType = 1;
  mapPastEnd.colourMapLength = 1000;
  mapPastEnd.colourMapEntryBits = 24;
  // Each problem is a substring of the error line. The uncompressed ones stop before the closing
  // parenthesis because the message goes on with the dimensions. For the 300-pixel RLE file, the
  // up-front check needs 3 packets x 4 = 12 bytes, and the file has exactly 12. Decoding therefore
  // starts and fails after three one-pixel runs, at pixel 3. The huge sizes are 65535 x 65535 x 3
  // = 12884508675 bytes.
  return {
      {"empty_file", {}, "header truncated (0 of 18 bytes)"},
      {"header_cut_at_17_bytes", cutHeader, "header truncated (17 of 18 bytes)"},
      {"uncompressed_24_pixels_truncated", tgaBytes(tgaFile(2, 24, 2, 2, Bytes(11, 7))),
       "pixel data truncated (11 of 12 bytes"},
      {"uncompressed_32_pixels_missing", headerOnly(2, 32, 1, 1), "pixel data truncated (0 of 4 bytes"},
      {"uncompressed_16_pixels_truncated", tgaBytes(tgaFile(2, 16, 3, 1, {1, 2, 3, 4, 5})),
       "pixel data truncated (5 of 6 bytes"},
      {"rle_pixel_cut_inside_raw_packet", tgaBytes(tgaFile(10, 24, 3, 1, {0x02, 1, 2, 3, 4, 5, 6, 7})),
       "run-length data truncated at pixel 0 of 3"},
      {"rle_packets_end_before_last_pixel",
       tgaBytes(tgaFile(10, 24, 300, 1, {0x80, 1, 2, 3, 0x80, 1, 2, 3, 0x80, 1, 2, 3})),
       "run-length data truncated at pixel 3 of 300"},
      {"rle_without_packets", headerOnly(10, 32, 1, 1), "run-length data truncated"},
      {"rle_depth_16_is_not_accepted", tgaBytes(tgaFile(10, 16, 1, 1, {0x80, 1, 2})),
       "run-length encoded image of 16 bits per pixel is not supported"},
      {"rle_depth_8_is_not_accepted", tgaBytes(tgaFile(10, 8, 1, 1, {0x80, 1})),
       "run-length encoded image of 8 bits per pixel is not supported"},
      {"colour_mapped_8_bit_is_not_accepted", tgaBytes(withColourMap(tgaFile(1, 8, 1, 1, {0}), 0, 2, 24)),
       "image type 1 with 8 bits per pixel is not supported"},
      {"grey_8_bit_is_not_accepted", tgaBytes(tgaFile(3, 8, 1, 1, {0})),
       "image type 3 with 8 bits per pixel is not supported"},
      {"depth_15_is_not_accepted", tgaBytes(tgaFile(2, 15, 1, 1, {0, 0})),
       "image type 2 with 15 bits per pixel is not supported"},
      {"huge_uncompressed_dimensions_in_a_few_bytes", tgaBytes(tgaFile(2, 24, 65535, 65535, {1, 2, 3})),
       "pixel data truncated (3 of 12884508675 bytes"},
      {"huge_rle_dimensions_in_a_few_bytes", tgaBytes(tgaFile(10, 32, 65535, 65535, {0xFF, 1, 2, 3, 4})),
       "run-length data truncated"},
      {"image_id_past_end", idPastEndBytes, "image ID or colour map truncated (22 of 28 bytes)"},
      {"colour_map_past_end", tgaBytes(mapPastEnd), "image ID or colour map truncated (21 of 3018 bytes)"},
  };
}

class RejectTest : public testing::TestWithParam<RejectCase> {};

TEST_P(RejectTest, IsAFailureWithBothMessagesAndStatus1) {
  const RejectCase& c = GetParam();
  // The "fixtures/" prefix checks that the name appears verbatim at the start of the error line.
  const std::string name = "fixtures/" + c.name + ".tga";
  const TgaReadResult result = decodeTgaImage(c.bytes.data(), c.bytes.size(), name);
  EXPECT_FALSE(result.image.has_value());
  ASSERT_NO_FATAL_FAILURE(expectUnableToLoad(result.failure, name + ": "));
  // Indexing is only reached after expectUnableToLoad has confirmed exactly two messages; a fatal
  // failure inside it ends the test first.
  const std::string& line = result.failure->messages[1].text;
  EXPECT_NE(line.find(c.problem), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Refused, RejectTest, testing::ValuesIn(rejectCases()),
                         [](const auto& info) { return info.param.name; });

TEST(DecodeTgaImage, NullDataIsAFailure) {
  // Null data is treated as size 0, so the claimed 100 bytes are never read and the result is a
  // truncated header.
  const TgaReadResult result = decodeTgaImage(nullptr, 100, "nothing");
  EXPECT_FALSE(result.image.has_value());
  expectUnableToLoad(result.failure, "nothing: ");
}

class ReadTgaImageTest : public testing::Test {
 protected:
  TempFolder folder_{"image-read"};
};

TEST_F(ReadTgaImageTest, ReadsAFileLikeTheSameBytesInMemory) {
  // A raw packet of one pixel, then a run packet (0x81) of two: three pixels in all.
  const Bytes bytes = tgaBytes(tgaFile(10, 32, 3, 1, {0x00, 1, 2, 3, 4, 0x81, 5, 6, 7, 8}));
  const TgaReadResult fromFile = readTgaImage(folder_.write("rle_32.tga", bytes));
  const TgaReadResult fromMemory = decodeTgaImage(bytes.data(), bytes.size(), "memory");
  ASSERT_TRUE(fromFile.image.has_value());
  ASSERT_TRUE(fromMemory.image.has_value());
  EXPECT_EQ(fromFile.image->pixels, fromMemory.image->pixels);
  EXPECT_EQ(fromFile.image->width, 3);
  EXPECT_EQ(fromFile.image->bytesPerPixel, 4);
  EXPECT_EQ(fromFile.encoding, "rle-32");
}

TEST_F(ReadTgaImageTest, MissingFileNamesTheFileWithStatus1) {
  // A path inside folder_ whose subfolders this test never creates, so the open fails.
  const std::string path = (folder_.path / "textures" / "fur" / "zebra.tga").string();
  const TgaReadResult result = readTgaImage(path);
  EXPECT_FALSE(result.image.has_value());
  ASSERT_NO_FATAL_FAILURE(expectUnableToLoad(result.failure, path + ": "));
  EXPECT_EQ(result.failure->messages[1].text, path + ": cannot open file (No such file or directory)\n");
}

TEST_F(ReadTgaImageTest, DirectoryIsAFailure) {
  // Depending on the platform, a directory fails either at open or at read, so only the shared
  // "cannot " is checked.
  const TgaReadResult result = readTgaImage(folder_.path.string());
  EXPECT_FALSE(result.image.has_value());
  expectUnableToLoad(result.failure, folder_.path.string() + ": cannot ");
}

TEST_F(ReadTgaImageTest, TruncatedFileIsRefused) {
  // 4 x 4 x 3 = 48 pixel bytes; dropping the file's last byte leaves 47 of them.
  Bytes bytes = tgaBytes(tgaFile(2, 24, 4, 4, Bytes(48, 9)));
  bytes.resize(bytes.size() - 1);
  const std::string path = folder_.write("cut.tga", bytes);
  const TgaReadResult result = readTgaImage(path);
  EXPECT_FALSE(result.image.has_value());
  ASSERT_NO_FATAL_FAILURE(expectUnableToLoad(result.failure, path + ": "));
  EXPECT_NE(result.failure->messages.back().text.find("pixel data truncated (47 of 48 bytes"), std::string::npos);
}

}  // namespace
