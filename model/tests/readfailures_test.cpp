// What ends reading: the messages (exact text, exact stream) and exit
// statuses for unopenable files, unknown "v" keywords, overlong tokens, face
// indices that point outside what the file defines and numbers that are not
// finite; the same from a file and from memory.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/objmodel.h"
#include "model/tests/model_test_files.h"

namespace {
// One input that must end reading with a single message. The same cases drive the file suite and
// the memory suites.
struct FailureCase {
  const char* name;
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
  std::optional<std::string> obj;  // text of model.obj; none: there is no file
  std::string mtl;                 // text of lib.mtl, written when not empty
  // The stream the message must appear on: Stream::out for the unknown token cases, Stream::err
  // for the others.
  Stream stream;
  std::string message;  // "@" stands for the folder path
};

// Asserts a failure with no model, exit status 1 and exactly one message. That message's stream
// and text must match, with every "@" in the expected text replaced through expandAt by the given
// folder.
void expectFailure(const ObjReadResult& result, const FailureCase& c, const std::string& folder) {
  ASSERT_TRUE(result.failure.has_value());
  EXPECT_FALSE(result.model);
  EXPECT_EQ(result.failure->exitStatus, 1);
  ASSERT_EQ(result.failure->messages.size(), 1u);
  EXPECT_EQ(result.failure->messages[0].stream, c.stream);
  EXPECT_EQ(result.failure->messages[0].text, expandAt(c.message, folder));
}

class ReadFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(ReadFailures, EndReadingWithTheirMessageAndStatus1) {
  const FailureCase& c = GetParam();
  TempFolder folder;
  if (!c.mtl.empty()) folder.write("lib.mtl", c.mtl);
  // With no text, nothing is written, so the path names a file absent from the fresh folder; this
  // produces the "can't open data file" message.
  const std::string path = c.obj ? folder.write("model.obj", *c.obj) : (folder.path / "model.obj").string();
  expectFailure(glmReadOBJ(path), c, folder.path.string());
}

// The same text from memory gives the same message, with the name given for
// the text where the file's path stood.
class ReadFailuresFromMemory : public testing::TestWithParam<FailureCase> {};

TEST_P(ReadFailuresFromMemory, EndReadingWithTheSameMessage) {
  const FailureCase& c = GetParam();
  // Memory cases need text; the cases without it are instantiated only for the file suite.
  ASSERT_TRUE(c.obj.has_value());
  Libraries libraries;
  if (!c.mtl.empty()) libraries["lib.mtl"] = c.mtl;
  // The name passed for the text is kTextFolder + "/model.obj" and "@" expands to kTextFolder. The
  // messages therefore read exactly as they would from a file in that folder.
  expectFailure(glmReadOBJText(*c.obj, kTextFolder + "/model.obj", librariesFrom(libraries)), c, kTextFolder);
}

// Lenient reading refuses them just the same.
TEST_P(ReadFailuresFromMemory, AreNotEasedByLenientReading) {
  const FailureCase& c = GetParam();
  // Library failures and unknown tokens are accepted by lenient reading, so they are skipped here.
  // Every other case must still fail with the same message and status when lenient is true.
  if (c.message.find("glmReadMTL() failed:") != std::string::npos ||
      c.message.find("Unknown token") != std::string::npos) {
    GTEST_SKIP() << "eased by lenient reading (see the lenient tests)";
  }
  ObjReadOptions lenient;
  lenient.lenient = true;
  Libraries libraries;
  if (!c.mtl.empty()) libraries["lib.mtl"] = c.mtl;
  expectFailure(glmReadOBJText(*c.obj, kTextFolder + "/model.obj", librariesFrom(libraries), lenient), c,
                kTextFolder);
}

// "x" + k127 is 128 characters, one over the limit, while k128 is over by itself. This makes the
// boundary exact on both sides.
const std::string k127(127, 'a');
const std::string k128(128, 'a');

// The case name becomes the test name, so names must be unique within an instantiation and use
// only letters, digits and underscores.
auto caseName = [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); };

