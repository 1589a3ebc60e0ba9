// Lenient reading for users' own models: what becomes a warning (a library
// that cannot be opened or read, a "v" statement of an unknown kind), what
// stays as strict as ever, and that the shapes exporters write read alike in
// both modes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/objmodel.h"
#include "model/tests/model_test_files.h"

namespace {
// Default options with only lenient switched on; every other field keeps its default.
ObjReadOptions lenient() {
  ObjReadOptions options;
  options.lenient = true;
  return options;
}

// Reads obj as if it were stored as model.obj in kTextFolder. Libraries come from the given
// name-to-text pairs. Messages therefore name files under that folder.
ObjReadResult readLenient(const std::string& obj, Libraries libraries = {}) {
  return glmReadOBJText(obj, kTextFolder + "/model.obj", librariesFrom(std::move(libraries)), lenient());
}

// Keeps only each message's text; tests that care about the stream check it separately.
std::vector<std::string> texts(const std::vector<Message>& messages) {
  std::vector<std::string> all;
  for (const Message& m : messages) all.push_back(m.text);
  return all;
}

TEST(Lenient, AMissingLibraryIsAWarningAndTheModelHasDefaultMaterials) {
  ObjReadResult r = readLenient("mtllib absent.mtl\n" + kTriangleVertices + "g g\nusemtl coat\nf 1 2 3\n");
  ASSERT_TRUE(r.model);
  EXPECT_FALSE(r.failure);
  EXPECT_EQ(r.model->triangleCount, 1u);
  EXPECT_EQ(r.model->materialLibrary, std::optional<std::string>("absent.mtl"));
  EXPECT_EQ(r.model->materialCount, 0u);
  EXPECT_EQ(r.model->groups.front().material, 0u);
  ASSERT_EQ(r.notes.size(), 2u);
  EXPECT_EQ(r.notes[0].stream, Stream::err);
  EXPECT_EQ(r.notes[0].text, "warning: can't open material file \"objects/absent.mtl\"; its materials are not used\n");
  EXPECT_EQ(r.notes[1].stream, Stream::err);
  EXPECT_EQ(r.notes[1].text, "warning: objects/model.obj:6: unknown material \"coat\"; its faces take the default material\n");
}

// Strict: the same library failure becomes a failure carrying the reader's message, with no notes.
TEST(Lenient, AStrictReadOfTheSameModelStillFails) {
  ObjReadResult r = glmReadOBJText("mtllib absent.mtl\n", kTextFolder + "/model.obj", {});
  ASSERT_TRUE(r.failure);
  EXPECT_EQ(texts(r.failure->messages),
            std::vector<std::string>{"glmReadMTL() failed: can't open material file \"objects/absent.mtl\".\n"});
  EXPECT_TRUE(r.notes.empty());
}

TEST(Lenient, AnUnreadableLibraryIsAWarning) {
  TempFolder folder;
  // The library "." is the model's folder: it opens but cannot be read.
  ObjReadResult r = glmReadOBJ(folder.write("model.obj", "mtllib .\n" + kTriangleVertices + "f 1 2 3\n"), lenient());
  // The unreadable library does not stop the face from being read.
  ASSERT_TRUE(r.model);
  EXPECT_EQ(r.model->triangleCount, 1u);
  EXPECT_EQ(texts(r.notes), std::vector<std::string>{"warning: can't read material file \"" + folder.path.string() +
                                                     "/.\"; its materials are not used\n"});
}

// A 128-character line exceeds the 127-character limit. The whole library is then dropped,
// including material a read before it, so materialCount stays 0.
TEST(Lenient, ALibraryWithAnOverlongTokenIsAWarning) {
  ObjReadResult r = readLenient("mtllib lib.mtl\n", {{"lib.mtl", "newmtl a\n" + std::string(128, 'x') + "\n"}});
  ASSERT_TRUE(r.model);
  EXPECT_EQ(r.model->materialCount, 0u);
  EXPECT_EQ(texts(r.notes),
            std::vector<std::string>{"warning: token longer than 127 characters in "
                                     "\"objects/lib.mtl\"; its materials are not used\n"});
}

// good.mtl loads fur as material 1 after the default. The failing second library adds a warning
// but leaves that table, so usemtl fur still resolves to 1.
TEST(Lenient, AFailedLaterLibraryLeavesTheEarlierTable) {
  ObjReadResult r = readLenient("mtllib good.mtl\nmtllib absent.mtl\n" + kTriangleVertices + "usemtl fur\nf 1 2 3\n",
                                {{"good.mtl", "newmtl fur\nF\n"}});
  ASSERT_TRUE(r.model);
  ASSERT_EQ(r.model->materialCount, 2u);
  EXPECT_EQ(r.model->materials[1].name, "fur");
  EXPECT_EQ(r.model->groups.front().material, 1u);
  EXPECT_EQ(texts(r.notes), std::vector<std::string>{"warning: can't open material file "
                                                     "\"objects/absent.mtl\"; its materials are not used\n"});
}

// Three unknown statements, two of them vp, give two warnings: one per kind, naming the first
// model line where each kind appears (4 and 7). The v after them is still read as vertex 4, since
// indices count from 1.
TEST(Lenient, UnknownVertexKindsAreSkippedWithOneWarningEachNamingTheLine) {
  const std::string obj = kTriangleVertices + "vp 0.5 0.5\nf 1 2 3\nvp 0.25 0.25\nvw 1\nv 1 1 1\n";
  ObjReadResult r = readLenient(obj);
  ASSERT_TRUE(r.model);
  EXPECT_EQ(r.model->vertexCount, 4u);
  EXPECT_EQ(r.model->vertices[4], (Vec3{1, 1, 1}));
  EXPECT_EQ(r.model->triangleCount, 1u);
  EXPECT_EQ(r.notes.size(), 2u);
  for (const Message& m : r.notes) EXPECT_EQ(m.stream, Stream::err);
  EXPECT_EQ(texts(r.notes), (std::vector<std::string>{
                                "warning: objects/model.obj:4: unknown statement \"vp\" skipped\n",
                                "warning: objects/model.obj:7: unknown statement \"vw\" skipped\n"}));
}

TEST(Lenient, EachUnknownMaterialIsNotedOnce) {
  ObjReadResult r = readLenient(kTriangleVertices + "usemtl a\nf 1 2 3\nusemtl b\nusemtl a\nusemtl b\n");
  ASSERT_TRUE(r.model);
  EXPECT_EQ(texts(r.notes),
            (std::vector<std::string>{
                "warning: objects/model.obj:4: unknown material \"a\"; its faces take the default material\n",
                "warning: objects/model.obj:6: unknown material \"b\"; its faces take the default material\n"}));
  for (const Message& m : r.notes) EXPECT_EQ(m.stream, Stream::err);
  // Strict reading notes every use, as the programs always printed it.
  ReadModel strict = readText(kTriangleVertices + "usemtl a\nf 1 2 3\nusemtl b\nusemtl a\nusemtl b\n");
  EXPECT_EQ(texts(strict.notes), (std::vector<std::string>{"glmFindMaterial():  can't find material \"a\".\n",
                                                           "glmFindMaterial():  can't find material \"b\".\n",
                                                           "glmFindMaterial():  can't find material \"a\".\n",
                                                           "glmFindMaterial():  can't find material \"b\".\n"}));
  // Strict: all four uses are noted, and each note goes to out.
  for (const Message& m : strict.notes) EXPECT_EQ(m.stream, Stream::out);
}

// ---- shapes exporters write, in both modes ---------------------------------

struct ShapeCase {
  const char* name;
  friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
  std::string obj;
  uint32_t triangles;
  uint32_t groups;
};

// Same counts, triangles and groups: lenient reading changes nothing for a
// model that strict reading accepts.
void expectSameModel(const ObjModel& a, const ObjModel& b) {
  EXPECT_EQ(a.vertexCount, b.vertexCount);
  EXPECT_EQ(a.normalCount, b.normalCount);
  EXPECT_EQ(a.texCoordCount, b.texCoordCount);
  ASSERT_EQ(a.triangleCount, b.triangleCount);
  for (uint32_t i = 0; i < a.triangleCount; ++i) {
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(a.triangles[i].vertexIndices[k], b.triangles[i].vertexIndices[k]);
      EXPECT_EQ(a.triangles[i].normalIndices[k], b.triangles[i].normalIndices[k]);
      EXPECT_EQ(a.triangles[i].texCoordIndices[k], b.triangles[i].texCoordIndices[k]);
    }
  }
  ASSERT_EQ(a.groupCount, b.groupCount);
  auto g = b.groups.begin();
  for (const ObjGroup& group : a.groups) {
    EXPECT_EQ(group.name, g->name);
    EXPECT_EQ(group.triangleIndices, g->triangleIndices);
    EXPECT_EQ(group.material, g->material);
    ++g;
  }
}

