// furview's refit on a real GL context, when a part cannot be built: a
// shader pair whose fragment source does not compile. The old fur keeps
// drawing (the same programs, the same picture), the failure names the file
// and line, and nothing reads what the refit threw away. Runs in the runtime
// folder, which holds the textures and shaders.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <optional>
#include <string>

#include "common/random.h"
#include "common/runtime_path.h"
#include "furmesh/tests/mesh_fixtures.h"
#include "furview/scene/furrefit.h"
#include "furview/shellgrowthjob.h"
#include "render/furobject.h"
#include "render/tests/square_scene.h"
#include "testsupport/gl_context.h"
#include "testsupport/png_image.h"
#include "testsupport/temp_folder.h"

namespace {

constexpr int kSize = kTestWindowWidth;
constexpr float kDepth = 2.0f;
constexpr float kHalfWidth = 0.4f;

// The grass fragment program with an undeclared name on line 4.
constexpr const char* kBrokenGrass =
    "#version 410 compatibility\n"
    "uniform float shadow;\n"
    "void main() {\n"
    "  gl_FragColor = vec4(grassUndeclaredTerm * shadow);\n"
    "}\n";

std::string uniformText(const ShadeProgram* program, const char* name) {
  const GLuint object = shadeProgramObject(program);
  float value = -1.0f;
  glGetUniformfv(object, glGetUniformLocation(object, name), &value);
  return std::to_string(value);
}

struct RefitFixture : ::testing::Test {
  FurMesh mesh;
  FurObject object;
  TempFolder folder{"refit"};
  FurPreset furPair;
  FurPreset grassPair;
  std::string brokenRoot;
  std::string brokenPath;

  void build() {
    furtest::makeMesh(mesh,
                      {{-kHalfWidth, -kHalfWidth, -kDepth},
                       {kHalfWidth, -kHalfWidth, -kDepth},
                       {kHalfWidth, kHalfWidth, -kDepth},
                       {-kHalfWidth, kHalfWidth, -kDepth}},
                      {{0, 1, 2}, {0, 2, 3}});
    for (FurVertex& vertex : mesh.vertices) {
      vertex.prevPosition = vertex.position;
      vertex.normal = Vec3{0, 0, 1};
      vertex.hairDir = Vec3{0, 0, 1};
    }
    for (FurFace& face : mesh.faces) face.furred = true;
    RandomSource random;
    computeFaceTexCoords(mesh, random);
    object.furMesh = &mesh;
    object.dynamic = true;
    sharedRandom() = RandomSource{};
    furPair = furtest::smallFurDeliverable("refit-test", 0.02f, 16, 4, true).preset;
    ASSERT_FALSE(assembleFurObject(object, furPair).has_value()) << "runtime textures missing?";
    ASSERT_TRUE(object.programs.ready()) << programsProblem(object);

    // A runtime folder of its own whose grass pair does not compile.
    std::filesystem::create_directories(folder.path / "shader");
    folder.write("shader/notLinearVertex.cg", bytesOf(readBytes("shader/notLinearVertex.cg")));
    folder.write("shader/grassFragment.cg", kBrokenGrass);
    brokenRoot = folder.path.string();
    brokenPath = pathBelowRoot(brokenRoot, shaderPathsOf(ShaderPair::grass).fragment);
    grassPair = furPair;
    grassPair.surface.shaders = ShaderPair::grass;
  }