// Only a file can be missing or be a folder.
INSTANTIATE_TEST_SUITE_P(
    File, ReadFailures,
    testing::Values(FailureCase{"missing_model", std::nullopt, "", Stream::err,
                                "glmReadOBJ() failed: can't open data file \"@/model.obj\".\n"},
                    FailureCase{"library_is_a_folder", "mtllib .\n", "", Stream::err,
                                "glmReadMTL() failed: can't read material file \"@/.\".\n"}),
    caseName);

// One list shared by the file suite and the memory suite, both under the prefix Obj.
const auto kTextFailures = testing::Values(
        FailureCase{"parameter_space_vertex", kTriangleVertices + "vp 0.5 0.5\n", "", Stream::out,
                    "glmFirstPass(): Unknown token \"vp\".\n"},
        FailureCase{"unknown_v_keyword", "vx\n", "", Stream::out, "glmFirstPass(): Unknown token \"vx\".\n"},
        FailureCase{"missing_library", "mtllib absent.mtl\n", "", Stream::err,
                    "glmReadMTL() failed: can't open material file \"@/absent.mtl\".\n"},
        // Tokens longer than 127 characters are rejected, never truncated.
        FailureCase{"overlong_keyword", "x" + k127 + "\n", "", Stream::err,
                    "glmReadOBJ() failed: token longer than 127 characters in \"@/model.obj\".\n"},
        FailureCase{"overlong_token_at_end_of_file", kTriangleVertices + k128, "", Stream::err,
                    "glmReadOBJ() failed: token longer than 127 characters in \"@/model.obj\".\n"},
        FailureCase{"overlong_first_face_corner", kTriangleVertices + "f 1/" + std::string(130, '1') + " 2 3\n", "",
                    Stream::err, "glmReadOBJ() failed: token longer than 127 characters in \"@/model.obj\".\n"},
        FailureCase{"overlong_token_in_library", "mtllib lib.mtl\n", "newmtl a\n" + k128 + " 1\n",
                    Stream::err, "glmReadMTL() failed: token longer than 127 characters in \"@/lib.mtl\".\n"},
        // Face indices must name an element the file defines.
        FailureCase{"vertex_index_zero", kTriangleVertices + "f 0 1 2\n", "", Stream::err,
                    "glmReadOBJ() failed: face vertex index 0 out of range in \"@/model.obj\" "
                    "(3 vertices in the file).\n"},
        FailureCase{"vertex_index_beyond", kTriangleVertices + "f 1 2 4\n", "", Stream::err,
                    "glmReadOBJ() failed: face vertex index 4 out of range in \"@/model.obj\" "
                    "(3 vertices in the file).\n"},
        FailureCase{"vertex_index_beyond_in_fan", kTriangleVertices + "f 1 2 3 9\n", "", Stream::err,
                    "glmReadOBJ() failed: face vertex index 9 out of range in \"@/model.obj\" "
                    "(3 vertices in the file).\n"},
        FailureCase{"relative_index_before_the_first_vertex", "v 0 0 0\nf -1 -2 -1\nv 1 1 1\n", "",
                    Stream::err,
                    "glmReadOBJ() failed: face vertex index -2 out of range in \"@/model.obj\" "
                    "(1 vertices read before the face).\n"},
        FailureCase{"index_beyond_32_bits", kTriangleVertices + "f 1 2 4294967297\n", "", Stream::err,
                    "glmReadOBJ() failed: face vertex index 4294967297 out of range in \"@/model.obj\" "
                    "(3 vertices in the file).\n"},
        FailureCase{"normal_index_beyond", kTriangleVertices + "vn 0 0 1\nf 1//1 2//1 3//2\n", "", Stream::err,
                    "glmReadOBJ() failed: face normal index 2 out of range in \"@/model.obj\" "
                    "(1 normals in the file).\n"},
        FailureCase{"normal_index_without_normals", kTriangleVertices + "f 1//1 2//1 3//1\n", "", Stream::err,
                    "glmReadOBJ() failed: face normal index 1 out of range in \"@/model.obj\" "
                    "(0 normals in the file).\n"},
        FailureCase{"texcoord_index_zero", kTriangleVertices + "vt 0 0\nf 1/0 2/1 3/1\n", "", Stream::err,
                    "glmReadOBJ() failed: face texture coordinate index 0 out of range in \"@/model.obj\" "
                    "(1 texture coordinates in the file).\n"},
        FailureCase{"face_without_corners_at_end", kTriangleVertices + "f", "", Stream::err,
                    "glmReadOBJ() failed: face vertex index 0 out of range in \"@/model.obj\" "
                    "(3 vertices in the file).\n"},
        FailureCase{"face_of_words", kTriangleVertices + "f a b c\n", "", Stream::err,
                    "glmReadOBJ() failed: face vertex index 0 out of range in \"@/model.obj\" "
                    "(3 vertices in the file).\n"},
        // Numbers that are not finite, named with the line of their statement.
        FailureCase{"position_inf", kTriangleVertices + "v 1 inf 0\n", "", Stream::err,
                    "glmReadOBJ() failed: @/model.obj:4: position (1 inf 0) is not finite.\n"},
        FailureCase{"position_minus_inf", "v -inf 0 0\n", "", Stream::err,
                    "glmReadOBJ() failed: @/model.obj:1: position (-inf 0 0) is not finite.\n"},
        FailureCase{"position_nan", "# first\n\n" + kTriangleVertices + "v 0 0 nan\nf 1 2 3\n", "", Stream::err,
                    "glmReadOBJ() failed: @/model.obj:6: position (0 0 nan) is not finite.\n"},
        FailureCase{"position_infinity_in_capitals", "v INFINITY 0 0\n", "", Stream::err,
                    "glmReadOBJ() failed: @/model.obj:1: position (inf 0 0) is not finite.\n"},
        FailureCase{"position_beyond_float_range", kTriangleVertices + "v 1e39 0 0\n", "", Stream::err,
                    "glmReadOBJ() failed: @/model.obj:4: position (inf 0 0) is not finite.\n"},
        FailureCase{"position_below_float_range", "v 0 -3.5e38 0\n", "", Stream::err,
                    "glmReadOBJ() failed: @/model.obj:1: position (0 -inf 0) is not finite.\n"},
        FailureCase{"position_hex_beyond_float_range", "v 0x1p200 0 0\n", "", Stream::err,
                    "glmReadOBJ() failed: @/model.obj:1: position (inf 0 0) is not finite.\n"},
        FailureCase{"position_numbers_over_two_lines", "v 0 0 0\nv 1\n2 nan\n", "", Stream::err,
                    "glmReadOBJ() failed: @/model.obj:2: position (1 2 nan) is not finite.\n"},
        FailureCase{"position_after_values_on_the_same_line", "v 0 0 0 v 1 1 inf\n", "", Stream::err,
                    "glmReadOBJ() failed: @/model.obj:1: position (1 1 inf) is not finite.\n"},
        FailureCase{"position_after_a_long_comment", "#" + std::string(40, ' ') + [] {
                      std::string words;
                      for (int i = 0; i < 40; ++i) words += " word";
                      return words;
                    }() + "\nv nan 0 0\n", "",
                    Stream::err, "glmReadOBJ() failed: @/model.obj:2: position (nan 0 0) is not finite.\n"},
        FailureCase{"position_windows_line_ends", "v 0 0 0\r\nv 0 0 0\r\nv 0 inf 0\r\n", "", Stream::err,
                    "glmReadOBJ() failed: @/model.obj:3: position (0 inf 0) is not finite.\n"},
        FailureCase{"normal_nan", kTriangleVertices + "vn nan nan nan\n", "", Stream::err,
                    "glmReadOBJ() failed: @/model.obj:4: normal (nan nan nan) is not finite.\n"},
        FailureCase{"normal_beyond_float_range", "vn 0 0 -1e39\n", "", Stream::err,
                    "glmReadOBJ() failed: @/model.obj:1: normal (0 0 -inf) is not finite.\n"},
        FailureCase{"texcoord_inf", "vt 0.5 inf\n", "", Stream::err,
                    "glmReadOBJ() failed: @/model.obj:1: texture coordinate (0.5 inf) is not finite.\n"},
        FailureCase{"texcoord_nan", "vt 0 0\nvt nan 0\n", "", Stream::err,
                    "glmReadOBJ() failed: @/model.obj:2: texture coordinate (nan 0) is not finite.\n"});