// An exporter's habits: a header comment, object and smoothing statements,
// a library, quads with v/t/n corners, negative indices and a group per part.
std::string exporterStyle(int parts) {
  std::string obj = "# exported\nmtllib parts.mtl\no thing\n";
  for (int p = 0; p < parts; ++p) {
    const std::string z = std::to_string(p);
    obj += "v 0 0 " + z + "\nv 1 0 " + z + "\nv 1 1 " + z + "\nv 0 1 " + z + "\n";
    obj += "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n";
    obj += "g part" + std::to_string(p) + "\nusemtl m" + std::to_string(p % 3) + "\ns 1\n";
    obj += "f -4/-4/-1 -3/-3/-1 -2/-2/-1 -1/-1/-1\n";
  }
  return obj;
}

class Shapes : public testing::TestWithParam<ShapeCase> {};

// Every case shares the library, in which only m1 has F. No case may produce notes in either mode,
// and the lenient model must match the strict one index for index.
TEST_P(Shapes, OpenInBothModesAlike) {
  const ShapeCase& c = GetParam();
  const Libraries libraries{{"parts.mtl", "newmtl m0\nnewmtl m1\nF\nnewmtl m2\n"}};
  ReadModel strict = readText(c.obj, libraries);
  ReadModel eased = readText(c.obj, libraries, lenient());
  ASSERT_TRUE(strict.model);
  ASSERT_TRUE(eased.model);
  EXPECT_EQ(strict.model->triangleCount, c.triangles);
  EXPECT_EQ(strict.model->groupCount, c.groups);
  EXPECT_TRUE(strict.notes.empty());
  EXPECT_TRUE(eased.notes.empty());
  expectSameModel(*strict.model, *eased.model);
}

