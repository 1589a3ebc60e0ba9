// What ends reading: the messages (exact text, exact stream) and exit
// statuses for unopenable files, unknown "v" keywords, overlong tokens and
// face indices that point outside what the file defines.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/objmodel.h"
#include "model/tests/model_test_files.h"

namespace {
struct FailureCase {
  const char* name;
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
  std::optional<std::string> obj;  // text of model.obj; none: there is no file
  std::string mtl;                 // text of lib.mtl, written when not empty
  Stream stream;
  std::string message;  // "@" stands for the folder path
};

class ReadFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(ReadFailures, EndReadingWithTheirMessageAndStatus1) {
  const FailureCase& c = GetParam();
  TempFolder folder;
  if (!c.mtl.empty()) folder.write("lib.mtl", c.mtl);
  const std::string path = c.obj ? folder.write("model.obj", *c.obj) : (folder.path / "model.obj").string();
  ObjReadResult result = glmReadOBJ(path);
  ASSERT_TRUE(result.failure.has_value());
  EXPECT_FALSE(result.model);
  EXPECT_EQ(result.failure->exitStatus, 1);
  ASSERT_EQ(result.failure->messages.size(), 1u);
  EXPECT_EQ(result.failure->messages[0].stream, c.stream);
  EXPECT_EQ(result.failure->messages[0].text, expandAt(c.message, folder.path.string()));
}

const std::string k127(127, 'a');
const std::string k128(128, 'a');

INSTANTIATE_TEST_SUITE_P(
    Obj, ReadFailures,
    testing::Values(
        FailureCase{"missing_model", std::nullopt, "", Stream::err,
                    "glmReadOBJ() failed: can't open data file \"@/model.obj\".\n"},
        FailureCase{"parameter_space_vertex", kTriangleVertices + "vp 0.5 0.5\n", "", Stream::out,
                    "glmFirstPass(): Unknown token \"vp\".\n"},
        FailureCase{"unknown_v_keyword", "vx\n", "", Stream::out, "glmFirstPass(): Unknown token \"vx\".\n"},
        FailureCase{"missing_library", "mtllib absent.mtl\n", "", Stream::err,
                    "glmReadMTL() failed: can't open material file \"@/absent.mtl\".\n"},
        FailureCase{"library_is_a_folder", "mtllib .\n", "", Stream::err,
                    "glmReadMTL() failed: can't read material file \"@/.\".\n"},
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
                    "(3 vertices in the file).\n"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(ReadFailures, AModelThatIsAFolderIsNotAnEmptyModel) {
  TempFolder folder;
  ObjReadResult result = glmReadOBJ(folder.path.string());
  ASSERT_TRUE(result.failure.has_value());
  EXPECT_EQ(result.failure->exitStatus, 1);
  EXPECT_EQ(result.failure->messages[0].stream, Stream::err);
  EXPECT_EQ(result.failure->messages[0].text,
            "glmReadOBJ() failed: can't read data file \"" + folder.path.string() + "\".\n");
}

TEST(ReadFailures, NotesBeforeAFailureAreKept) {
  TempFolder folder;
  ObjReadResult result = glmReadOBJ(folder.write("model.obj", kTriangleVertices + "usemtl none\nf 1 2 7\n"));
  ASSERT_TRUE(result.failure.has_value());
  ASSERT_EQ(result.notes.size(), 1u);
  EXPECT_EQ(result.notes[0].text, "glmFindMaterial():  can't find material \"none\".\n");
}

TEST(TokenLength, ExactlyAtTheLimitIsAccepted) {
  TempFolder folder;
  // 127-character keywords: "vt..." is a texture coordinate, "Kd..." a
  // diffuse colour.
  ReadModel result =
      readModel(folder, "mtllib lib.mtl\n" + kTriangleVertices + "vt" + std::string(125, 'x') + " 0.5 0.25\n",
                "newmtl m\nKd" + std::string(125, 'x') + " 0.1 0.2 0.3\n");
  ASSERT_TRUE(result.model);
  ASSERT_EQ(result.model->texCoordCount, 1u);
  EXPECT_EQ(result.model->texCoords[1][0], 0.5f);
  EXPECT_EQ(result.model->texCoords[1][1], 0.25f);
  ASSERT_EQ(result.model->materialCount, 2u);
  EXPECT_FLOAT_EQ(result.model->materials[1].diffuse[2], 0.3f);
}
}  // namespace
