// The written models read back through the viewer's OBJ/MTL reader: counts,
// groups, materials and fur flags as built, faces in file order with their
// normals, and the dog's key-pushed vertices and first triangles on the
// tail and the left ear. The files the build put in the runtime tree are the
// ones the inspector is run on, so what ships is checked too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "model/objmodel.h"
#include "testsupport/program_run.h"
#include "testsupport/temp_folder.h"
#include "tools/assetgen/asset_set.h"
#include "tools/assetgen/models.h"

namespace {

// One written asset tree shared by every test of this file.
class ModelFiles : public ::testing::Environment {
 public:
  // Written once in SetUp before any test runs and deleted in TearDown. readModel dereferences it,
  // so every test depends on this environment, which kEnvironment registers during static
  // initialisation.
  static inline TempFolder* folder = nullptr;
  void SetUp() override {
    folder = new TempFolder("models");
    // The test treats an empty returned string as success.
    ASSERT_EQ(writeAssetSet(buildAssetSet(), folder->path.string()), "");
  }
  void TearDown() override { delete folder; }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ModelFiles);

// Reads objects/<name>.obj from the shared folder. A read failure or any reader note fails the
// test, but the model is still returned, so callers ASSERT on it.
std::unique_ptr<ObjModel> readModel(const std::string& name) {
  ObjReadResult r = glmReadOBJ((ModelFiles::folder->path / "objects" / (name + ".obj")).string());
  EXPECT_FALSE(r.failure.has_value()) << name;
  EXPECT_TRUE(r.notes.empty()) << name << " read with notes";
  return std::move(r.model);
}

// Exact-name linear search that returns nullptr when the group is absent; written groups are
// looked up with a leading space, and the fallback as "default".
const ObjGroup* findGroup(const ObjModel& model, const std::string& name) {
  for (const ObjGroup& g : model.groups) {
    if (g.name == name) return &g;
  }
  return nullptr;
}

// Collects the vertex indices of every triangle in the group as the read model stores them
// (1-based); the set drops corners shared between triangles.
std::set<int> verticesOf(const ObjModel& model, const ObjGroup& group) {
  std::set<int> vertices;
  for (uint32_t t : group.triangleIndices) {
    for (int v : model.triangles[t].vertexIndices) vertices.insert(v);
  }
  return vertices;
}

struct ModelCase {
  const char* name;
  std::function<Mesh()> build;
};

class WrittenModel : public ::testing::TestWithParam<ModelCase> {};

}  // namespace

TEST_P(WrittenModel, ReadsBackAsBuilt) {
  const ModelCase& c = GetParam();
  Mesh mesh = c.build();
  std::unique_ptr<ObjModel> model = readModel(c.name);
  ASSERT_TRUE(model);
  // Each count must match the built mesh exactly; groups and materials have one extra entry for
  // the reader's "default".
  EXPECT_EQ(model->vertexCount, mesh.positions.size());
  EXPECT_EQ(model->normalCount, mesh.normals.size());
  EXPECT_EQ(model->texCoordCount, mesh.texCoords.size());
  EXPECT_EQ(model->triangleCount, triangleCount(mesh));
  EXPECT_EQ(model->groupCount, mesh.groups.size() + 1);  // plus "default"
  EXPECT_EQ(model->materialCount, mesh.materials.size() + 1);
  EXPECT_EQ(model->materialLibrary, std::string(c.name) + ".mtl");
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    // Uses i + 1 because the read vertex array is 1-based, as OBJ indices are.
    const Vec3& p = model->vertices[i + 1];
    ASSERT_NEAR(p.x, mesh.positions[i].x, 1e-6f);
    ASSERT_NEAR(p.y, mesh.positions[i].y, 1e-6f);
    ASSERT_NEAR(p.z, mesh.positions[i].z, 1e-6f);
  }

  // Triangle numbers run through the file in group order, so the k-th triangle of the second group
  // is number (size of the first group) + k.
  uint32_t next = 0;  // triangles come in group order, as written
  for (const MeshGroup& g : mesh.groups) {
    SCOPED_TRACE(g.name);
    const ObjGroup* read = findGroup(*model, " " + g.name);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->triangleCount, g.triangles.size());
    const ObjMaterial& material = model->materials[read->material];
    EXPECT_EQ(material.name, mesh.materials[g.material].name);
    EXPECT_EQ(material.furred, mesh.materials[g.material].furred ? 1 : 0);
    EXPECT_FLOAT_EQ(material.diffuse[0], mesh.materials[g.material].diffuse[0]);
    for (size_t t = 0; t < g.triangles.size(); ++t, ++next) {
      ASSERT_EQ(read->triangleIndices[t], next);
      const ObjTriangle& tri = model->triangles[next];
      for (int k = 0; k < 3; ++k) {
        // Built indices are 0-based and file indices 1-based. The normal and texture indices must
        // equal the vertex index, because the mesh holds one normal and one texture coordinate per
        // vertex.
        ASSERT_EQ(tri.vertexIndices[k], g.triangles[t][k] + 1);
        ASSERT_EQ(tri.normalIndices[k], tri.vertexIndices[k]);
        ASSERT_EQ(tri.texCoordIndices[k], tri.vertexIndices[k]);
      }
    }
  }
  // The fallback group must exist but hold no triangles, so every triangle was placed in a named
  // group.
  const ObjGroup* fallback = findGroup(*model, "default");
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->triangleCount, 0u);
}

