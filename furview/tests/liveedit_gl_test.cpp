// Live edits on a real scene: a value the frame reads (a slider dragged for
// 100 frames) makes no texture, program or shell face-list build, while a
// change of the strands swaps in a new shell set and builds its lists; the
// panel's Load says whether the file was taken; framing the model again
// puts a turned, moved and zoomed model back as it was read.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "furview/modelload.h"
#include "furview/panel/panelsession.h"
#include "furview/tests/runtime_scene_test.h"
#include "settings/settings.h"
#include "testsupport/gl_context.h"
#include "testsupport/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// What a fur object holds on the GPU side, and its face lists.
struct GpuParts {
  // set is compared by address, so a new ShellSet shows up even if its contents match. The
  // uint32_t fields are GL object names read from the object's handles.
  const ShellSet* set = nullptr;
  std::array<uint32_t, 20> table{};
  std::vector<uint32_t> shellTextures;
  uint32_t finTexture = 0;
  const ShadeContext* context = nullptr;
  const ShadeProgram* vertexProgram = nullptr;
  const ShadeProgram* fragmentProgram = nullptr;
  uint32_t listBuffer = 0;
  bool listsUploaded = false;
  bool listBuildPending = false;

  // Member-wise equality means one new texture name, program, buffer or pending list build makes
  // two snapshots differ.
  bool operator==(const GpuParts&) const = default;
};

// Reads through object.shellSet, which must be set, and takes one shell texture per layer up to
// growth.shellCount.
GpuParts gpuParts(const FurObject& object) {
  GpuParts parts;
  const ShellSet& set = *object.shellSet;
  parts.set = &set;
  for (size_t slot = 0; slot < parts.table.size(); ++slot) parts.table[slot] = set.textureTable[slot].get();
  for (int layer = 0; layer < set.growth.shellCount; ++layer) parts.shellTextures.push_back(set.shellTextures[layer].get());
  parts.finTexture = set.finTexture.get();
  parts.context = object.programs.context.get();
  parts.vertexProgram = object.programs.vertexProgram;
  parts.fragmentProgram = object.programs.fragmentProgram;
  parts.listBuffer = object.shellIndex.elements.get();
  parts.listsUploaded = object.shellIndex.uploaded;
  // A valid future means a face-list build is still outstanding.
  parts.listBuildPending = object.shellIndex.pending.valid();
  return parts;
}

// furdog's fur on the dog, started as furview starts, drawn once with its
// face lists in place.
class LiveEdit : public RuntimeSceneTest {
 protected:
  // The base SetUp may skip the test, for example without GL, so nothing here runs then. The first
  // frame, finishing the face index and a second frame leave the lists uploaded, which the drag
  // test asserts before it starts.
  void SetUp() override {
    RuntimeSceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ObjReadResult read = readUserModel("objects/dog.obj");
    ASSERT_FALSE(read.failure.has_value());
    SceneStart start = startFurScene(*settingsForPreset("furdog"), std::move(read.model), FUR_RUNTIME_DIR,
                                             nullptr);
    ASSERT_FALSE(start.failure.has_value());
    scene = std::move(start.scene);
    beginPerspectiveScene(kTestWindowWidth);
    drawFrame();
    finishShellFaceIndex(object().shellIndex, true);
    drawFrame();
  }

  FurObject& object() { return *scene->viewer->scene.object; }

  // The hair step is the fixture's stepHair. glFinish waits for the GPU, so the returned
  // milliseconds include its work.
  double drawFrame() {
    FramePath path;
    path.stepHair = [this](Viewer&) { stepHair(); };
    const auto start = std::chrono::steady_clock::now();
    runFrame(*scene->viewer, path);
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

  // Sorts a copy and takes the upper middle entry: index 10 of the 20 idle frames, 50 of the 100
  // dragged ones.
  static double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  }
};