  static std::string bytesOf(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

  // Every preset of these tests lays the shells as furPair does.
  RgbaPicture render() {
    beginPerspectiveScene(kSize);
    drawFur(object, furPair.surface);
    return pictureFromGlRows(readBackBuffer(kSize, kSize), kSize, kSize);
  }

  // What the drawn fur is made of, to compare before and after a refit.
  struct Drawn {
    const ShadeProgram* vertex;
    const ShadeProgram* fragment;
    GLuint vertexObject, fragmentObject;
    const ShellSet* set;
    uint32_t firstShell, skin, fin;
    size_t fins;
    bool operator==(const Drawn&) const = default;
  };
  Drawn drawn() const {
    const ShellSet& set = *object.shellSet;
    return Drawn{object.programs.vertexProgram,
                 object.programs.fragmentProgram,
                 shadeProgramObject(object.programs.vertexProgram),
                 shadeProgramObject(object.programs.fragmentProgram),
                 &set,
                 set.shellTextures[0].get(),
                 set.textureTable[0].get(),
                 set.finTexture.get(),
                 mesh.finEdges.size()};
  }
};

TEST_F(RefitFixture, ABrokenShaderPairKeepsTheOldProgramsDrawing) {
  FUR_REQUIRE_GL();
  ASSERT_NO_FATAL_FAILURE(build());
  const RgbaPicture before = render();
  const Drawn was = drawn();

  SettingsChange change;
  change.recompileShaders = true;
  const std::optional<RefitFailure> failure = refitFurObject(object, grassPair, brokenRoot, change, std::nullopt);

  ASSERT_TRUE(failure.has_value()) << "the broken pair is refused";
  EXPECT_EQ(failure->part, RefitPart::programs);
  const std::string text = refitFailureText(*failure);
  EXPECT_NE(text.find(brokenPath + ":4: "), std::string::npos) << "file and line: " << text;
  EXPECT_NE(text.find("grassUndeclaredTerm"), std::string::npos) << text;
  EXPECT_TRUE(was == drawn()) << "programs, textures and fins unchanged";
  EXPECT_TRUE(glIsProgram(was.vertexObject));
  EXPECT_TRUE(glIsProgram(was.fragmentObject));
  EXPECT_EQ(object.fragmentProgramPath, "./shader/furFragment.cg") << "the object still names the pair it draws";

  // The parameters still belong to a live context: the spacing reaches the
  // old vertex program.
  applyShellSpacing(object, 0.02f);
  EXPECT_EQ(uniformText(object.programs.vertexProgram, "offset"), std::to_string(0.02f));
  const RgbaPicture after = render();
  EXPECT_EQ(before.pixels, after.pixels) << "the old fur draws as before";
}

TEST_F(RefitFixture, AWorkingPairReplacesTheOldProgramsWhole) {
  FUR_REQUIRE_GL();
  ASSERT_NO_FATAL_FAILURE(build());
  const RgbaPicture before = render();
  const Drawn was = drawn();
  SettingsChange change;
  change.recompileShaders = true;
  const std::optional<RefitFailure> failure = refitFurObject(object, grassPair, ".", change, std::nullopt);
  ASSERT_FALSE(failure.has_value()) << refitFailureText(*failure);
  ASSERT_TRUE(object.programs.ready());
  EXPECT_NE(shadeProgramObject(object.programs.fragmentProgram), 0u);
  EXPECT_FALSE(glIsProgram(was.vertexObject)) << "the old pair went with its context";
  EXPECT_FALSE(glIsProgram(was.fragmentObject));
  EXPECT_EQ(uniformText(object.programs.vertexProgram, "offset"), std::to_string(0.02f));
  EXPECT_NE(before.pixels, render().pixels) << "the grass pair shades the fur otherwise";
}

// A skin file that cannot be read refuses the whole change: the shaders
// asked for in the same change are not swapped in either.
TEST_F(RefitFixture, AnUnreadableSkinRefusesTheWholeChange) {
  FUR_REQUIRE_GL();
  ASSERT_NO_FATAL_FAILURE(build());
  const RgbaPicture before = render();
  const Drawn was = drawn();
  const std::string missing = (folder.path / "missing.tga").string();
  FurPreset next = furPair;
  next.surface.shaders = ShaderPair::grass;
  next.surface.useSkinTexture = true;
  next.surface.skinTexturePath = missing;

  SettingsChange change;
  change.reloadSkin = true;
  change.recompileShaders = true;
  change.rebuildFins = true;
  const std::optional<RefitFailure> failure = refitFurObject(object, next, ".", change, std::nullopt);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->part, RefitPart::skin);
  EXPECT_NE(refitFailureText(*failure).find(missing), std::string::npos) << refitFailureText(*failure);
  EXPECT_TRUE(was == drawn());
  EXPECT_EQ(object.shellSet->skinSlot, -1);
  EXPECT_EQ(object.shellSet->textureTable[0].get(), 0u) << "the set still draws no skin";
  EXPECT_EQ(before.pixels, render().pixels);
}

// A regrown set with a broken pair: the old set, its shell textures and its
// programs stay; a later refit with a working pair takes the volume in.
TEST_F(RefitFixture, AGrownSetWaitsForAllPartsToBeMade) {
  FUR_REQUIRE_GL();
  ASSERT_NO_FATAL_FAILURE(build());
  const Drawn was = drawn();
  FurPreset denser = furPair;
  denser.growth.strandDensity = 2;
  auto grow = [&] {
    ShellGrowthJob job(denser.growth, RandomSource{});
    job.waitUntilSettled();
    return job.takeResult();
  };
  std::optional<GrownShells> grown = grow();
  ASSERT_TRUE(grown.has_value());

  SettingsChange change;
  change.recompileShaders = true;
  change.rebuildFins = true;
  FurPreset broken = denser;
  broken.surface.shaders = ShaderPair::grass;
  ASSERT_TRUE(refitFurObject(object, broken, brokenRoot, change, std::move(grown)).has_value());
  EXPECT_TRUE(was == drawn());
  EXPECT_TRUE(glIsTexture(was.firstShell));
  EXPECT_EQ(object.shellSet->growth.strandDensity, furPair.growth.strandDensity);

  const uint32_t ground = object.shellSet->textureTable[2].get();
  grown = grow();
  ASSERT_FALSE(refitFurObject(object, denser, ".", change, std::move(grown)).has_value());
  EXPECT_NE(object.shellSet.get(), was.set);
  EXPECT_EQ(object.shellSet->growth.strandDensity, 2);
  EXPECT_EQ(object.shellSet->textureTable[2].get(), ground) << "the named textures moved over";
  EXPECT_TRUE(glIsTexture(ground));
  EXPECT_FALSE(glIsTexture(was.firstShell)) << "the old set's shells went with it";
  EXPECT_FALSE(glIsTexture(was.fin));
  EXPECT_NE(object.shellSet->finTexture.get(), 0u);
  EXPECT_EQ(mesh.finEdges.size(), was.fins);
}

}  // namespace