// The same cases run from a file here and from memory on the next line, so any difference between
// the two readers shows up as a failure in one suite only.
INSTANTIATE_TEST_SUITE_P(Obj, ReadFailures, kTextFailures, caseName);
INSTANTIATE_TEST_SUITE_P(Obj, ReadFailuresFromMemory, kTextFailures, caseName);

// A folder given as the model fails with "can't read data file", distinct from the "can't open" of
// a missing file, rather than reading as an empty model.
TEST(ReadFailures, AModelThatIsAFolderIsNotAnEmptyModel) {
  TempFolder folder;
  ObjReadResult result = glmReadOBJ(folder.path.string());
  ASSERT_TRUE(result.failure.has_value());
  EXPECT_EQ(result.failure->exitStatus, 1);
  EXPECT_EQ(result.failure->messages[0].stream, Stream::err);
  EXPECT_EQ(result.failure->messages[0].text,
            "glmReadOBJ() failed: can't read data file \"" + folder.path.string() + "\".\n");
}

// The note for the unknown material is produced before index 7 fails. The result keeps it in notes
// next to the failure, double space included.
TEST(ReadFailures, NotesBeforeAFailureAreKept) {
  ObjReadResult result = glmReadOBJText(kTriangleVertices + "usemtl none\nf 1 2 7\n", "model.obj", {});
  ASSERT_TRUE(result.failure.has_value());
  ASSERT_EQ(result.notes.size(), 1u);
  EXPECT_EQ(result.notes[0].text, "glmFindMaterial():  can't find material \"none\".\n");
}