// 20 idle frames are timed first as a baseline. Then 100 frames each apply new settings before
// drawing.
TEST_F(LiveEdit, DraggingAFrameValueMakesNoGpuPartAndNoListBuild) {
  const GpuParts before = gpuParts(object());
  ASSERT_TRUE(before.listsUploaded) << "the lists are in place before the drag";
  std::vector<double> idle;
  for (int frame = 0; frame < 20; ++frame) idle.push_back(drawFrame());

  std::vector<double> dragged;
  FurPreset next = scene->viewer->preset;
  for (int frame = 0; frame < 100; ++frame) {
    // Gravity strength and spacing move every frame, as under a dragged slider.
    next.dynamics.gravityOn = true;
    // Strength falls by 0.05 a frame, reaching kGravityStrength - 4.95 at frame 99. Spacing rises
    // from 0.001 to 0.00199.
    next.dynamics.gravityStrength = kGravityStrength - 0.05f * static_cast<float>(frame);
    next.surface.shellSpacing = 0.001f + 0.00001f * static_cast<float>(frame);
    applySettings(*scene, next);
    dragged.push_back(drawFrame());
  }
  // After all 100 applies and frames, every GPU name, program and list flag must match the
  // snapshot taken before.
  EXPECT_EQ(gpuParts(object()), before) << "no texture, program or face-list build was made";
  EXPECT_EQ(scene->viewer->preset.surface.shellSpacing, next.surface.shellSpacing);
  EXPECT_EQ(scene->viewer->preset.dynamics.gravityStrength, next.dynamics.gravityStrength);
  // A null growth means no regrowth on the worker was started.
  EXPECT_EQ(scene->growth, nullptr) << "nothing regrows";
  std::printf("idle frame %.2f ms, frame while the slider moves %.2f ms (median)\n", median(idle), median(dragged));
  RecordProperty("idle_frame_ms", std::to_string(median(idle)));
  RecordProperty("slider_frame_ms", std::to_string(median(dragged)));
}

// Every vertex within tolerance of where expected puts it.
void expectPositions(const FurMesh& mesh, const std::vector<Vec3>& expected) {
  // The sizes must match before indexing. Only the worst distance is compared, against 1e-4.
  ASSERT_EQ(mesh.vertices.size(), expected.size());
  float worst = 0.0f;
  for (size_t i = 0; i < expected.size(); ++i) worst = std::max(worst, length(mesh.vertices[i].position - expected[i]));
  EXPECT_LT(worst, 1e-4f);
}

std::vector<Vec3> positionsOf(const FurMesh& mesh) {
  std::vector<Vec3> positions;
  for (const FurVertex& vertex : mesh.vertices) positions.push_back(vertex.position);
  return positions;
}

// Sets the drag turn and pan directly and zooms in 5 steps. The test then checks that zoom fell
// below 1.
void turnMoveAndZoom(FurScene& scene) {
  DragState& drag = scene.viewer->drag;
  drag.dragRotX = 0.7f;
  drag.dragRotY = -1.1f;
  drag.dragPanX = 0.4f;
  drag.dragPanZ = -0.6f;
  zoomView(scene, 5);
}

TEST_F(LiveEdit, FramingAgainPutsTheTurnedMovedAndZoomedModelBackInItsFirstView) {
  // The first frame put the model where the programs put it, unturned.
  const Vec3 home{0.0f, 0.0f, -static_cast<float>(kHomeDistance)};
  const FurMesh& placed = *object().furMesh;
  EXPECT_LT(length(placed.centre - home), 1e-5f);
  const std::vector<Vec3> asRead = positionsOf(placed);
  // The sphere the eye fits: the farthest vertex from the centre and the
  // fur's reach beyond it.
  float farthest = 0.0f;
  // The expected radius is the farthest read vertex from home plus (shellCount - 1) shell
  // spacings. For example, 16 shells at spacing 0.001 add 0.015.
  for (const Vec3& p : asRead) farthest = std::max(farthest, length(p - home));
  const ShellSet& shells = *object().shellSet;
  EXPECT_NEAR(modelRadius(*scene),
              farthest + (shells.growth.shellCount - 1) * scene->viewer->preset.surface.shellSpacing, 1e-4);

  turnMoveAndZoom(*scene);
  drawFrame();
  drawFrame();
  // These ASSERTs make sure the drag and zoom really moved the view, so the framing checks below
  // test something.
  ASSERT_GT(length(object().furMesh->vertices[0].position - asRead[0]), 0.05f) << "the drag moved the model";
  ASSERT_LT(scene->view.zoom, 1.0);
  frameModel(*scene);
  // Back home, standing in the first view: the model as read, turned.
  std::vector<Vec3> firstView;
  // The expected pose is each read vertex's offset from home, turned by scene->firstTurn and put
  // back at home.
  for (const Vec3& p : asRead) firstView.push_back(home + transformDirection(scene->firstTurn, p - home));
  expectPositions(*object().furMesh, firstView);
  EXPECT_LT(length(object().furMesh->centre - home), 1e-5f);
  EXPECT_EQ(scene->view.zoom, 1.0);
  EXPECT_TRUE(scene->view.fitted);
  const DragState& drag = scene->viewer->drag;
  EXPECT_EQ(drag.dragRotX, 0.0f);
  EXPECT_EQ(drag.dragRotY, 0.0f);
  EXPECT_EQ(drag.dragPanX, 0.0f);
  EXPECT_EQ(drag.dragPanZ, 0.0f);
  // The drag values are now zero, so a further frame must leave the model where framing put it.
  drawFrame();
  expectPositions(*object().furMesh, firstView);

  // A mesh built again (another build of the same model) goes back to its
  // own shape in the first view.
  turnMoveAndZoom(*scene);
  drawFrame();
  FurPreset next = scene->viewer->preset;
  // Changing how the mesh is built rebuilds it. The expected positions are taken from the rebuilt
  // mesh right away, shifted so its own centre sits at home.
  next.surface.meshBuild = MeshBuild::verticesPerTriangle;
  applySettings(*scene, next);
  const FurMesh& rebuilt = *object().furMesh;
  std::vector<Vec3> rebuiltAtHome;
  for (const FurVertex& vertex : rebuilt.vertices) rebuiltAtHome.push_back(vertex.position - rebuilt.centre + home);
  turnMoveAndZoom(*scene);
  drawFrame();
  frameModel(*scene);
  expectPositions(*object().furMesh, rebuiltAtHome);
  EXPECT_EQ(scene->view.zoom, 1.0);
}

