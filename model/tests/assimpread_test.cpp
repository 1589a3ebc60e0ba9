// Models in other formats: generated glTF, PLY and STL files read with
// their triangles, materials and clips; files the library refuses, scenes
// without triangles and positions that are not finite refused with the
// file's name; and the library's own malformed samples read without a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "animation/animation.h"
#include "animation/skinnedtube.h"
#include "image/pngfile.h"
#include "model/assimpread.h"
#include "model/usermodel.h"
#include "testsupport/temp_folder.h"

namespace {

std::string failureText(const ObjReadResult& read) {
  std::string text;
  if (read.failure) {
    for (const Message& m : read.failure->messages) text += m.text;
  }
  return text;
}

const char kTwoTrianglePly[] =
    "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\nproperty float z\n"
    "element face 2\nproperty list uchar int vertex_indices\nend_header\n"
    "0 0 0\n1 0 0\n1 1 0\n0 1 0\n3 0 1 2\n3 0 2 3\n";

const char kQuadAsOnePolygonPly[] =
    "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\nproperty float z\n"
    "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
    "0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 0 1 2 3\n";

const char kOneTriangleStl[] =
    "solid one\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n"
    "endsolid one\n";

// A unit cube as STL writes it: twelve facets of three corners each, every
// corner repeated by the triangles that meet there, one normal per facet.
struct Facet {
  Vec3 normal;
  Vec3 corners[3];
};

std::vector<Facet> cubeFacets() {
  std::vector<Facet> facets;
  // Each side: its normal axis and sign; its square split in two triangles
  // wound counter-clockwise seen from outside.
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      const auto corner = [&](float a, float b) {
        float p[3];
        p[axis] = sign * 0.5f;
        p[u] = a;
        p[v] = sign > 0.0f ? b : -b;
        return Vec3{p[0], p[1], p[2]};
      };
      float n[3] = {0.0f, 0.0f, 0.0f};
      n[axis] = sign;
      const Vec3 normal{n[0], n[1], n[2]};
      facets.push_back({normal, {corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(0.5f, 0.5f)}});
      facets.push_back({normal, {corner(-0.5f, -0.5f), corner(0.5f, 0.5f), corner(-0.5f, 0.5f)}});
    }
  }
  return facets;
}

std::string asciiStl(const std::vector<Facet>& facets) {
  std::string text = "solid cube\n";
  const auto triple = [](const Vec3& p) {
    return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + "\n";
  };
  for (const Facet& facet : facets) {
    text += "facet normal " + triple(facet.normal) + "outer loop\n";
    for (const Vec3& corner : facet.corners) text += "vertex " + triple(corner);
    text += "endloop\nendfacet\n";
  }
  return text + "endsolid cube\n";
}

std::string binaryStl(const std::vector<Facet>& facets) {
  std::string bytes(80, ' ');
  const auto put = [&bytes](const void* data, size_t size) { bytes.append(static_cast<const char*>(data), size); };
  const uint32_t count = static_cast<uint32_t>(facets.size());
  put(&count, 4);
  for (const Facet& facet : facets) {
    const auto putVec = [&](const Vec3& p) {
      const float xyz[3] = {p.x, p.y, p.z};
      put(xyz, sizeof xyz);
    };
    putVec(facet.normal);
    for (const Vec3& corner : facet.corners) putVec(corner);
    const uint16_t attributes = 0;
    put(&attributes, 2);
  }
  return bytes;
}

// Two triangles that repeat the two corners of their shared edge, each
// corner with a normal of its own (leaning apart along the edge): normals
// the file chose, which keep the repeated corners apart.
const char kSeamWithOwnNormalsPly[] =
    "ply\nformat ascii 1.0\nelement vertex 6\nproperty float x\nproperty float y\nproperty float z\n"
    "property float nx\nproperty float ny\nproperty float nz\n"
    "element face 2\nproperty list uchar int vertex_indices\nend_header\n"
    "0 0 0 -0.6 0 0.8\n1 0 0 0.6 0 0.8\n0 1 0 -0.6 0 0.8\n"
    "1 0 0 0 0.6 0.8\n1 1 0 0 0.6 0.8\n0 1 0 0 -0.6 0.8\n"
    "3 0 1 2\n3 3 4 5\n";

struct GoodCase {
  const char* name;
  const char* file;
  std::string text;
  uint32_t triangles;
  uint32_t vertices;
  size_t clips;  // 0: a still model (no rig kept)
};

