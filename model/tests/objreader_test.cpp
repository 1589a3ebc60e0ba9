// Reading OBJ statements: counts and stored values per statement kind, the
// four face forms and fan triangulation, relative indices, groups, and the
// chunked skipping of long lines.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/objmodel.h"
#include "model/tests/model_test_files.h"

namespace {

// ---- statement kinds ------------------------------------------------------

struct StatementCase {
  // Name used to label the case in test output.
  const char* name;
  friend void PrintTo(const StatementCase& c, std::ostream* os) { *os << c.name; }
  const char* text;
  // Expected counts; the group count always includes "default", so even an empty file has 1.
  uint32_t vertices, normals, texCoords, triangles, groups;
};

// The counts a model must have, and its triangle array that many long.
void expectCounts(const ObjModel& model, const StatementCase& c) {
  EXPECT_EQ(model.vertexCount, c.vertices);
  EXPECT_EQ(model.normalCount, c.normals);
  EXPECT_EQ(model.texCoordCount, c.texCoords);
  EXPECT_EQ(model.triangleCount, c.triangles);
  EXPECT_EQ(model.groupCount, c.groups);
  EXPECT_EQ(model.triangles.size(), c.triangles);
}

class StatementKinds : public testing::TestWithParam<StatementCase> {};

TEST_P(StatementKinds, CountsWhatTheStatementsSay) {
  const StatementCase& c = GetParam();
  auto model = readText(c.text).model;
  ASSERT_TRUE(model);
  expectCounts(*model, c);
  // Arrays hold count + 1 elements (vertices always, the others when used).
  EXPECT_EQ(model->vertices.size(), c.vertices + 1u);
  EXPECT_EQ(model->normals.size(), c.normals ? c.normals + 1u : 0u);
  EXPECT_EQ(model->texCoords.size(), c.texCoords ? c.texCoords + 1u : 0u);
  // Reading never fills facet normals; they stay at a count of 0.
  EXPECT_EQ(model->facetNormalCount, 0u);
  EXPECT_TRUE(model->facetNormals.empty());
}

// Keywords are matched by their leading letters: "vn2" counts as a normal and "vtx" as a texture
// coordinate. A line starting with an unknown token such as "xyz", or with "#" even with no blank
// after it, is skipped whole, including any "f" on it. "\r\n" line ends and a last line with no
// newline give the same counts as plain "\n".
INSTANTIATE_TEST_SUITE_P(
    Obj, StatementKinds,
    testing::Values(
        StatementCase{"empty", "", 0, 0, 0, 0, 1},
        StatementCase{"positions", "v 1 2 3\nv 4 5 6\n", 2, 0, 0, 0, 1},
        StatementCase{"normals", "vn 0 0 1\n", 0, 1, 0, 0, 1},
        StatementCase{"texcoords", "vt 0.5 0.5\nvt 0 1\nvt 1 1\n", 0, 0, 3, 0, 1},
        StatementCase{"vn2_is_a_normal", "vn2 0 1 0\n", 0, 1, 0, 0, 1},
        StatementCase{"vtx_is_a_texcoord", "vtx 0 1\n", 0, 0, 1, 0, 1},
        StatementCase{"comments_and_other_statements",
                      "# v 1 2 3\no thing\ns 1\nl 1 2\nxyz f 1 2 3\n", 0, 0, 0, 0, 1},
        StatementCase{"comment_without_blank", "#v 1 2 3\n", 0, 0, 0, 0, 1},
        StatementCase{"material_use_without_library_is_skipped_for_counting", "usemtl a\n", 0, 0, 0, 0, 1},
        StatementCase{"triangle", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", 3, 0, 0, 1, 1},
        StatementCase{"fourth_position_component", "v 1 2 3 1\n", 1, 0, 0, 0, 1},
        StatementCase{"windows_line_ends", "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n", 3, 0, 0, 1, 1},
        StatementCase{"no_final_newline", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3", 3, 0, 0, 1, 1}),
    [](const testing::TestParamInfo<StatementCase>& info) { return std::string(info.param.name); });

TEST(ObjValues, PositionsNormalsAndTexCoordsAreStoredAsRead) {
  // The second "v" line has a fourth number and the second "vt" a third; the tests expect only the
  // first three or two to be stored.
  auto model = readText("v 1 2 3\nvn 0 0 2\nvt 0.25 0.75\nv -1.5 2.5e1 0 1\nvt 0.5 0.5 0.9\n").model;
  ASSERT_TRUE(model);
  EXPECT_EQ(model->vertices[1], (Vec3{1, 2, 3}));
  EXPECT_EQ(model->vertices[2], (Vec3{-1.5f, 25.0f, 0}));
  EXPECT_EQ(model->normals[1], (Vec3{0, 0, 2}));  // not normalised
  EXPECT_EQ(model->texCoords[1][0], 0.25f);
  EXPECT_EQ(model->texCoords[1][1], 0.75f);
  EXPECT_EQ(model->texCoords[2][0], 0.5f);
  EXPECT_EQ(model->texCoords[2][1], 0.5f);
}

TEST(ObjValues, NumbersContinueAcrossALineBreak) {
  // The third number stands on the next line; that line is then skipped.
  auto model = readText("v 1 2\n3 4 5\nv 6 7 8\n").model;
  ASSERT_TRUE(model);
  ASSERT_EQ(model->vertexCount, 2u);
  EXPECT_EQ(model->vertices[1], (Vec3{1, 2, 3}));
  EXPECT_EQ(model->vertices[2], (Vec3{6, 7, 8}));
}

// The second line begins with "v", which is not taken as the missing z, so three vertices and the
// face are still read.
TEST(ObjValues, AShortVertexLineDoesNotSwallowTheNextStatement) {
  auto model = readText("v 1 2\nv 0 0 0\nv 1 0 0\nf 1 2 3\n").model;
  ASSERT_TRUE(model);
  ASSERT_EQ(model->vertexCount, 3u);
  EXPECT_EQ(model->vertices[1], (Vec3{1, 2, 0}));  // the missing z stays 0
  EXPECT_EQ(model->vertices[2], (Vec3{0, 0, 0}));
  EXPECT_EQ(model->triangleCount, 1u);
}

// ---- faces ----------------------------------------------------------------

using Corners = std::array<int32_t, 3>;
// Each vector holds one Corners triple per triangle in the fan, in order, so its length is the
// expected triangle count.
struct FaceCase {
  const char* name;
  friend void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }
  const char* faces;
  std::vector<Corners> vertex;
  std::vector<Corners> texCoord;  // expected texture coordinate indices (0 = not written)
  std::vector<Corners> normal;    // expected normal indices (0 = not written)
};

// Five positions, three normals and four texture coordinates precede the faces.
constexpr const char* kElements =
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\n"
    "vn 0 0 1\nvn 0 1 0\nvn 1 0 0\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";

class FaceForms : public testing::TestWithParam<FaceCase> {};

// Relative indices are checked as already resolved to positive, 1-based indices into the arrays.
TEST_P(FaceForms, StoreTheFanOfEachFace) {
  const FaceCase& c = GetParam();
  auto model = readText(std::string(kElements) + c.faces).model;
  ASSERT_TRUE(model);
  ASSERT_EQ(model->triangleCount, c.vertex.size());
  for (size_t i = 0; i < c.vertex.size(); ++i) {
    const ObjTriangle& t = model->triangles[i];
    SCOPED_TRACE("triangle " + std::to_string(i));
    EXPECT_EQ((Corners{t.vertexIndices[0], t.vertexIndices[1], t.vertexIndices[2]}), c.vertex[i]);
    EXPECT_EQ((Corners{t.texCoordIndices[0], t.texCoordIndices[1], t.texCoordIndices[2]}), c.texCoord[i]);
    EXPECT_EQ((Corners{t.normalIndices[0], t.normalIndices[1], t.normalIndices[2]}), c.normal[i]);
    // Facet normal indices are never set while reading.
    EXPECT_EQ(t.facetNormalIndex, 0);
  }
  // Every triangle is filed under "default", in file order.
  const ObjGroup* group = glmGroupByName(*model, "default");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->triangleCount, c.vertex.size());
  // Triangle indices are 0-based positions in model->triangles, while vertex indices are 1-based.
  for (uint32_t i = 0; i < group->triangleCount; ++i) EXPECT_EQ(group->triangleIndices[i], i);
}

// Used where the face gives no texture coordinate or normal index, so the slot stays 0.
const Corners kNone{0, 0, 0};

// Faces fan from the first corner: "f 1 2 3 4" gives (1,2,3) and (1,3,4), and a pentagon gives
// three triangles. With two corners the second is repeated, and with one corner all three slots
// take it. A relative index is resolved as count + 1 + index: with five positions, -5 gives 1 and
// -1 gives 5. With four texture coordinates, -1 gives 4, and with three normals, -1 gives 3. In
// "3/3" the normal is absent, so that slot keeps the previous corner's value, 2.
INSTANTIATE_TEST_SUITE_P(
    Obj, FaceForms,
    testing::Values(
        FaceCase{"vertex", "f 1 2 3\n", {{1, 2, 3}}, {kNone}, {kNone}},
        FaceCase{"vertex_texcoord_leaves_normals_unwritten", "f 1/4 2/3 3/2\n", {{1, 2, 3}}, {{4, 3, 2}}, {kNone}},
        FaceCase{"vertex_normal", "f 1//3 2//2 3//1\n", {{1, 2, 3}}, {kNone}, {{3, 2, 1}}},
        FaceCase{"vertex_texcoord_normal", "f 1/2/3 2/3/1 3/4/2\n", {{1, 2, 3}}, {{2, 3, 4}}, {{3, 1, 2}}},
        FaceCase{"quad", "f 1 2 3 4\n", {{1, 2, 3}, {1, 3, 4}}, {kNone, kNone}, {kNone, kNone}},
        FaceCase{"pentagon", "f 1 2 3 4 5\n", {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}}, {kNone, kNone, kNone},
                 {kNone, kNone, kNone}},
        FaceCase{"quad_vertex_texcoord_normal", "f 1/4/1 2/3/2 3/2/3 4/1/1\n", {{1, 2, 3}, {1, 3, 4}},
                 {{4, 3, 2}, {4, 2, 1}}, {{1, 2, 3}, {1, 3, 1}}},
        FaceCase{"face_over_two_lines", "f 1 2\n3 4\n", {{1, 2, 3}, {1, 3, 4}}, {kNone, kNone}, {kNone, kNone}},
        FaceCase{"two_corners_repeat_the_second", "f 1 2\n", {{1, 2, 2}}, {kNone}, {kNone}},
        FaceCase{"one_corner", "f 4\n", {{4, 4, 4}}, {kNone}, {kNone}},
        FaceCase{"incomplete_corner_keeps_missing_numbers", "f 1/1/1 2/2/2 3/3\n", {{1, 2, 3}}, {{1, 2, 3}},
                 {{1, 2, 2}}},
        FaceCase{"faces_end_at_the_next_keyword", "f 1 2 3 f 3 4 5\n", {{1, 2, 3}, {3, 4, 5}},
                 {kNone, kNone}, {kNone, kNone}},
        FaceCase{"relative_indices", "f -5 -4 -3\n", {{1, 2, 3}}, {kNone}, {kNone}},
        FaceCase{"relative_indices_all_forms", "f -1/-1/-1 -2/-2/-2 -3/-3/-3\n", {{5, 4, 3}}, {{4, 3, 2}},
                 {{3, 2, 1}}},
        FaceCase{"relative_and_absolute_mixed", "f 1 -1 -2\n", {{1, 5, 4}}, {kNone}, {kNone}}),
    [](const testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });

// The first face sees three positions, so -3 resolves to 1. The second face sees five, so -3
// resolves to 3 and -1 to 5.
TEST(RelativeIndices, CountFromTheElementsReadBeforeTheFace) {
  auto model = readText("v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n"
                         "v 0 0 1\nv 1 0 1\nf -3 -2 -1\n")
                   .model;
  ASSERT_TRUE(model);
  ASSERT_EQ(model->triangleCount, 2u);
  EXPECT_EQ(model->triangles[0].vertexIndices[0], 1);
  EXPECT_EQ(model->triangles[0].vertexIndices[2], 3);
  EXPECT_EQ(model->triangles[1].vertexIndices[0], 3);
  EXPECT_EQ(model->triangles[1].vertexIndices[1], 4);
  EXPECT_EQ(model->triangles[1].vertexIndices[2], 5);
}

// ---- groups ---------------------------------------------------------------

std::vector<std::string> groupNames(const ObjModel& model) {
  std::vector<std::string> names;
  for (const ObjGroup& g : model.groups) names.push_back(g.name);
  return names;
}

TEST(Groups, WithoutGroupStatementsEveryTriangleIsInDefault) {
  auto model = readText(kTriangleVertices + "f 1 2 3\nf 3 2 1\n").model;
  ASSERT_TRUE(model);
  EXPECT_EQ(model->groupCount, 1u);
  EXPECT_EQ(groupNames(*model), std::vector<std::string>{"default"});
  // Triangles 0 and 1 are filed in the order read, and "default" keeps material 0.
  EXPECT_EQ(model->groups.front().triangleIndices, (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(model->groups.front().material, 0u);
}

TEST(Groups, NewestFirstWithDefaultLastAndNamesKeepTheirLeadingBlanks) {
  // A group name is the whole rest of the line, leading blanks included: "g body" gives " body",
  // and "g  two words" gives "  two words".
  auto model = readText(kTriangleVertices +
                                     "f 1 2 3\ng body\nf 1 2 3\ng  two words\nf 1 2 3\ng body\nf 3 2 1\n")
                   .model;
  ASSERT_TRUE(model);
  EXPECT_EQ(model->groupCount, 3u);
  EXPECT_EQ(groupNames(*model), (std::vector<std::string>{"  two words", " body", "default"}));
  ObjGroup* body = glmGroupByName(*model, " body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->triangleCount, 2u);
  // Naming " body" again reuses the existing group rather than adding a new one, so it collects
  // triangles 1 and 3 and the count stays 3.
  EXPECT_EQ(body->triangleIndices, (std::vector<uint32_t>{1, 3}));  // the same group both times
  EXPECT_EQ(glmGroupByName(*model, "  two words")->triangleIndices, (std::vector<uint32_t>{2}));
  EXPECT_EQ(glmGroupByName(*model, "default")->triangleIndices, (std::vector<uint32_t>{0}));
  EXPECT_EQ(glmGroupByName(*model, "body"), nullptr);  // names match exactly
  EXPECT_EQ(glmGroupByName(*model, " Body"), nullptr);
}

// "g default" yields " default" with its leading blank, which differs from the built-in "default",
// so both exist and the face goes to the new one.
TEST(Groups, NamingDefaultCreatesADistinctGroup) {
  auto model = readText(kTriangleVertices + "g default\nf 1 2 3\n").model;
  ASSERT_TRUE(model);
  EXPECT_EQ(groupNames(*model), (std::vector<std::string>{" default", "default"}));
  EXPECT_EQ(glmGroupByName(*model, " default")->triangleCount, 1u);
  EXPECT_EQ(glmGroupByName(*model, "default")->triangleCount, 0u);
}

// The name runs to the end of the text even with no newline, and it keeps its leading blank.
TEST(Groups, LastLineWithoutNewlineKeepsTheWholeName) {
  auto model = readText("g tail").model;
  ASSERT_TRUE(model);
  EXPECT_EQ(groupNames(*model), (std::vector<std::string>{" tail", "default"}));
}

// ---- long lines -----------------------------------------------------------

TEST(LongLines, TheTailOfASkippedCommentIsReadAsTokens) {
  // After the token "#", 127 characters are skipped; "v 9 8 7" beyond them
  // is read as a statement.
  auto model = readText("# " + std::string(125, 'x') + " v 9 8 7\n").model;
  // The vertex comes from the tail of the comment line, past the skipped characters.
  ASSERT_TRUE(model);
  ASSERT_EQ(model->vertexCount, 1u);
  EXPECT_EQ(model->vertices[1], (Vec3{9, 8, 7}));
}

// The line is 167 characters, longer than one 127-character chunk, yet the vertex is counted once
// and keeps its first three numbers.
TEST(LongLines, ALongVertexLineCountsOnce) {
  std::string line = "v 1 2 3";
  for (int i = 0; i < 80; ++i) line += " 4";
  auto model = readText(line + "\n").model;
  ASSERT_TRUE(model);
  ASSERT_EQ(model->vertexCount, 1u);
  EXPECT_EQ(model->vertices[1], (Vec3{1, 2, 3}));
}

// The stored name is the first 127 characters, the leading blank included, so 126 of the 150 "n"s
// remain; no extra group is made from the rest.
TEST(LongLines, AGroupNameIsCutAfter127Characters) {
  const std::string name = " " + std::string(150, 'n');
  auto model = readText("g" + name + "\n").model;
  ASSERT_TRUE(model);
  EXPECT_EQ(model->groupCount, 2u);
  EXPECT_EQ(model->groups.front().name, name.substr(0, 127));
}

// A 127-character unknown token is skipped along with its line, and reading goes on with the next
// line's vertex.
TEST(LongLines, A127CharacterTokenIsAccepted) {
  auto model = readText("x" + std::string(126, 'y') + " more words\nv 1 1 1\n").model;
  ASSERT_TRUE(model);
  EXPECT_EQ(model->vertexCount, 1u);
}

// ---- statements after the values on the same line -------------------------

// Same fields as the statement cases: text and the counts it must give.
using SameLineCase = StatementCase;

class KeywordsAfterValues : public testing::TestWithParam<SameLineCase> {};

// After the numbers of v, vn and vt both passes read on with the next token
// of the same line, so a statement written there is counted and stored alike.
TEST_P(KeywordsAfterValues, AreCountedAndStoredAlike) {
  const SameLineCase& c = GetParam();
  auto model = readText(kTriangleVertices + c.text).model;
  ASSERT_TRUE(model);
  expectCounts(*model, c);
  // The group totals must match triangleCount, so each triangle stored is filed in exactly one
  // group.
  uint32_t filed = 0;
  for (const ObjGroup& g : model->groups) filed += g.triangleCount;
  EXPECT_EQ(filed, c.triangles);
}

// In "face_after_fourth_component", the extra "1" is read as a keyword token that skips the rest
// of its line, so the face is lost. The third texture coordinate in "face_after_third_texcoord"
// does the same.
INSTANTIATE_TEST_SUITE_P(
    Obj, KeywordsAfterValues,
    testing::Values(SameLineCase{"face_after_position", "v 1 1 1 f 1 2 3 4\n", 4, 0, 0, 2, 1},
                    SameLineCase{"face_after_normal", "vn 0 0 1 f 1 2 3\n", 3, 1, 0, 1, 1},
                    SameLineCase{"face_after_texcoord", "vt 0 0 f 1 2 3\n", 3, 0, 1, 1, 1},
                    SameLineCase{"group_after_position", "v 1 1 1 g extra\nf 1 2 3\n", 4, 0, 0, 1, 2},
                    SameLineCase{"position_after_position", "v 1 1 1 v 2 2 2\n", 5, 0, 0, 0, 1},
                    SameLineCase{"face_after_values_then_another_face", "v 1 1 1 f 1 2 3\nf 1 2 3\n", 4, 0, 0, 2, 1},
                    // A fourth number is a token of its own, which skips the rest.
                    SameLineCase{"face_after_fourth_component", "v 1 1 1 1 f 1 2 3\n", 4, 0, 0, 0, 1},
                    SameLineCase{"face_after_third_texcoord", "vt 0 0 0 f 1 2 3\n", 3, 0, 1, 0, 1}),
    [](const testing::TestParamInfo<SameLineCase>& info) { return std::string(info.param.name); });

// The face refers to the position defined earlier on its own line (index 4), and it is filed under
// the current group " side".
TEST(KeywordsAfterValues, AFaceAfterThePositionIsStoredInItsGroup) {
  auto model = readText(kTriangleVertices + "g side\nv 1 1 1 f 1 2 4\n").model;
  ASSERT_TRUE(model);
  ASSERT_EQ(model->triangleCount, 1u);
  EXPECT_EQ(model->triangles[0].vertexIndices[2], 4);
  EXPECT_EQ(glmGroupByName(*model, " side")->triangleIndices, std::vector<uint32_t>{0});
}

}  // namespace
