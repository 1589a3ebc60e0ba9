// MTL libraries and material use: the table ("default" first), the colour,
// shininess and fur statements, name rules, binding materials to groups, and
// where the library is looked for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/objmodel.h"
#include "model/tests/model_test_files.h"

namespace {
// Checks all four components, red, green, blue and alpha, so the pointer must reach at least four
// floats; each mismatch is reported on its own by EXPECT_FLOAT_EQ.
void expectColour(const float* actual, float r, float g, float b, float a) {
  EXPECT_FLOAT_EQ(actual[0], r);
  EXPECT_FLOAT_EQ(actual[1], g);
  EXPECT_FLOAT_EQ(actual[2], b);
  EXPECT_FLOAT_EQ(actual[3], a);
}

// The library text holds a comment, then two materials; because the table starts with "default",
// "coat" lands at index 1 and "skin" at 2, giving three entries in both materialCount and the
// vector.
TEST(MaterialLibrary, DefaultComesFirstThenTheLibraryInOrder) {
  ReadModel r = readText("mtllib lib.mtl\n",
                          "# colours\nnewmtl coat\nKd 0.1 0.2 0.3\nKa 0.4 0.5 0.6\nKs 0.7 0.8 0.9\nF\n"
                          "newmtl skin\nKd 1 0.5 0.25\n");
  ASSERT_TRUE(r.model);
  const ObjModel& m = *r.model;
  // The library name is stored exactly as written after the keyword, with no folder added.
  EXPECT_EQ(m.materialLibrary, std::optional<std::string>("lib.mtl"));
  ASSERT_EQ(m.materialCount, 3u);
  ASSERT_EQ(m.materials.size(), 3u);
  EXPECT_EQ(m.materials[0].name, "default");
  EXPECT_EQ(m.materials[1].name, "coat");
  EXPECT_EQ(m.materials[2].name, "skin");
  // "default" keeps the values at creation.
  expectColour(m.materials[0].diffuse, 0.8f, 0.8f, 0.8f, 1.0f);
  expectColour(m.materials[0].ambient, 0.2f, 0.2f, 0.2f, 1.0f);
  expectColour(m.materials[0].specular, 0.0f, 0.0f, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(m.materials[0].shininess, 65.0f);
  EXPECT_EQ(m.materials[0].furred, 0);
  // The statements change red, green and blue; alpha stays 1.
  expectColour(m.materials[1].diffuse, 0.1f, 0.2f, 0.3f, 1.0f);
  expectColour(m.materials[1].ambient, 0.4f, 0.5f, 0.6f, 1.0f);
  expectColour(m.materials[1].specular, 0.7f, 0.8f, 0.9f, 1.0f);
  // The bare "F" line sets fur on "coat", the material current at that point; "skin", created
  // afterwards, starts unfurred.
  EXPECT_EQ(m.materials[1].furred, 1);
  expectColour(m.materials[2].diffuse, 1.0f, 0.5f, 0.25f, 1.0f);
  EXPECT_EQ(m.materials[2].furred, 0);
  EXPECT_TRUE(r.notes.empty());
}

struct MtlStatementCase {
  const char* name;
  // Lets googletest print a case by its name in failure output instead of as raw bytes.
  friend void PrintTo(const MtlStatementCase& c, std::ostream* os) { *os << c.name; }
  const char* mtl;  // statements for the material "m" (material 1)
  float diffuse[3];
  float shininess;
  int32_t furred;
  // Expected size of the whole table, counting "default"; 2 means only "default" and "m" exist,
  // and 3 means a further statement on the line opened another material.
  uint32_t materialCount;
};

class MtlStatements : public testing::TestWithParam<MtlStatementCase> {};

TEST_P(MtlStatements, ChangeTheCurrentMaterial) {
  const MtlStatementCase& c = GetParam();
  // Every case starts with "newmtl m", so the statements in c.mtl apply to the material at index
  // 1.
  ReadModel r = readText("mtllib lib.mtl\n", std::string("newmtl m\n") + c.mtl);
  ASSERT_TRUE(r.model);
  ASSERT_EQ(r.model->materialCount, c.materialCount);
  const ObjMaterial& m = r.model->materials[1];
  // Alpha is always expected to be 1, because the colour statements only reach the first three
  // components.
  expectColour(m.diffuse, c.diffuse[0], c.diffuse[1], c.diffuse[2], 1.0f);
  EXPECT_FLOAT_EQ(m.shininess, c.shininess);
  EXPECT_EQ(m.furred, c.furred);
}

// Shininess is read as Ns/1000*128. For example, Ns 96 gives 96/1000*128 = 12.288, and Ns 1000
// gives exactly 128. In the "every_N" case, "Ni 1.5" overwrites the earlier value with
// 1.5/1000*128 = 0.192. A lowercase "ns" is not taken as shininess; it opens a new material, so
// the count rises to 3. "Kd 0.5" changes only red, and a value on the next line completes the
// colour.
INSTANTIATE_TEST_SUITE_P(
    Mtl, MtlStatements,
    testing::Values(
        MtlStatementCase{"nothing", "", {0.8f, 0.8f, 0.8f}, 65.0f, 0, 2},
        MtlStatementCase{"diffuse", "Kd 0 0.5 1\n", {0, 0.5f, 1}, 65.0f, 0, 2},
        MtlStatementCase{"other_K_keyword_is_skipped", "Ke 0 0 0\n", {0.8f, 0.8f, 0.8f}, 65.0f, 0, 2},
        MtlStatementCase{"shininess_scaled_to_128", "Ns 96\n", {0.8f, 0.8f, 0.8f}, 12.288f, 0, 2},
        MtlStatementCase{"shininess_1000_is_128", "Ns 1000\n", {0.8f, 0.8f, 0.8f}, 128.0f, 0, 2},
        MtlStatementCase{"every_N_keyword_sets_shininess", "Ns 96\nNi 1.5\n", {0.8f, 0.8f, 0.8f}, 0.192f, 0, 2},
        MtlStatementCase{"shininess_that_does_not_convert_is_kept", "Ns abc\n", {0.8f, 0.8f, 0.8f}, 65.0f, 0, 2},
        MtlStatementCase{"fur", "F\n", {0.8f, 0.8f, 0.8f}, 65.0f, 1, 2},
        MtlStatementCase{"any_F_keyword_furs", "Fur yes\n", {0.8f, 0.8f, 0.8f}, 65.0f, 1, 2},
        MtlStatementCase{"P_has_no_effect", "P 1 2 3\n", {0.8f, 0.8f, 0.8f}, 65.0f, 0, 2},
        MtlStatementCase{"lowercase_n_starts_a_material", "ns 5\n", {0.8f, 0.8f, 0.8f}, 65.0f, 0, 3},
        MtlStatementCase{"colour_numbers_missing_keep_the_rest", "Kd 0.5\n", {0.5f, 0.8f, 0.8f}, 65.0f, 0, 2},
        MtlStatementCase{"colour_across_a_line_break", "Kd 0.1 0.2\n0.3\n", {0.1f, 0.2f, 0.3f}, 65.0f, 0, 2},
        MtlStatementCase{"comment_after_colour", "Kd 1 0 0 # red\n", {1, 0, 0}, 65.0f, 0, 2},
        // A keyword after a statement's values on the same line is read as
        // the next statement by both walks: the table has room for it.
        MtlStatementCase{"newmtl_after_colour", "Kd 1 0 0 newmtl extra\nKd 0 1 0\n", {1, 0, 0}, 65.0f, 0, 3},
        MtlStatementCase{"newmtl_after_shininess", "Ns 96 newmtl extra\n", {0.8f, 0.8f, 0.8f}, 12.288f, 0, 3},
        MtlStatementCase{"newmtl_after_fur", "F newmtl extra\n", {0.8f, 0.8f, 0.8f}, 65.0f, 1, 3},
        MtlStatementCase{"newmtl_after_P", "P newmtl extra\n", {0.8f, 0.8f, 0.8f}, 65.0f, 0, 3}),
    [](const testing::TestParamInfo<MtlStatementCase>& info) { return std::string(info.param.name); });

// The second material is created from the middle of a line, yet it still receives the colour and
// fur statements that follow it; the fur goes to "b" only, so "a" stays at 0.
TEST(MaterialLibrary, ANewMaterialAfterValuesOnTheSameLineIsFilled) {
  ReadModel r = readText("mtllib lib.mtl\n", "newmtl a\nKd 1 0 0 newmtl b\nKd 0 1 0 F\n");
  ASSERT_TRUE(r.model);
  ASSERT_EQ(r.model->materialCount, 3u);
  EXPECT_EQ(r.model->materials[2].name, "b");
  expectColour(r.model->materials[1].diffuse, 1, 0, 0, 1);
  expectColour(r.model->materials[2].diffuse, 0, 1, 0, 1);
  EXPECT_EQ(r.model->materials[1].furred, 0);
  EXPECT_EQ(r.model->materials[2].furred, 1);
}

// With no newmtl, the colour and fur statements change the "default" entry in place, and the table
// keeps a single entry.
TEST(MaterialLibrary, WithoutNewMaterialStatementsOnlyDefaultExistsAndIsChanged) {
  ReadModel r = readText("mtllib lib.mtl\n", "Kd 0.5 0.25 0.125\nF\n");
  ASSERT_TRUE(r.model);
  ASSERT_EQ(r.model->materialCount, 1u);
  EXPECT_EQ(r.model->materials[0].name, "default");
  expectColour(r.model->materials[0].diffuse, 0.5f, 0.25f, 0.125f, 1.0f);
  EXPECT_EQ(r.model->materials[0].furred, 1);
}

// Without a library statement the table stays completely empty: not even "default" is created, so
// index 0 names no material.
TEST(MaterialLibrary, WithoutLibraryThereAreNoMaterials) {
  ReadModel result = readText(kTriangleVertices + "f 1 2 3\n");
  ASSERT_TRUE(result.model);
  EXPECT_FALSE(result.model->materialLibrary.has_value());
  EXPECT_EQ(result.model->materialCount, 0u);
  EXPECT_TRUE(result.model->materials.empty());
}

struct NameCase {
  const char* name;
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
  const char* rest;
  const char* expected;
};

class NameRule : public testing::TestWithParam<NameCase> {};

// The name is the first word of the rest of the line, or the second when
// there are two or more: for newmtl, usemtl and the library statement alike.
TEST_P(NameRule, AppliesToMaterialsMaterialUseAndLibraries) {
  const NameCase& c = GetParam();
  ReadModel result =
      readText(std::string("mtllib ") + c.rest + "\n" + kTriangleVertices + "g g\nusemtl " + c.rest + "\nf 1 2 3\n",
               Libraries{{c.expected, "newmtl " + std::string(c.rest) + "\nKd 0 0 1\n"}});
  ASSERT_TRUE(result.model);
  const ObjModel& m = *result.model;
  EXPECT_EQ(m.materialLibrary, std::optional<std::string>(c.expected));
  ASSERT_EQ(m.materialCount, 2u);
  EXPECT_EQ(m.materials[1].name, c.expected);
  // Groups are listed newest first, so front() is the group " g" created just before usemtl.
  EXPECT_EQ(m.groups.front().material, 1u);
  EXPECT_TRUE(result.notes.empty());
}

INSTANTIATE_TEST_SUITE_P(Mtl, NameRule,
                         testing::Values(NameCase{"one_word", "coat", "coat"},
                                         NameCase{"two_words_take_the_second", "first second", "second"},
                                         NameCase{"three_words_take_the_second", "a b c", "b"},
                                         NameCase{"extra_blanks", "   spaced\t", "spaced"}),
                         [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// A usemtl rebinds the group current at that moment, whether or not faces come after it in that
// group.
TEST(MaterialUse, BindsTheMaterialToTheCurrentGroup) {
  ReadModel r = readText("mtllib lib.mtl\n" + kTriangleVertices +
                              "g a\nusemtl coat\nf 1 2 3\n"
                              "g b\nf 1 2 3\nusemtl skin\n"
                              "g c\nf 1 2 3\n",
                          "newmtl coat\nnewmtl skin\n");
  ASSERT_TRUE(r.model);
  ObjModel& m = *r.model;
  EXPECT_EQ(glmGroupByName(m, " a")->material, 1u);
  // usemtl skin comes after b's face, but b is still the current group, so b ends with material 2.
  EXPECT_EQ(glmGroupByName(m, " b")->material, 2u);  // the last material while it was current
  EXPECT_EQ(glmGroupByName(m, " c")->material, 2u);  // the material in effect when named
  // The "default" group is never current while a usemtl is in effect, so it keeps index 0.
  EXPECT_EQ(glmGroupByName(m, "default")->material, 0u);
}

// The second "g a" moves "a" to the material then in effect ("skin", index 2), replacing the
// "coat" it had before.
TEST(MaterialUse, AGroupStatementGivesTheMaterialInEffectEvenIfTheGroupHadAnother) {
  ReadModel r = readText("mtllib lib.mtl\n" + kTriangleVertices +
                              "g a\nusemtl coat\nf 1 2 3\ng b\nusemtl skin\nf 1 2 3\ng a\nf 3 2 1\n",
                          "newmtl coat\nnewmtl skin\n");
  ASSERT_TRUE(r.model);
  EXPECT_EQ(glmGroupByName(*r.model, " a")->material, 2u);
  EXPECT_EQ(glmGroupByName(*r.model, " b")->material, 2u);
}

TEST(MaterialUse, UnknownMaterialIsANoteAndBindsDefault) {
  ReadModel r = readText("mtllib lib.mtl\n" + kTriangleVertices + "g a\nusemtl coat\nusemtl fog\nf 1 2 3\n",
                          "newmtl coat\n");
  ASSERT_TRUE(r.model);
  // The failed lookup yields index 0, which replaces the earlier "coat" binding rather than
  // keeping it.
  EXPECT_EQ(glmGroupByName(*r.model, " a")->material, 0u);
  ASSERT_EQ(r.notes.size(), 1u);
  // The note goes to the output stream, not the error stream, and it does not turn the read into a
  // failure.
  EXPECT_EQ(r.notes[0].stream, Stream::out);
  EXPECT_EQ(r.notes[0].text, "glmFindMaterial():  can't find material \"fog\".\n");
  EXPECT_EQ(r.model->triangleCount, 1u);  // reading went on
}

// Without a library every usemtl lookup misses, and names are matched case by case, so "coat" and
// "Coat" each give their own note.
TEST(MaterialUse, WithoutLibraryEveryMaterialUseIsANote) {
  ReadModel result = readText(kTriangleVertices + "usemtl coat\nf 1 2 3\nusemtl Coat\n");
  ASSERT_TRUE(result.model);
  ASSERT_EQ(result.notes.size(), 2u);
  EXPECT_EQ(result.notes[0].text, "glmFindMaterial():  can't find material \"coat\".\n");
  EXPECT_EQ(result.notes[1].text, "glmFindMaterial():  can't find material \"Coat\".\n");
  EXPECT_EQ(result.model->groups.front().material, 0u);
}

// Filled by hand, without reading a file; materialCount is set to match the vector, as a read
// model would have it.
TEST(FindMaterial, ReturnsTheFirstExactMatch) {
  ObjModel model;
  model.materials.resize(4);
  model.materials[0].name = "default";
  model.materials[1].name = "coat";
  model.materials[2].name = "Coat";
  model.materials[3].name = "coat";
  model.materialCount = 4;
  std::vector<Message> notes;
  // "coat" appears at 1 and again at 3; the search returns the lower index, 1.
  EXPECT_EQ(glmFindMaterial(model, "coat", notes), 1u);
  EXPECT_EQ(glmFindMaterial(model, "Coat", notes), 2u);
  EXPECT_EQ(glmFindMaterial(model, "default", notes), 0u);
  EXPECT_TRUE(notes.empty());
  // A miss returns 0, the "default" slot, and appends exactly one note; the comparison is
  // case-sensitive, so "COAT" matches neither "coat" nor "Coat".
  EXPECT_EQ(glmFindMaterial(model, "COAT", notes), 0u);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].text, "glmFindMaterial():  can't find material \"COAT\".\n");
}

// The second mtllib discards "a", "b" and "c" entirely; the table becomes "default" plus "z", so
// it holds two entries.
TEST(MaterialLibrary, ALaterLibraryReplacesTheWholeTable) {
  ReadModel result =
      readText("mtllib first.mtl\n" + kTriangleVertices + "g g\nusemtl b\nf 1 2 3\nmtllib second.mtl\n",
               Libraries{{"first.mtl", "newmtl a\nnewmtl b\nnewmtl c\n"}, {"second.mtl", "newmtl z\n"}});
  ASSERT_TRUE(result.model);
  const ObjModel& m = *result.model;
  EXPECT_EQ(m.materialLibrary, std::optional<std::string>("second.mtl"));
  ASSERT_EQ(m.materialCount, 2u);
  EXPECT_EQ(m.materials[1].name, "z");
  // The storing pass looks material names up in the final table.
  ASSERT_EQ(result.notes.size(), 1u);
  EXPECT_EQ(result.notes[0].text, "glmFindMaterial():  can't find material \"b\".\n");
}

// The keyword is "maplib", not "mtllib", yet the library is still loaded, so recognition of the
// statement depends only on its first letter "m".
TEST(MaterialLibrary, AnyStatementStartingWithMReadsALibrary) {
  ReadModel result = readText("maplib maps.mtl\n", Libraries{{"maps.mtl", "newmtl fromMaplib\n"}});
  ASSERT_TRUE(result.model);
  ASSERT_EQ(result.model->materialCount, 2u);
  EXPECT_EQ(result.model->materials[1].name, "fromMaplib");
}

// Two files share the name lib.mtl; the one next to the model in objects/ is the one read, not the
// one in the folder root.
TEST(MaterialLibrary, IsLookedForInTheModelsDirectory) {
  TempFolder folder;
  folder.write("objects/lib.mtl", "newmtl inObjects\n");
  folder.write("lib.mtl", "newmtl wrongPlace\n");
  ObjReadResult result = glmReadOBJ(folder.write("objects/dog.obj", "mtllib lib.mtl\n"));
  ASSERT_TRUE(result.model);
  EXPECT_EQ(result.model->materials[1].name, "inObjects");
}

// Changes the process working directory, so the model path has no folder part and the library is
// searched for under its bare name.
TEST(MaterialLibrary, AModelPathWithoutSlashUsesTheBareName) {
  TempFolder folder;
  folder.write("lib.mtl", "newmtl here\n");
  folder.write("model.obj", "mtllib lib.mtl\n");
  // Saved so the working directory can be restored; a later test relying on relative paths would
  // otherwise run in the temporary folder.
  const std::string before = std::filesystem::current_path().string();
  std::filesystem::current_path(folder.path);
  ObjReadResult result = glmReadOBJ("model.obj");
  // Reading a file that does not exist is expected to give a failure rather than a model.
  ObjReadResult missing = glmReadOBJ("none.obj");
  folder.write("other.obj", "mtllib absent.mtl\n");
  ObjReadResult absent = glmReadOBJ("other.obj");
  // Restored before any ASSERT, because an ASSERT that fails returns from the test at once and
  // would skip the restore.
  std::filesystem::current_path(before);
  ASSERT_TRUE(result.model);
  EXPECT_EQ(result.model->materials[1].name, "here");
  ASSERT_TRUE(absent.failure);
  // A library that cannot be opened fails the whole read, and the message names the library by its
  // bare name.
  EXPECT_EQ(absent.failure->messages[0].text, "glmReadMTL() failed: can't open material file \"absent.mtl\".\n");
  ASSERT_TRUE(missing.failure);
}
}  // namespace