// More strands regrow on a worker, and the old set keeps drawing meanwhile. Once the finished
// growth is taken and its face index finished, a new set is in place with uploaded lists. The
// texture table names and the program context stay the same.
TEST_F(LiveEdit, NewStrandsSwapInANewShellSetWithItsOwnLists) {
  const GpuParts before = gpuParts(object());
  FurPreset next = scene->viewer->preset;
  next.growth.strandDensity += 3;
  applySettings(*scene, next);
  ASSERT_NE(scene->growth, nullptr) << "the strands regrow on the worker";
  EXPECT_EQ(object().shellSet.get(), before.set) << "the old set draws while the new one grows";
  scene->growth->waitUntilSettled();
  ASSERT_TRUE(takeFinishedGrowth(*scene).taken);
  finishShellFaceIndex(object().shellIndex, true);
  const GpuParts after = gpuParts(object());
  EXPECT_NE(after.set, before.set);
  EXPECT_EQ(after.table, before.table) << "the named textures move over, nothing is read again";
  EXPECT_TRUE(after.listsUploaded);
  EXPECT_EQ(after.context, before.context) << "the programs stay";
}


// ---- the panel's Load ----

struct LoadCase {
  const char* name;
  // Applied to a copy of furdog's settings, which is then formatted into the file unless fileText
  // is given.
  std::function<void(FurPreset&)> change;  // on furdog's settings, written to the file
  const char* fileText;                    // instead, when set
  bool taken;
  // Only the first '@' is replaced by the file's path.
  std::string shown;  // the panel's line, "@" for the file's path; "" to check the prefix only
  // The panel's message must start with this prefix followed by the path.
  const char* prefix;
};

class LiveLoad : public LiveEdit, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LiveLoad, SaysWhatHappened) {
  const LoadCase& c = GetParam();
  TempFolder folder("live-load");
  // Also what the scene must hold afterwards when the case expects the file to be taken.
  FurPreset fileSettings = scene->viewer->preset;
  if (c.change) c.change(fileSettings);
  const std::string path =
      folder.write("load.toml", c.fileText != nullptr ? std::string(c.fileText) : formatSettings(fileSettings));
  const FurPreset before = scene->viewer->preset;
  PanelSession panel;
  panel.edited = scene->viewer->preset;
  panel.state.settingsPath = path;
  loadPanelSettings(panel, *scene);
  const std::string shown = panel.fileMessage;
  if (!c.shown.empty()) {
    std::string expected = c.shown;
    expected.replace(expected.find('@'), 1, path);
    EXPECT_EQ(shown, expected);
  }
  // rfind with start 0 only matches at position 0, so this tests a prefix. With BadFile's empty
  // prefix, the message must start with the path.
  EXPECT_EQ(shown.rfind(std::string(c.prefix) + path, 0), 0u) << shown;
  if (std::string_view(c.prefix) == "Not loaded: ") {
    EXPECT_FALSE(scene->skinMessage.empty());
    // A skin that cannot be read leaves the scene's skinMessage set, and the panel's line ends
    // with it.
    EXPECT_EQ(shown, "Not loaded: " + path + ": " + scene->skinMessage) << "the skin's problem says why";
  }
  // A load that is not taken leaves the scene's settings exactly as before.
  EXPECT_EQ(scene->viewer->preset, c.taken ? fileSettings : before);
  EXPECT_EQ(panel.edited, scene->viewer->preset) << "the panel shows what the scene shows";
  // A taken load may start regrowth, so it is let settle before the fixture ends.
  if (scene->growth != nullptr) scene->growth->waitUntilSettled();
}