TEST(TokenLength, ExactlyAtTheLimitIsAccepted) {
  // 127-character keywords: "vt..." is a texture coordinate, "Kd..." a
  // diffuse colour.
  ReadModel result =
      readText("mtllib lib.mtl\n" + kTriangleVertices + "vt" + std::string(125, 'x') + " 0.5 0.25\n",
                "newmtl m\nKd" + std::string(125, 'x') + " 0.1 0.2 0.3\n");
  ASSERT_TRUE(result.model);
  // Texture coordinates are indexed from 1, so texCoords[1] is the one read.
  ASSERT_EQ(result.model->texCoordCount, 1u);
  EXPECT_EQ(result.model->texCoords[1][0], 0.5f);
  EXPECT_EQ(result.model->texCoords[1][1], 0.25f);
  ASSERT_EQ(result.model->materialCount, 2u);
  // The third diffuse component of the library's material at index 1 proves that the
  // overlong-looking Kd keyword set the diffuse colour.
  EXPECT_FLOAT_EQ(result.model->materials[1].diffuse[2], 0.3f);
}

TEST(FiniteNumbers, TheLargestAndSmallestFloatsAreAccepted) {
  // 3.4e38 and -3.4028234e38 lie just inside the float range, and 1e-45 and 1e-40 round to
  // subnormals rather than zero. All of them are finite, unlike the -3.5e38 and 1e39 cases, which
  // overflow to infinity and are refused.
  ReadModel result = readText("v 3.4e38 -3.4e38 1e-45\nvn 1e-40 0 0\nvt 1.17e-38 -3.4028234e38\n");
  ASSERT_TRUE(result.model);
  EXPECT_EQ(result.model->vertices[1].x, 3.4e38f);
  EXPECT_EQ(result.model->vertices[1].y, -3.4e38f);
  EXPECT_GT(result.model->vertices[1].z, 0.0f);  // a subnormal, not refused
  EXPECT_EQ(result.model->texCoords[1][1], -3.4028234e38f);
}
}  // namespace
