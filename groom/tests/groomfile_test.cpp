// The groom file: saved and read back exactly; every damaged or foreign
// file refused with its one line and status, nothing of it taken.
#include <gtest/gtest.h>

#include <cstring>

#include "groom/groom.h"
#include "testsupport/temp_folder.h"

namespace {

// The same fingerprint is passed to both the write and the read; the other_model case flips one
// bit of it so that the model no longer matches.
constexpr uint64_t kPrint = 0x1234'5678'9abc'def0ULL;

Groom sampleGroom() {
  Groom groom = plainGroom(3);
  // The vertices cover the ends of each range: length 0 and 3, density 0 and 1, and a comb (0.6,
  // -0.8) of exactly full strength 1.
  groom.vertices[0] = {0.0f, 1.0f, 0.0f, 0.0f};
  groom.vertices[1] = {3.0f, 0.25f, 0.6f, -0.8f};
  groom.vertices[2] = {1.5f, 0.0f, 0.1f, 0.2f};
  return groom;
}

TEST(GroomFile, SaveThenLoadGivesBackExactlyTheGroom) {
  TempFolder folder("groom");
  const std::string path = (folder.path / "dog.groom").string();
  ASSERT_FALSE(writeGroomFile(path, sampleGroom(), kPrint).has_value());
  const GroomReadResult read = readGroomFile(path, 3, kPrint);
  ASSERT_FALSE(read.failure.has_value());
  ASSERT_TRUE(read.groom.has_value());
  EXPECT_EQ(*read.groom, sampleGroom());
  // A 24-byte header plus 16 bytes per vertex (four floats) gives 72 bytes for three vertices.
  EXPECT_EQ(readBytes(path).size(), 24u + 3u * 16u);
}

TEST(GroomFile, MissingFileIsNamed) {
  const GroomReadResult read = readGroomFile("/nonexistent/none.groom", 3, kPrint);
  ASSERT_TRUE(read.failure.has_value());
  EXPECT_FALSE(read.groom.has_value());
  EXPECT_EQ(read.failure->messages.at(0).text, "/nonexistent/none.groom: cannot be read\n");
  EXPECT_EQ(read.failure->exitStatus, 2);
}

TEST(GroomFile, UnwritablePlaceIsNamed) {
  const std::optional<Failure> failure = writeGroomFile("/nonexistent/dir/x.groom", sampleGroom(), kPrint);
  ASSERT_TRUE(failure.has_value());
  // The message ends with the system's reason in parentheses before the newline.
  EXPECT_EQ(failure->messages.at(0).text, "/nonexistent/dir/x.groom: cannot be written (No such file or directory)\n");
}

struct BadGroomCase {
  const char* name;
  // Changes the good file's bytes (and the model expected) into the bad case.
  void (*damage)(std::vector<uint8_t>& bytes, size_t& count, uint64_t& print);
  const char* message;
};

// Overwrites four bytes at the given offset in host byte order, with the same layout the writer
// produced.
void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); }
void putF32(std::vector<uint8_t>& bytes, size_t at, float value) { std::memcpy(bytes.data() + at, &value, 4); }

// Offsets follow the layout: the version sits at byte 8 and vertex i starts at 24 + 16i, holding
// length, density, combU and combV in that order. So 24 + 16 is vertex 1's length, 24 + 32 + 4 is
// vertex 2's density, and 24 + 8 is vertex 0's combU. Cutting 5 bytes from 72 leaves 67, and
// cutting to 20 leaves less than the 24-byte header.
const BadGroomCase kBadGroomCases[] = {
    {"garbage", [](auto& b, auto&, auto&) { b.assign({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}); },
     "bad.groom: not a groom file\n"},
    {"empty", [](auto& b, auto&, auto&) { b.clear(); }, "bad.groom: not a groom file\n"},
    {"header_cut", [](auto& b, auto&, auto&) { b.resize(20); }, "bad.groom: truncated header\n"},
    {"wrong_version", [](auto& b, auto&, auto&) { putU32(b, 8, 7); },
     "bad.groom: version 7 is not supported (only 1)\n"},
    {"other_vertex_count", [](auto&, auto& count, auto&) { count = 4; },
     "bad.groom: made for a model of 3 vertices, this one has 4\n"},
    {"other_model", [](auto&, auto&, auto& print) { print ^= 1; }, "bad.groom: made for another model\n"},
    {"truncated", [](auto& b, auto&, auto&) { b.resize(b.size() - 5); }, "bad.groom: truncated: 67 bytes, 72 expected\n"},
    {"trailing_bytes", [](auto& b, auto&, auto&) { b.push_back(0); }, "bad.groom: 1 bytes after the last vertex\n"},
    {"length_out_of_range", [](auto& b, auto&, auto&) { putF32(b, 24 + 16, 3.5f); },
     "bad.groom: vertex 1: length 3.5 is outside 0 to 3\n"},
    {"density_nan", [](auto& b, auto&, auto&) { putF32(b, 24 + 32 + 4, NAN); },
     "bad.groom: vertex 2: density nan is outside 0 to 1\n"},
    {"comb_too_strong", [](auto& b, auto&, auto&) { putF32(b, 24 + 8, 2.0f); },
     "bad.groom: vertex 0: comb strength is outside 0 to 1\n"},
};

class BadGroomFiles : public ::testing::TestWithParam<BadGroomCase> {};

TEST_P(BadGroomFiles, AreRefusedWithTheirMessage) {
  std::vector<uint8_t> bytes = formatGroomBytes(sampleGroom(), kPrint);
  size_t count = 3;
  uint64_t print = kPrint;
  // A case may change the bytes, or the vertex count and fingerprint the reader expects, or both.
  GetParam().damage(bytes, count, print);
  const GroomReadResult read = parseGroomBytes(bytes, "bad.groom", count, print);
  EXPECT_FALSE(read.groom.has_value());
  ASSERT_TRUE(read.failure.has_value());
  ASSERT_EQ(read.failure->messages.size(), 1u);
  EXPECT_EQ(read.failure->messages[0].text, GetParam().message);
  // Each refusal is a single line on the error stream, and no groom comes with it.
  EXPECT_EQ(read.failure->messages[0].stream, Stream::err);
  EXPECT_EQ(read.failure->exitStatus, kGroomExitStatus);
}

INSTANTIATE_TEST_SUITE_P(Groom, BadGroomFiles, ::testing::ValuesIn(kBadGroomCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