std::vector<GoodCase> goodCases() {
  SkinnedTubeShape tube;
  tube.rings = 3;
  tube.segments = 4;
  return {
      {"gltf_skinned_tube", "tube.gltf", skinnedTubeGltf(tube), 16, 12, 1},
      {"ply_two_triangles", "square.ply", kTwoTrianglePly, 2, 4, 0},
      {"ply_polygon_triangulated", "quad.ply", kQuadAsOnePolygonPly, 2, 4, 0},
      {"stl_one_triangle", "one.stl", kOneTriangleStl, 1, 3, 0},
      // A file that repeats its corners reads as its distinct corners: the
      // cube's 36 are its 8.
      {"stl_ascii_cube_joined", "cube.stl", asciiStl(cubeFacets()), 12, 8, 0},
      {"stl_binary_cube_joined", "cube.stl", binaryStl(cubeFacets()), 12, 8, 0},
      {"ply_repeated_corners_with_own_normals_kept", "seam.ply", kSeamWithOwnNormalsPly, 2, 6, 0},
  };
}

class AssimpGoodFile : public testing::TestWithParam<GoodCase> {};

TEST_P(AssimpGoodFile, ReadsTrianglesNormalsAndMaterials) {
  const GoodCase& c = GetParam();
  TempFolder folder("assimp");
  const ObjReadResult read = readAssimpModel(folder.write(c.file, c.text));
  ASSERT_FALSE(read.failure) << failureText(read);
  const ObjModel& model = *read.model;
  EXPECT_EQ(model.triangleCount, c.triangles);
  EXPECT_EQ(model.vertexCount, c.vertices);
  EXPECT_EQ(model.normalCount, c.vertices);
  ASSERT_GE(model.materialCount, 1u);
  size_t grouped = 0;
  for (const ObjGroup& group : model.groups) {
    grouped += group.triangleIndices.size();
    EXPECT_LT(group.material, model.materialCount);
  }
  EXPECT_EQ(grouped, c.triangles);
  // Every corner has a unit normal, made by the reader where the file has none.
  for (const ObjTriangle& triangle : model.triangles) {
    for (int k = 0; k < 3; ++k) {
      ASSERT_GE(triangle.normalIndices[k], 1);
      EXPECT_NEAR(length(model.normals[triangle.normalIndices[k]]), 1.0f, 1e-4f);
    }
  }
  EXPECT_EQ(model.animation != nullptr ? model.animation->clips.size() : 0u, c.clips);
}