const LoadCase kLoads[] = {
    {"Taken", [](FurPreset& s) { s.dynamics.gravityOn = true; }, nullptr, true, "Loaded @", "Loaded "},
    {"SkinCannotBeRead",
     [](FurPreset& s) {
       s.surface.useSkinTexture = true;
       s.surface.skinTexturePath = "./textures/fur/none-such.tga";
     },
     nullptr, false, "", "Not loaded: "},
    {"BadFile", nullptr, "preset = \"furdog\"\n[shells]\ncount = 0\n", false, "@:3: shells.count: 0 is outside 1 to 128", ""},
};

INSTANTIATE_TEST_SUITE_P(Files, LiveLoad, ::testing::ValuesIn(kLoads),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the materials' fur switches in a settings file ----

// Two quads, each under its own material, in one group.
constexpr const char* kTwoMaterialModel =
    "mtllib two.mtl\n"
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\nv 2 1 0\n"
    "g body\nusemtl Body\nf 1 2 3\nf 1 3 4\nusemtl Eye\nf 2 5 6\nf 2 6 3\n";
// Loaded through the mtllib line of the model, so it is written first.
constexpr const char* kTwoMaterials = "newmtl Body\nKd 0.6 0.5 0.4\nnewmtl Eye\nKd 0.1 0.1 0.1\n";

class MaterialSwitches : public ::testing::Test {
 protected:
  // The model holds two triangles under Body and two under Eye. The reader's default material is
  // listed first with no faces, which makes Eye index 2.
  void SetUp() override {
    FUR_REQUIRE_GL();
    folder.write("two.mtl", kTwoMaterials);
    ObjReadResult read = readUserModel(folder.write("two.obj", kTwoMaterialModel));
    ASSERT_FALSE(read.failure.has_value());
    SceneStart start = startFurScene(*settingsForPreset("furdog"), std::move(read.model), FUR_RUNTIME_DIR,
                                             nullptr);
    ASSERT_FALSE(start.failure.has_value());
    scene = std::move(start.scene);
    // The reader's default material comes first, without faces here.
    std::vector<std::string> names;
    for (const MaterialSwitch& material : scene->materials) names.push_back(material.name);
    ASSERT_EQ(names, (std::vector<std::string>{"default", "Body", "Eye"}));
  }

  // Whether the faces of the named material grow fur.
  std::vector<bool> furredFaces() const {
    // One flag per face. The assertions below show the first two are Body's and the last two
    // Eye's.
    std::vector<bool> furred;
    for (const auto& face : scene->viewer->scene.object->furMesh->faces) furred.push_back(face.furred);
    return furred;
  }

  TempFolder folder{"material-switches"};
  std::unique_ptr<FurScene> scene;
};

TEST_F(MaterialSwitches, SaveWritesThemByNameAndLoadTakesThemBack) {
  // Index 2 is Eye, so saving records Eye off while default and Body stay on.
  setMaterialFur(*scene, 2, false);
  const std::vector<MaterialFur> saved = sceneMaterialFur(*scene);
  EXPECT_EQ(saved, (std::vector<MaterialFur>{{"default", true}, {"Body", true}, {"Eye", false}}));
  const std::string path = folder.write("saved.toml", formatSettings(scene->viewer->preset, saved));

  // Turning Eye back on makes all four faces furred, so the load must be what turns them off
  // again.
  setMaterialFur(*scene, 2, true);
  EXPECT_EQ(furredFaces(), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(loadSceneSettings(*scene, path).line, "Loaded " + path);
  EXPECT_EQ(sceneMaterialFur(*scene), saved);
  EXPECT_EQ(furredFaces(), (std::vector<bool>{true, true, false, false})) << "the Eye's faces are bald again";
}

TEST_F(MaterialSwitches, NamesTheModelLacksAreReportedAndTheRestTaken) {
  // Tail and Nose are named in file order in the message. Body's false is taken, and Eye, absent
  // from the file, stays on.
  const std::vector<MaterialFur> file{{"Tail", false}, {"Body", false}, {"Nose", true}};
  const std::string path = folder.write("other.toml", formatSettings(scene->viewer->preset, file));
  EXPECT_EQ(loadSceneSettings(*scene, path).line,
            "Loaded " + path + " (no material of this model is named \"Tail\", \"Nose\")");
  EXPECT_EQ(sceneMaterialFur(*scene), (std::vector<MaterialFur>{{"default", true}, {"Body", false}, {"Eye", true}}));
}

TEST_F(MaterialSwitches, ABadFileChangesNoSwitch) {
  const std::string path = folder.write("bad.toml", "preset = \"furdog\"\n[materials]\nBody = false\nEye = 3\n");
  EXPECT_EQ(loadSceneSettings(*scene, path).line, path + ":4: materials.\"Eye\": must be true or false, not an integer");
  EXPECT_EQ(sceneMaterialFur(*scene), (std::vector<MaterialFur>{{"default", true}, {"Body", true}, {"Eye", true}}));
}

}  // namespace