TEST_P(WrittenModel, FacetNormalsAgreeWithVertexNormalsAfterScaling) {
  std::unique_ptr<ObjModel> model = readModel(GetParam().name);
  ASSERT_TRUE(model);
  // Facet normals are computed after centring and scaling, so the winding check holds for the
  // transformed vertices.
  glmCentreAndScale(*model);
  glmTriangleNormals(*model);
  int against = 0;
  for (const ObjTriangle& t : model->triangles) {
    Vec3 smooth = model->normals[t.normalIndices[0]] + model->normals[t.normalIndices[1]] +
                  model->normals[t.normalIndices[2]];
    if (dot(model->facetNormals[t.facetNormalIndex], smooth) <= 0.0f) ++against;
  }
  EXPECT_EQ(against, 0);
  float reach = 0.0f;
  // The largest absolute coordinate over vertices 1 to vertexCount.
  for (uint32_t i = 1; i <= model->vertexCount; ++i) {
    const Vec3& p = model->vertices[i];
    reach = std::max({reach, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
  }
  EXPECT_NEAR(reach, 1.0f, 1e-3f);  // the files are centred, so scaling fills the unit cube
}

TEST_P(WrittenModel, InspectorCountsTheShippedFileAsBuilt) {
  const ModelCase& c = GetParam();
  const Mesh mesh = c.build();
  // Reads the copy staged in the runtime tree rather than the freshly written one, so the shipped
  // file itself is counted.
  const std::string file = std::string(FUR_RUNTIME_DIR) + "/objects/" + c.name + ".obj";
  const ProgramRun run = runToExit(FURINSPECT_PATH, {"model", file});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string expected = "vertices: " + std::to_string(mesh.positions.size()) +
                               "\nnormals: " + std::to_string(mesh.normals.size()) +
                               "\ntexcoords: " + std::to_string(mesh.texCoords.size()) +
                               "\ntriangles: " + std::to_string(triangleCount(mesh)) +
                               "\ngroups: " + std::to_string(mesh.groups.size() + 1) +
                               "\nmaterials: " + std::to_string(mesh.materials.size() + 1) + "\n";
  // Only the prefix is compared, so the inspector may print more after the six count lines.
  EXPECT_EQ(run.out.substr(0, expected.size()), expected);
}

// File base names differ from the builder names: the ground is written as my1 and the sphere as
// sp.
INSTANTIATE_TEST_SUITE_P(Models, WrittenModel,
                         ::testing::Values(ModelCase{"dog", buildDogMesh}, ModelCase{"my1", buildGroundMesh},
                                           ModelCase{"sp", buildSphereMesh}),
                         [](const ::testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

// The furred materials must be exactly coat and light; all the others, including the reader's
// default, must be bare.
TEST(DogModel, FurGrowsOnCoatAndLightPartsOnly) {
  std::unique_ptr<ObjModel> model = readModel("dog");
  ASSERT_TRUE(model);
  std::set<std::string> furred, bare;
  for (const ObjMaterial& m : model->materials) (m.furred ? furred : bare).insert(m.name);
  EXPECT_EQ(furred, (std::set<std::string>{"coat", "light"}));
  EXPECT_EQ(bare, (std::set<std::string>{"default", "nose", "eye"}));
  // The body's diffuse colour must be within 0.05 per channel of (0.55, 0.35, 0.20).
  const ObjMaterial& coat = model->materials[findGroup(*model, " body")->material];
  EXPECT_NEAR(coat.diffuse[0], 0.55f, 0.05f);
  EXPECT_NEAR(coat.diffuse[1], 0.35f, 0.05f);
  EXPECT_NEAR(coat.diffuse[2], 0.20f, 0.05f);
  for (const char* group : {" nose", " eyes"}) {
    EXPECT_EQ(model->materials[findGroup(*model, group)->material].furred, 0) << group;
  }
  // ASSERT comes before the material lookup because findGroup returns nullptr for a missing group.
  for (const char* group : {" tail", " ear_left", " ear_right", " head", " body", " belly", " legs", " muzzle", " neck"}) {
    ASSERT_NE(findGroup(*model, group), nullptr) << group;
    EXPECT_EQ(model->materials[findGroup(*model, group)->material].furred, 1) << group;
  }
}

TEST(DogModel, KeysReachTheTailAndTheLeftEar) {
  std::unique_ptr<ObjModel> model = readModel("dog");
  ASSERT_TRUE(model);
  // Vertex numbers here are the 1-based file indices, the same numbers the mesh test checks
  // against the tail and the left ear.
  std::set<int> tail = verticesOf(*model, *findGroup(*model, " tail"));
  std::set<int> ear = verticesOf(*model, *findGroup(*model, " ear_left"));
  for (int v : {10, 11, 12}) EXPECT_TRUE(tail.count(v)) << v;
  for (int v = 25; v <= 36; ++v) EXPECT_TRUE(tail.count(v)) << v;
  for (int v = 18; v <= 24; ++v) EXPECT_TRUE(ear.count(v)) << v;
  for (int v = 37; v <= 48; ++v) EXPECT_TRUE(ear.count(v)) << v;
  // With one vertex per triangle corner the keys address triangles 3 to 15.
  const std::vector<uint32_t>& tailTriangles = findGroup(*model, " tail")->triangleIndices;
  for (uint32_t t = 3; t <= 15; ++t) {
    EXPECT_NE(std::find(tailTriangles.begin(), tailTriangles.end(), t), tailTriangles.end()) << t;
  }
}
