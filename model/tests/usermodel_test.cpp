// A user's model read as furview grows fur on it: models that cannot show
// are refused naming the file, a closed model wound inward is turned
// outward with a warning, open models and models wound outward are left as
// they are, and every warning carries the program's name.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "model/surface.h"
#include "model/tests/closed_shapes.h"
#include "model/tests/model_test_files.h"
#include "model/usermodel.h"

namespace {

std::vector<std::string> texts(const std::vector<Message>& messages) {
  std::vector<std::string> all;
  for (const Message& m : messages) all.push_back(m.text);
  return all;
}

// Bytes of no text format: a PNG signature, then bytes above 0x7f (no
// statement the reader knows starts with one) in lines of 64.
std::string garbageBytes() {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  uint32_t state = 12345;
  for (int i = 0; i < 4096; ++i) {
    state = state * 1664525u + 1013904223u;
    bytes += i % 64 == 63 ? '\n' : static_cast<char>(0x80 | (state >> 24));
  }
  return bytes;
}

// ---- models with nothing to show ------------------------------------------

struct EmptyModelCase {
  const char* name;  // also the fixture's file name
  friend void PrintTo(const EmptyModelCase& c, std::ostream* os) { *os << c.name; }
  std::string obj;
  std::vector<std::string> warnings;  // before the refusal; "@" for the path
};

class ModelsWithoutTriangles : public testing::TestWithParam<EmptyModelCase> {};

TEST_P(ModelsWithoutTriangles, AreRefusedNamingTheFile) {
  const EmptyModelCase& c = GetParam();
  TempFolder folder;
  const std::string path = folder.write(std::string(c.name) + ".obj", c.obj);
  const ObjReadResult read = readUserModelFile(path);
  EXPECT_FALSE(read.model);
  ASSERT_TRUE(read.failure);
  EXPECT_EQ(read.failure->exitStatus, 1);
  ASSERT_EQ(read.failure->messages.size(), 1u);
  EXPECT_EQ(read.failure->messages[0].stream, Stream::err);
  EXPECT_EQ(read.failure->messages[0].text, "furview: " + path + ": no triangles to grow fur on\n");
  std::vector<std::string> warnings;
  for (const std::string& w : c.warnings) warnings.push_back(expandAt(w, path));
  EXPECT_EQ(texts(read.notes), warnings);
  // Read for the programs the same file gives a model with nothing in it.
  EXPECT_TRUE(glmReadOBJ(path).model == nullptr || glmReadOBJ(path).model->triangleCount == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ModelsWithoutTriangles,
    testing::Values(EmptyModelCase{"empty_file", "", {}},
                    EmptyModelCase{"garbage_bytes", garbageBytes(), {}},
                    EmptyModelCase{"vertices_without_faces", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvt 0 0\n", {}},
                    EmptyModelCase{"comments_and_groups_only", "# made by hand\ng body\nusemtl coat\ns 1\no thing\n",
                                   {"furview: warning: @:3: unknown material \"coat\"; its faces take the default "
                                    "material\n"}},
                    EmptyModelCase{"unknown_statements_only", "vp 0.5 0.5\ncurv 0 1 1 2\n",
                                   {"furview: warning: @:1: unknown statement \"vp\" skipped\n"}}),
    [](const testing::TestParamInfo<EmptyModelCase>& info) { return std::string(info.param.name); });

TEST(UserModel, OneTriangleIsEnough) {
  TempFolder folder;
  const ObjReadResult read = readUserModelFile(folder.write("one.obj", kTriangleVertices + "f 1 2 3\n"));
  ASSERT_TRUE(read.model);
  EXPECT_FALSE(read.failure);
  EXPECT_EQ(read.model->triangleCount, 1u);
  EXPECT_TRUE(read.notes.empty());
}

TEST(UserModel, TheReadersFailuresKeepTheirText) {
  TempFolder folder;
  const std::string path = (folder.path / "none.obj").string();
  const ObjReadResult read = readUserModelFile(path);
  ASSERT_TRUE(read.failure);
  EXPECT_EQ(texts(read.failure->messages),
            std::vector<std::string>{"glmReadOBJ() failed: can't open data file \"" + path + "\".\n"});
}

TEST(UserModel, WarningsCarryTheProgramsName) {
  const ObjReadResult read = readUserModelText("mtllib absent.mtl\nvx 1\n" + kTriangleVertices + "f 1 2 3\n",
                                               "objects/model.obj", {}, UserModelOptions{"furinspect", {}});
  ASSERT_TRUE(read.model);
  EXPECT_EQ(texts(read.notes),
            (std::vector<std::string>{
                "furinspect: warning: can't open material file \"objects/absent.mtl\"; its materials are not used\n",
                "furinspect: warning: objects/model.obj:2: unknown statement \"vx\" skipped\n"}));
  for (const Message& m : read.notes) {
    EXPECT_EQ(m.stream, Stream::err);
    EXPECT_EQ(m.text.find("()"), std::string::npos) << "no function names: " << m.text;
  }
}

// ---- closed, open, inward, outward -----------------------------------------

struct SurfaceCase {
  const char* name;
  friend void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }
  std::string obj;
  bool closed;
  double volume;
};

class Surfaces : public testing::TestWithParam<SurfaceCase> {};

TEST_P(Surfaces, AreClosedOrOpenWithTheirSignedVolume) {
  const SurfaceCase& c = GetParam();
  ReadModel r = readText(c.obj);
  ASSERT_TRUE(r.model);
  const ObjSurface surface = measureSurface(*r.model);
  EXPECT_EQ(surface.closed, c.closed);
  if (c.closed) {
    EXPECT_NEAR(surface.signedVolume, c.volume, 1e-9);
  }
}

std::string twoCubes(CubeWinding second) {
  CubeShape other;
  other.winding = second;
  other.offsetX = 3.0f;
  other.firstVertex = 9;
  return cubeObj() + cubeObj(other);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Surfaces,
    testing::Values(
        SurfaceCase{"cube_outward", cubeObj(), true, 8.0},
        SurfaceCase{"cube_inward", cubeObj({CubeWinding::inward}), true, -8.0},
        SurfaceCase{"cube_with_a_corner_per_side", cubeObj({.cornerPerSide = true}), true, 8.0},
        SurfaceCase{"cube_inward_with_a_corner_per_side", cubeObj({.winding = CubeWinding::inward, .cornerPerSide = true}),
                    true, -8.0},
        SurfaceCase{"open_box", cubeObj({.withoutTop = true}), false, 0.0},
        SurfaceCase{"open_box_inward", cubeObj({.winding = CubeWinding::inward, .withoutTop = true}), false, 0.0},
        SurfaceCase{"two_cubes", twoCubes(CubeWinding::outward), true, 16.0},
        SurfaceCase{"a_cube_and_a_cube_inside_out", twoCubes(CubeWinding::inward), true, 0.0},
        // One side turned the wrong way: its edges meet the others' in the
        // same direction, so the faces are not wound alike.
        SurfaceCase{"one_side_turned", cubeObj({.withoutTop = true}) + "f 3 8 7\nf 3 4 8\n", false, 0.0},
        SurfaceCase{"lone_triangle", kTriangleVertices + "f 1 2 3\n", false, 0.0},
        SurfaceCase{"two_sided_triangle", kTriangleVertices + "f 1 2 3\nf 1 3 2\n", true, 0.0},
        SurfaceCase{"tetrahedron_inward", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\nf 1 4 2\nf 1 3 4\nf 2 4 3\n",
                    true, -1.0 / 6.0}),
    [](const testing::TestParamInfo<SurfaceCase>& info) { return std::string(info.param.name); });

struct WindingCase {
  const char* name;  // also the fixture's file name
  friend void PrintTo(const WindingCase& c, std::ostream* os) { *os << c.name; }
  CubeShape shape;
  bool turned;                  // a warning, and the winding reversed
  CubeNormals normalsAfterward;  // where the model's normals point once read
};

class Winding : public testing::TestWithParam<WindingCase> {};

// Facet normals pointing away from the box centre, counted.
int facetsPointingOut(ObjModel& model) {
  glmTriangleNormals(model);
  int out = 0;
  for (const ObjTriangle& t : model.triangles) {
    Vec3 centroid = model.vertices[t.vertexIndices[0]] + model.vertices[t.vertexIndices[1]] +
                    model.vertices[t.vertexIndices[2]];
    if (dot(model.facetNormals[t.facetNormalIndex], centroid) > 0.0f) ++out;
  }
  return out;
}

TEST_P(Winding, IsTurnedOutwardOnlyForAClosedModelWoundInward) {
  const WindingCase& c = GetParam();
  TempFolder folder;
  const std::string obj = cubeObj(c.shape);
  const std::string path = folder.write(std::string(c.name) + ".obj", obj);
  ObjReadResult read = readUserModelFile(path);
  ASSERT_TRUE(read.model);
  ObjModel& model = *read.model;
  ReadModel asWritten = readText(obj);
  ASSERT_TRUE(asWritten.model);
  ASSERT_EQ(model.triangleCount, asWritten.model->triangleCount);

  if (c.turned) {
    EXPECT_EQ(texts(read.notes), std::vector<std::string>{"furview: warning: " + path +
                                                          ": the faces are wound inward (inside out); turned "
                                                          "outward so that the fur grows outside\n"});
    EXPECT_EQ(read.notes.at(0).stream, Stream::err);
    EXPECT_GT(measureSurface(model).signedVolume, 0.0);
    EXPECT_EQ(facetsPointingOut(model), static_cast<int>(model.triangleCount));
  } else {
    EXPECT_TRUE(read.notes.empty()) << texts(read.notes).at(0);
  }
  // Turned or not, each triangle keeps its corners; a turned one has its
  // second and third corner (with their normals) swapped.
  for (uint32_t t = 0; t < model.triangleCount; ++t) {
    const ObjTriangle& now = model.triangles[t];
    const ObjTriangle& was = asWritten.model->triangles[t];
    const int order[3] = {0, c.turned ? 2 : 1, c.turned ? 1 : 2};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(now.vertexIndices[k], was.vertexIndices[order[k]]) << "triangle " << t;
      EXPECT_EQ(now.normalIndices[k], was.normalIndices[order[k]]) << "triangle " << t;
    }
  }
  if (c.shape.normals != CubeNormals::none) {
    // Each side's normal against the side's own outward direction.
    const CubeShape reference{.normals = c.normalsAfterward};
    ReadModel expected = readText(cubeObj(reference));
    ASSERT_TRUE(expected.model);
    ASSERT_EQ(model.normalCount, expected.model->normalCount);
    for (uint32_t i = 1; i <= model.normalCount; ++i) EXPECT_EQ(model.normals[i], expected.model->normals[i]) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cubes, Winding,
    testing::Values(
        WindingCase{"outward_cube", {}, false, CubeNormals::none},
        WindingCase{"inward_cube", {CubeWinding::inward}, true, CubeNormals::none},
        WindingCase{"inward_cube_with_a_corner_per_side", {.winding = CubeWinding::inward, .cornerPerSide = true}, true,
                    CubeNormals::none},
        // Turned inside out by an exporter: the normals point in as well.
        WindingCase{"inward_cube_with_inward_normals", {CubeWinding::inward, CubeNormals::inward}, true,
                    CubeNormals::outward},
        // Only the winding is wrong: the normals already point out and stay.
        WindingCase{"inward_cube_with_outward_normals", {CubeWinding::inward, CubeNormals::outward}, true,
                    CubeNormals::outward},
        WindingCase{"outward_cube_with_outward_normals", {CubeWinding::outward, CubeNormals::outward}, false,
                    CubeNormals::outward},
        // Open: which side is outside is not for the reader to say.
        WindingCase{"open_box_wound_inward", {.winding = CubeWinding::inward, .normals = CubeNormals::inward, .withoutTop = true}, false,
                    CubeNormals::inward}),
    [](const testing::TestParamInfo<WindingCase>& info) { return std::string(info.param.name); });

TEST(Winding, TheProgramsReadingLeavesAnInwardModelAsWritten) {
  ReadModel strict = readText(cubeObj({CubeWinding::inward}));
  ASSERT_TRUE(strict.model);
  EXPECT_TRUE(strict.notes.empty());
  EXPECT_LT(measureSurface(*strict.model).signedVolume, 0.0);
}

// ---- furview's fur flag rule ------------------------------------------------

TEST(UserModel, EveryFaceGrowsFurOnlyWhenNoMaterialCarriesTheFlag) {
  ReadModel none = readText("mtllib lib.mtl\n", "newmtl a\nnewmtl b\n");
  ReadModel one = readText("mtllib lib.mtl\n", "newmtl a\nnewmtl b\nF\n");
  ReadModel without = readText(kTriangleVertices);
  ASSERT_TRUE(none.model && one.model && without.model);
  EXPECT_TRUE(noMaterialIsFurred(*none.model));
  EXPECT_FALSE(noMaterialIsFurred(*one.model));
  EXPECT_TRUE(noMaterialIsFurred(*without.model));
}

}  // namespace