// Counts: a quad and a pentagon give 2 + 3 = 5. With 3 vertices, "f -3 -2 -1" is 1 2 3; after the
// fourth v, "f -4 -1 -2" is 1 4 3. 500 parts give 1000 triangles and 501 groups.
INSTANTIATE_TEST_SUITE_P(
    Obj, Shapes,
    testing::Values(
        ShapeCase{"positions_only", kTriangleVertices + "v 1 1 0\nf 1 2 3\nf 2 4 3\n", 2, 1},
        ShapeCase{"quads_and_polygons",
                  "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0.5 2 0\nv -1 1 0\nf 1 2 3 4\nf 4 3 5 6 1\n", 5, 1},
        ShapeCase{"texcoords_without_normals", kTriangleVertices + "vt 0 0\nvt 1 0\nvt 0 1\nf 1/1 2/2 3/3\n", 1, 1},
        ShapeCase{"normals_without_texcoords", kTriangleVertices + "vn 0 0 1\nf 1//1 2//1 3//1\n", 1, 1},
        ShapeCase{"negative_indices", kTriangleVertices + "f -3 -2 -1\nv 2 2 0\nf -4 -1 -2\n", 2, 1},
        ShapeCase{"exporter_style_one_part", exporterStyle(1), 2, 2},
        ShapeCase{"exporter_style_many_parts", exporterStyle(500), 1000, 501}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// ---- materials as the file means them --------------------------------------

// Each group in list order as "name|material|triangle indices".
std::vector<std::string> groupsOf(const ObjModel& model) {
  std::vector<std::string> all;
  for (const ObjGroup& group : model.groups) {
    std::string line = group.name + "|";
    line += group.material < model.materials.size() ? model.materials[group.material].name : "(none)";
    line += "|";
    for (size_t i = 0; i < group.triangleIndices.size(); ++i) {
      line += (i ? " " : "") + std::to_string(group.triangleIndices[i]);
    }
    all.push_back(line);
  }
  return all;
}

// Library order gives the indices: default 0, red 1, green 2, white 3. Only white has the F line.
const std::string kColours = "newmtl red\nKd 1 0 0\nnewmtl green\nKd 0 1 0\nnewmtl white\nKd 1 1 1\nF\n";

// lenientGroups and strictGroups list groupsOf lines, newest group first, as each mode should
// produce them.
struct MaterialChangeCase {
  const char* name;
  friend void PrintTo(const MaterialChangeCase& c, std::ostream* os) { *os << c.name; }
  std::string faces;  // after the library and kTriangleVertices
  std::vector<std::string> lenientGroups;
  std::vector<std::string> strictGroups;
};

class MaterialChanges : public testing::TestWithParam<MaterialChangeCase> {};

// Both modes read the same text. Lenient may split groups by material, but it must add no notes
// and must keep every triangle's vertices as strict has them.
TEST_P(MaterialChanges, GiveEachFaceTheMaterialItIsWrittenUnder) {
  const MaterialChangeCase& c = GetParam();
  const std::string obj = "mtllib lib.mtl\n" + kTriangleVertices + c.faces;
  const Libraries libraries{{"lib.mtl", kColours}};
  ReadModel eased = readText(obj, libraries, lenient());
  ReadModel strict = readText(obj, libraries);
  ASSERT_TRUE(eased.model);
  ASSERT_TRUE(strict.model);
  EXPECT_EQ(groupsOf(*eased.model), c.lenientGroups);
  EXPECT_EQ(eased.model->groupCount, c.lenientGroups.size());
  EXPECT_TRUE(eased.notes.empty());
  // The programs keep their rule: one group per name, its last material.
  EXPECT_EQ(groupsOf(*strict.model), c.strictGroups);
  // The faces themselves are the same.
  ASSERT_EQ(eased.model->triangleCount, strict.model->triangleCount);
  for (uint32_t t = 0; t < strict.model->triangleCount; ++t) {
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(eased.model->triangles[t].vertexIndices[k], strict.model->triangles[t].vertexIndices[k]);
    }
  }
}

// Lenient keeps one group per name and material. A usemtl before any face changes the current
// group's material, a return to an earlier material rejoins that group, and a material with no
// faces under it leaves no group behind. Strict keeps one group per name, holding the last
// material named.
INSTANTIATE_TEST_SUITE_P(
    Groups, MaterialChanges,
    testing::Values(
        // A box's walls in one group, coloured by material changes.
        MaterialChangeCase{"walls_in_one_group",
                           "g walls\nusemtl red\nf 1 2 3\nf 1 2 3\nusemtl green\nf 1 2 3\nf 1 2 3\nusemtl white\n"
                           "f 1 2 3\n",
                           {" walls|red|0 1", " walls|green|2 3", " walls|white|4", "default|default|"},
                           {" walls|white|0 1 2 3 4", "default|default|"}},
        MaterialChangeCase{"change_before_any_face_keeps_one_group",
                           "g a\nusemtl red\nusemtl green\nf 1 2 3\n", {" a|green|0", "default|default|"},
                           {" a|green|0", "default|default|"}},
        MaterialChangeCase{"back_to_an_earlier_material_joins_its_group",
                           "g a\nusemtl red\nf 1 2 3\nusemtl green\nf 1 2 3\nusemtl red\nf 1 2 3\n",
                           {" a|red|0 2", " a|green|1", "default|default|"}, {" a|red|0 1 2", "default|default|"}},
        MaterialChangeCase{"one_material_in_two_groups_stays_apart", "g a\nusemtl red\nf 1 2 3\ng b\nf 1 2 3\n",
                           {" b|red|1", " a|red|0", "default|default|"},
                           {" b|red|1", " a|red|0", "default|default|"}},
        MaterialChangeCase{"faces_before_any_group", "usemtl red\nf 1 2 3\nusemtl green\nf 1 2 3\n",
                           {"default|red|0", "default|green|1"}, {"default|green|0 1"}},
        MaterialChangeCase{"material_use_after_the_last_face", "g a\nusemtl red\nf 1 2 3\nusemtl green\n",
                           {" a|red|0", "default|default|"}, {" a|green|0", "default|default|"}},
        MaterialChangeCase{"back_to_a_group_under_another_material",
                           "g a\nusemtl red\nf 1 2 3\ng b\nusemtl green\nf 1 2 3\ng a\nf 1 2 3\n",
                           {" b|green|1", " a|red|0", " a|green|2", "default|default|"},
                           {" b|green|1", " a|green|0 2", "default|default|"}},
        MaterialChangeCase{"a_group_named_again_before_its_faces",
                           "g a\ng b\nusemtl red\nf 1 2 3\ng a\nf 1 2 3\n",
                           {" b|red|0", " a|red|1", "default|default|"},
                           {" b|red|0", " a|red|1", "default|default|"}}),
    [](const testing::TestParamInfo<MaterialChangeCase>& info) { return std::string(info.param.name); });

TEST(MaterialChanges, AnUnknownMaterialSplitsOffWithTheDefaultMaterial) {
  ReadModel r = readText("mtllib lib.mtl\n" + kTriangleVertices + "g a\nusemtl red\nf 1 2 3\nusemtl blue\nf 1 2 3\n",
                         {{"lib.mtl", kColours}}, lenient());
  ASSERT_TRUE(r.model);
  EXPECT_EQ(groupsOf(*r.model), (std::vector<std::string>{" a|red|0", " a|default|1", "default|default|"}));
  EXPECT_EQ(texts(r.notes), std::vector<std::string>{"warning: objects/model.obj:8: unknown material \"blue\"; its "
                                                     "faces take the default material\n"});
}

// ---- textures the viewer does not draw --------------------------------------

struct TextureCase {
  const char* name;
  friend void PrintTo(const TextureCase& c, std::ostream* os) { *os << c.name; }
  std::string mtl;
  std::string faces;  // after the library and kTriangleVertices
  std::vector<std::string> notes;
};

class UndrawnTextures : public testing::TestWithParam<TextureCase> {};

// Only textures of materials that some face uses are reported, in one note per library. Strict
// reading adds no notes for them.
TEST_P(UndrawnTextures, AreNotedOnceNamingTheMaterialsAndTheLibrary) {
  const TextureCase& c = GetParam();
  const std::string obj = "mtllib lib.mtl\n" + kTriangleVertices + c.faces;
  ReadModel eased = readText(obj, {{"lib.mtl", c.mtl}}, lenient());
  ASSERT_TRUE(eased.model);
  EXPECT_EQ(texts(eased.notes), c.notes);
  for (const Message& m : eased.notes) EXPECT_EQ(m.stream, Stream::err);
  // The programs never said a word about textures.
  EXPECT_TRUE(readText(obj, {{"lib.mtl", c.mtl}}).notes.empty());
}

// Builds materials m0 up to m(count-1), each with a map_Kd texture named after it.
std::string texturedMaterials(int count) {
  std::string mtl;
  for (int m = 0; m < count; ++m) mtl += "newmtl m" + std::to_string(m) + "\nmap_Kd m" + std::to_string(m) + ".png\n";
  return mtl;
}

// Writes one face under each of m0 up to m(count-1), so every textured material is used.
std::string facesUnder(int count) {
  std::string faces;
  for (int m = 0; m < count; ++m) faces += "usemtl m" + std::to_string(m) + "\nf 1 2 3\n";
  return faces;
}

// Up to three material names are listed; with 25, the fourth onward collapse into "and 22 more".
// Options before the file are skipped, map_kd is reported as map_Kd, and trailing blanks are
// dropped. map_Ks and map_Bump are never reported.
INSTANTIATE_TEST_SUITE_P(
    Mtl, UndrawnTextures,
    testing::Values(
        TextureCase{"one_material",
                    "newmtl wood\nKd 0.5 0.3 0.1\nmap_Kd textures/wood.png\n", "usemtl wood\nf 1 2 3\n",
                    {"warning: objects/lib.mtl: the texture of material \"wood\" (map_Kd textures/wood.png) is not "
                     "drawn; its faces show the material's colour\n"}},
        TextureCase{"options_before_the_file_lower_case_keyword", "newmtl wood\nmap_kd -s 2 2 1 -bm 0.5 wood.png  \n",
                    "usemtl wood\nf 1 2 3\n",
                    {"warning: objects/lib.mtl: the texture of material \"wood\" (map_Kd wood.png) is not drawn; its "
                     "faces show the material's colour\n"}},
        TextureCase{"three_materials", texturedMaterials(3), facesUnder(3),
                    {"warning: objects/lib.mtl: the textures (map_Kd) of materials \"m0\", \"m1\" and \"m2\" are not "
                     "drawn; their faces show the materials' colours\n"}},
        TextureCase{"many_materials", texturedMaterials(25), facesUnder(25),
                    {"warning: objects/lib.mtl: the textures (map_Kd) of materials \"m0\", \"m1\", \"m2\" and 22 "
                     "more are not drawn; their faces show the materials' colours\n"}},
        TextureCase{"unused_material", texturedMaterials(2), "usemtl m1\nf 1 2 3\n",
                    {"warning: objects/lib.mtl: the texture of material \"m1\" (map_Kd m1.png) is not drawn; its "
                     "faces show the material's colour\n"}},
        TextureCase{"no_face_uses_one", texturedMaterials(2), "f 1 2 3\n", {}},
        TextureCase{"other_maps_only", "newmtl m\nmap_Ks shine.png\nmap_Bump bump.png\n", "usemtl m\nf 1 2 3\n",
                    {}}),
    [](const testing::TestParamInfo<TextureCase>& info) { return std::string(info.param.name); });

// After the options, the texture keeps the last word, tex.tga. The Kd after map_Kd still sets the
// colour. bare has no map_Kd, so its texture is empty. The count of 3 includes the default
// material.
TEST(UndrawnTextures, TheMaterialKeepsItsTextureFile) {
  ReadModel r = readText("mtllib lib.mtl\n", "newmtl skin\nmap_Kd -o 0 0 skin tex.tga\nKd 1 0 0\nnewmtl bare\n");
  ASSERT_TRUE(r.model);
  ASSERT_EQ(r.model->materialCount, 3u);
  EXPECT_EQ(r.model->materials[1].texture, "tex.tga");
  EXPECT_FLOAT_EQ(r.model->materials[1].diffuse[0], 1.0f);
  EXPECT_EQ(r.model->materials[2].texture, "");
}
}  // namespace
