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
ObjReadOptions lenient() {
  ObjReadOptions options;
  options.lenient = true;
  return options;
}

ObjReadResult readLenient(const std::string& obj, Libraries libraries = {}) {
  return glmReadOBJText(obj, kTextFolder + "/model.obj", librariesFrom(std::move(libraries)), lenient());
}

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
  EXPECT_EQ(r.notes[0].text,
            "glmReadMTL() warning: can't open material file \"objects/absent.mtl\"; its materials are not used.\n");
  EXPECT_EQ(r.notes[1].text, "glmFindMaterial():  can't find material \"coat\".\n");
}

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
  ASSERT_TRUE(r.model);
  EXPECT_EQ(r.model->triangleCount, 1u);
  EXPECT_EQ(texts(r.notes), std::vector<std::string>{"glmReadMTL() warning: can't read material file \"" +
                                                     folder.path.string() + "/.\"; its materials are not used.\n"});
}

TEST(Lenient, ALibraryWithAnOverlongTokenIsAWarning) {
  ObjReadResult r = readLenient("mtllib lib.mtl\n", {{"lib.mtl", "newmtl a\n" + std::string(128, 'x') + "\n"}});
  ASSERT_TRUE(r.model);
  EXPECT_EQ(r.model->materialCount, 0u);
  EXPECT_EQ(texts(r.notes),
            std::vector<std::string>{"glmReadMTL() warning: token longer than 127 characters in "
                                     "\"objects/lib.mtl\"; its materials are not used.\n"});
}

TEST(Lenient, AFailedLaterLibraryLeavesTheEarlierTable) {
  ObjReadResult r = readLenient("mtllib good.mtl\nmtllib absent.mtl\n" + kTriangleVertices + "usemtl fur\nf 1 2 3\n",
                                {{"good.mtl", "newmtl fur\nF\n"}});
  ASSERT_TRUE(r.model);
  ASSERT_EQ(r.model->materialCount, 2u);
  EXPECT_EQ(r.model->materials[1].name, "fur");
  EXPECT_EQ(r.model->groups.front().material, 1u);
  EXPECT_EQ(texts(r.notes), std::vector<std::string>{"glmReadMTL() warning: can't open material file "
                                                     "\"objects/absent.mtl\"; its materials are not used.\n"});
}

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
                                "glmFirstPass() warning: objects/model.obj:4: unknown statement \"vp\" skipped.\n",
                                "glmFirstPass() warning: objects/model.obj:7: unknown statement \"vw\" skipped.\n"}));
}

TEST(Lenient, EachUnknownMaterialIsNotedOnce) {
  ObjReadResult r = readLenient(kTriangleVertices + "usemtl a\nf 1 2 3\nusemtl b\nusemtl a\nusemtl b\n");
  ASSERT_TRUE(r.model);
  EXPECT_EQ(texts(r.notes), (std::vector<std::string>{"glmFindMaterial():  can't find material \"a\".\n",
                                                      "glmFindMaterial():  can't find material \"b\".\n"}));
  // Strict reading notes every use, as the programs always printed it.
  ReadModel strict = readText(kTriangleVertices + "usemtl a\nf 1 2 3\nusemtl b\nusemtl a\nusemtl b\n");
  EXPECT_EQ(strict.notes.size(), 4u);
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
}  // namespace