INSTANTIATE_TEST_SUITE_P(Formats, AssimpGoodFile, testing::ValuesIn(goodCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The facets' normals are not kept on the joined corners: each corner's is
// made from the faces around it, pointing out of the cube.
TEST(AssimpRead, JoinedCornersOfFacetsGetNormalsFromTheirFaces) {
  TempFolder folder("assimp");
  const ObjReadResult read = readAssimpModel(folder.write("cube.stl", binaryStl(cubeFacets())));
  ASSERT_FALSE(read.failure) << failureText(read);
  const ObjModel& model = *read.model;
  ASSERT_EQ(model.vertexCount, 8u);
  for (uint32_t v = 1; v <= model.vertexCount; ++v) {
    const Vec3 outward = model.vertices[v] * (1.0f / length(model.vertices[v]));
    EXPECT_GT(dot(model.normals[v], outward), 0.9f) << "vertex " << v;
  }
}

TEST(AssimpRead, TubeKeepsItsBaseColourBonesAndClip) {
  SkinnedTubeShape tube;
  TempFolder folder("assimp");
  const ObjReadResult read = readAssimpModel(folder.write("tube.gltf", skinnedTubeGltf(tube)));
  ASSERT_FALSE(read.failure) << failureText(read);
  const ObjModel& model = *read.model;
  // The file's material, and the library's default one beside it.
  const ObjMaterial* coat = nullptr;
  for (const ObjMaterial& material : model.materials) coat = material.name == "coat" ? &material : coat;
  ASSERT_NE(coat, nullptr);
  EXPECT_NEAR(coat->diffuse[0], tube.colour[0], 1e-6f);
  EXPECT_NEAR(coat->diffuse[1], tube.colour[1], 1e-6f);
  ASSERT_FALSE(model.groups.empty());
  EXPECT_EQ(&model.materials[model.groups.front().material], coat);
  ASSERT_NE(model.animation, nullptr);
  const AnimatedRig& rig = *model.animation;
  EXPECT_EQ(rig.bones.size(), 2u);
  ASSERT_EQ(rig.clips.size(), 1u);
  EXPECT_EQ(rig.clips[0].name, "bend");
  EXPECT_NEAR(rig.clips[0].durationSeconds, tube.clipSeconds, 1e-6);
  // At rest the skinned positions are the file's own, whatever order the
  // reader put them in.
  const std::vector<Vec3> written = skinnedTubePositions(tube);
  for (uint32_t i = 1; i <= model.vertexCount; ++i) {
    const Vec3 p = model.vertices[i];
    bool found = false;
    for (const Vec3& w : written) found = found || length(p - w) < 1e-5f;
    EXPECT_TRUE(found) << "vertex " << i << " at " << p.x << " " << p.y << " " << p.z;
  }
  // At the clip's end the top ring has turned about the middle.
  PoseScratch scratch;
  std::vector<Vec3> posed;
  poseVertices(rig, &rig.clips[0], tube.clipSeconds, scratch, posed);
  float lowestTopX = 1e9f;
  for (size_t v = 0; v < posed.size(); ++v) {
    if (model.vertices[v + 1].y > tube.length - 1e-4f) lowestTopX = std::min(lowestTopX, -posed[v].x);
  }
  // The top's centre moves to x = -sin(bend) * length / 2; every top vertex
  // lies at least that far minus the radius.
  EXPECT_GT(lowestTopX, std::sin(tube.bendRadians) * tube.length / 2 - tube.radius - 1e-3f);
}

// A picture red below and blue above on a white tube: each triangle takes
// the colour of its half; a picture that is not there leaves the
// material's colour and a warning naming it.
TEST(AssimpRead, TrianglesTakeTheirTexturesColour) {
  SkinnedTubeShape tube;
  tube.rings = 5;
  tube.segments = 6;
  std::fill(tube.colour, tube.colour + 4, 1.0f);
  tube.textureUri = "halves.png";
  TempFolder folder("assimp");
  RgbaPicture halves;
  halves.width = 1;
  halves.height = 2;
  halves.pixels = {0, 0, 255, 255, 255, 0, 0, 255};  // top row blue, bottom row red
  ASSERT_TRUE(writePng((folder.path / "halves.png").string(), halves));
  const ObjReadResult read = readAssimpModel(folder.write("tube.gltf", skinnedTubeGltf(tube)));
  ASSERT_FALSE(read.failure) << failureText(read);
  const ObjModel& model = *read.model;
  ASSERT_EQ(model.triangleColours.size(), model.triangles.size());
  int red = 0, blue = 0;
  for (size_t t = 0; t < model.triangles.size(); ++t) {
    float y = 0.0f;
    for (int k = 0; k < 3; ++k) y += model.vertices[model.triangles[t].vertexIndices[k]].y / 3.0f;
    const std::array<float, 4>& colour = model.triangleColours[t];
    const bool lower = y < tube.length / 2;
    EXPECT_EQ(colour[0], lower ? 1.0f : 0.0f) << "triangle " << t << " at height " << y;
    EXPECT_EQ(colour[2], lower ? 0.0f : 1.0f) << "triangle " << t << " at height " << y;
    (lower ? red : blue) += 1;
  }
  EXPECT_EQ(red, 24);
  EXPECT_EQ(blue, 24);

  std::filesystem::remove(folder.path / "halves.png");
  const ObjReadResult missing = readAssimpModel(folder.path.string() + "/tube.gltf");
  ASSERT_TRUE(missing.model);
  EXPECT_TRUE(missing.model->triangleColours.empty());
  ASSERT_EQ(missing.notes.size(), 1u);
  EXPECT_EQ(missing.notes[0].text,
            "warning: " + folder.path.string() + "/tube.gltf: texture halves.png: cannot open file (No such file or directory)\n");
}

// A triangle with one morph target that lifts it by 2 along z, its weight
// given by the mesh (or not): without a clip the triangle stands where that
// weight puts it.
std::string morphTriangleGltf(const std::string& weights) {
  return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"mesh\":0}],"
         "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"targets\":[{\"POSITION\":1}]}]" +
         weights +
         "}],"
         "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\","
         "\"min\":[0,0,0],\"max\":[1,1,0]},"
         "{\"bufferView\":1,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\",\"min\":[0,0,2],\"max\":[0,0,2]}],"
         "\"bufferViews\":[{\"buffer\":0,\"byteOffset\":0,\"byteLength\":36},"
         "{\"buffer\":0,\"byteOffset\":36,\"byteLength\":36}],"
         "\"buffers\":[{\"byteLength\":72,\"uri\":\"data:application/octet-stream;base64,"
         "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAAAAAAAAABAAAAAAAAAAAAAAABAAAAAAAAAAAAAAABA\"}]}\n";
}

struct MorphDefaultCase {
  const char* name;
  const char* weights;  // the mesh's "weights" member, or ""
  float lift;           // where the triangle stands along z
};

const MorphDefaultCase kMorphDefaults[] = {
    {"weight_from_the_file", ",\"weights\":[0.25]", 0.5f},
    {"full_weight", ",\"weights\":[1]", 2.0f},
    {"no_weight_given", "", 0.0f},
};

class MorphDefault : public testing::TestWithParam<MorphDefaultCase> {};

TEST_P(MorphDefault, TargetsStandAtTheFilesWeightWithoutAClip) {
  TempFolder folder("assimp");
  const ObjReadResult read = readAssimpModel(folder.write("morph.gltf", morphTriangleGltf(GetParam().weights)));
  ASSERT_FALSE(read.failure) << failureText(read);
  const ObjModel& model = *read.model;
  ASSERT_EQ(model.vertexCount, 3u);
  for (uint32_t i = 1; i <= model.vertexCount; ++i) EXPECT_NEAR(model.vertices[i].z, GetParam().lift, 1e-5f) << i;
}

INSTANTIATE_TEST_SUITE_P(Weights, MorphDefault, testing::ValuesIn(kMorphDefaults),
                         [](const auto& info) { return std::string(info.param.name); });

// The sample glTF whose clip only moves morph weights: its targets and
// keys are read, and the pose changes the surface over the clip.
TEST(AssimpRead, MorphTargetsOfTheSampleCubeMoveItsSurface) {
  const std::string path =
      "/usr/share/assimp/models/glTF2/glTF-Sample-Models/AnimatedMorphCube-glTF/AnimatedMorphCube.gltf";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not installed (scripts/install-deps.sh)";
  const ObjReadResult read = readAssimpModel(path);
  ASSERT_FALSE(read.failure) << failureText(read);
  ASSERT_NE(read.model->animation, nullptr);
  const AnimatedRig& rig = *read.model->animation;
  ASSERT_EQ(rig.clips.size(), 1u);
  ASSERT_FALSE(rig.clips[0].morphs.empty());
  size_t targets = 0;
  for (const RigPart& part : rig.parts) targets += part.morphTargets.size();
  EXPECT_EQ(targets, 2u);
  PoseScratch scratch;
  std::vector<Vec3> start, middle;
  poseVertices(rig, &rig.clips[0], 0.0, scratch, start);
  poseVertices(rig, &rig.clips[0], rig.clips[0].durationSeconds * 0.5, scratch, middle);
  float moved = 0.0f;
  for (size_t i = 0; i < start.size(); ++i) moved = std::max(moved, length(middle[i] - start[i]));
  EXPECT_GT(moved, 1e-3f) << "the morph weights do not move the surface";
}

struct BadCase {
  const char* name;
  const char* file;
  std::string text;
  std::string expected;  // after "furview: PATH: "
};

std::vector<BadCase> badCases() {
  return {
      {"empty_gltf", "empty.gltf", "", "No suitable reader found"},
      {"gltf_not_json", "broken.gltf", "{\"asset\":", ""},
      {"stl_infinite_position", "inf.stl",
       "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1e39 0 0\nvertex 0 1 0\nendloop\nendfacet\n"
       "endsolid s\n",
       "vertex 2: position (inf 0 0) is not finite\n"},
      {"ply_lines_only", "lines.ply",
       "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
       "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n2 0 1\n",
       "no triangles to grow fur on\n"},
      {"stl_without_facets", "none.stl", "solid x\nendsolid x\n", "Validation failed"},
  };
}

class AssimpBadFile : public testing::TestWithParam<BadCase> {};

TEST_P(AssimpBadFile, IsRefusedNamingTheFile) {
  const BadCase& c = GetParam();
  TempFolder folder("assimp");
  const std::string path = folder.write(c.file, c.text);
  const ObjReadResult read = readUserModelFile(path);
  ASSERT_TRUE(read.failure);
  EXPECT_FALSE(read.model);
  EXPECT_EQ(read.failure->exitStatus, 1);
  ASSERT_EQ(read.failure->messages.size(), 1u);
  EXPECT_EQ(read.failure->messages[0].stream, Stream::err);
  const std::string text = read.failure->messages[0].text;
  const std::string lead = "furview: " + path + ": ";
  ASSERT_EQ(text.rfind(lead, 0), 0u) << text;
  // The library's own wording where it refuses; ours, whole, where we do.
  if (c.expected.empty() || c.expected.back() != '\n') {
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    EXPECT_GT(text.size(), lead.size() + 1) << text;
  } else {
    EXPECT_EQ(text, lead + c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, AssimpBadFile, testing::ValuesIn(badCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AssimpRead, MissingFileIsNamed) {
  const ObjReadResult read = readUserModelFile("/nonexistent/fur/model.glb");
  ASSERT_TRUE(read.failure);
  EXPECT_EQ(read.failure->exitStatus, 1);
  EXPECT_EQ(failureText(read).rfind("furview: /nonexistent/fur/model.glb: ", 0), 0u) << failureText(read);
}

TEST(AssimpRead, OnlyObjKeepsItsOwnReader) {
  EXPECT_FALSE(readsThroughAssimp("a/dog.obj"));
  EXPECT_FALSE(readsThroughAssimp("DOG.OBJ"));
  EXPECT_TRUE(readsThroughAssimp("dog.glb"));
  EXPECT_TRUE(readsThroughAssimp("dog.obj.fbx"));
  EXPECT_TRUE(readsThroughAssimp("models.obj/dog"));
}

// The library's sample files that are broken on purpose: each is either
// read or refused with a message naming it, never a crash (the sanitizer
// build runs this too).
const char* const kMalformedSamples[] = {
    "glTF2/wrongTypes/badArray.gltf",
    "glTF2/wrongTypes/badExtension.gltf",
    "glTF2/wrongTypes/badNumber.gltf",
    "glTF2/wrongTypes/badObject.gltf",
    "glTF2/wrongTypes/badString.gltf",
    "glTF2/wrongTypes/badUint.gltf",
    "glTF2/IndexOutOfRange/IndexOutOfRange.gltf",
    "glTF2/IndexOutOfRange/AllIndicesOutOfRange.gltf",
    "glTF2/IncorrectVertexArrays/Cube.gltf",
    "glTF2/MissingBin/BoxTextured.gltf",
    "glTF2/RecursiveNodes/RecursiveNodes.gltf",
    "glTF2/SchemaFailures/sceneWrongType.gltf",
    "glTF2/TestNoRootNode/NoScene.gltf",
    "glTF2/TestNoRootNode/SceneWithoutNodes.gltf",
    "glTF2/BoxBadNormals-glTF-Binary/BoxBadNormals.glb",
    "glTF2/BoxWithInfinites-glTF-Binary/BoxWithInfinites.glb",
    "glTF2/issue_3269/texcoord_crash.gltf",
    // invalid/OutOfMemory.off is left out: the library spends a minute and
    // a half allocating for it before it gives up, too long for a test.
    "invalid/empty.3ds",
    "invalid/empty.ase",
    "invalid/empty.lwo",
    "invalid/empty.md5mesh",
    "invalid/empty.off",
    "invalid/empty.ply",
    "invalid/empty.raw",
    "invalid/empty.smd",
    "invalid/empty.x",
    "invalid/emptyIrrMesh.xml",
};

class MalformedSample : public testing::TestWithParam<const char*> {};

TEST_P(MalformedSample, IsReadOrRefusedWithoutACrash) {
  const std::filesystem::path path = std::filesystem::path("/usr/share/assimp/models") / GetParam();
  if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not installed (scripts/install-deps.sh)";
  const ObjReadResult read = readUserModelFile(path.string());
  if (read.failure) {
    EXPECT_EQ(read.failure->exitStatus, 1);
    EXPECT_EQ(failureText(read).rfind("furview: " + path.string() + ": ", 0), 0u) << failureText(read);
    EXPECT_FALSE(read.model);
    return;
  }
  ASSERT_TRUE(read.model);
  const ObjModel& model = *read.model;
  EXPECT_GT(model.triangleCount, 0u);
  for (const ObjTriangle& triangle : model.triangles) {
    for (int k = 0; k < 3; ++k) {
      ASSERT_GE(triangle.vertexIndices[k], 1);
      ASSERT_LE(static_cast<uint32_t>(triangle.vertexIndices[k]), model.vertexCount);
    }
  }
  for (uint32_t i = 1; i <= model.vertexCount; ++i) EXPECT_TRUE(isFinite(model.vertices[i])) << "vertex " << i;
}

INSTANTIATE_TEST_SUITE_P(Samples, MalformedSample, testing::ValuesIn(kMalformedSamples),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
