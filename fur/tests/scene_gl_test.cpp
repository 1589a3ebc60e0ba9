// The library's scene on a real context: made from a model and a document,
// drawn through a camera value, changed whole or not at all, picked with a
// ray through a pixel, groomed with undo and redo.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fur/fur.h"
#include "testsupport/gl_context.h"
#include "testsupport/temp_folder.h"

namespace {

const std::string kDog = std::string(FUR_RUNTIME_DIR) + "/objects/dog.obj";
constexpr fur::Viewport kViewport{0, 0, kTestWindowWidth, kTestWindowHeight};

fur::SettingsDocument furdog() { return fur::documentOf(*fur::presetNamed("furdog")); }

fur::Scene makeScene(const fur::SettingsDocument& document) {
  fur::Result<fur::Model> model = fur::readModel(kDog);
  EXPECT_TRUE(model) << (model.failure ? model.failure->text() : "");
  fur::Result<fur::Scene> scene = fur::createScene(*model.value, document, {.runtimeRoot = FUR_RUNTIME_DIR, .furEveryFace = false});
  EXPECT_TRUE(scene) << (scene.failure ? scene.failure->text() : "");
  return scene ? std::move(*scene.value) : fur::Scene{};
}

fur::Picture drawn(fur::Scene& scene) {
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  fur::draw(scene, fur::programsCamera(kViewport));
  glFinish();
  return fur::readPicture(kViewport);
}

// Pixels whose channels differ by more than a few steps in sum.
int differing(const fur::Picture& a, const fur::Picture& b) {
  int count = 0;
  for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
    int sum = 0;
    for (size_t c = 0; c < 3; ++c) sum += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
    if (sum > 6) ++count;
  }
  return count;
}

int notSky(const fur::Picture& picture) {
  int count = 0;
  for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
    if (!(picture.rgba[i] == 0 && picture.rgba[i + 1] == 0 && picture.rgba[i + 2] == 255)) ++count;
  return count;
}

TEST(FurScene, DrawsTheFurredModelWhereTheProgramsPutIt) {
  FUR_REQUIRE_GL();
  fur::Scene scene = makeScene(furdog());
  ASSERT_NE(scene.state, nullptr);
  const fur::Picture furred = drawn(scene);
  ASSERT_EQ(furred.width, kTestWindowWidth);
  // The dog fills a good part of the window, 3 units in front of the eye.
  EXPECT_GT(notSky(furred), kTestWindowWidth * kTestWindowHeight / 20);

  fur::SettingsDocument bald = furdog();
  bald.fur.growth.shellCount = 1;
  bald.fur.growth.strandBend = 1;
  bald.fur.growth.undercoatBend = 1;
  ASSERT_TRUE(fur::apply(scene, bald));
  EXPECT_GT(differing(drawn(scene), furred), kTestWindowWidth * kTestWindowHeight / 50) << "too little fur";
}

TEST(FurScene, AChangeThatFailsChangesNothing) {
  FUR_REQUIRE_GL();
  fur::Scene scene = makeScene(furdog());
  ASSERT_NE(scene.state, nullptr);
  const fur::Picture before = drawn(scene);

  struct BadChange {
    const char* name;
    void (*edit)(fur::SettingsDocument&);
    const char* message;
  };
  const BadChange cases[] = {
      {"skin that cannot be read",
       [](fur::SettingsDocument& d) {
         d.fur.surface.useSkinTexture = true;
         d.fur.surface.skinTexturePath = "textures/no-such-skin.tga";
         d.fur.growth.shellCount = 20;
       },
       "no-such-skin.tga"},
      {"value outside its limits", [](fur::SettingsDocument& d) { d.fur.growth.shellCount = 1000; }, "shells.count"},
      {"groom file that is not there", [](fur::SettingsDocument& d) { d.groomFile = "/no/such/dog.groom"; },
       "/no/such/dog.groom"},
  };
  for (const BadChange& bad : cases) {
    fur::SettingsDocument next = furdog();
    bad.edit(next);
    const fur::Result<fur::DocumentChange> applied = fur::apply(scene, next);
    ASSERT_FALSE(applied) << bad.name;
    EXPECT_NE(applied.failure->text().find(bad.message), std::string::npos) << bad.name << ": " << applied.failure->text();
    EXPECT_EQ(fur::sceneDocument(scene), furdog()) << bad.name;
    EXPECT_EQ(differing(drawn(scene), before), 0) << bad.name;
  }
}

TEST(FurScene, ApplyReturnsTheWorkTheChangeAsked) {
  FUR_REQUIRE_GL();
  fur::Scene scene = makeScene(furdog());
  ASSERT_NE(scene.state, nullptr);
  fur::SettingsDocument gravity = furdog();
  gravity.fur.dynamics.gravityOn = true;
  const fur::Result<fur::DocumentChange> immediate = fur::apply(scene, gravity);
  ASSERT_TRUE(immediate);
  fur::FurChange onlyImmediate;
  onlyImmediate.immediate = true;
  EXPECT_EQ(immediate.value->fur, onlyImmediate);

  fur::SettingsDocument longer = gravity;
  longer.fur.growth.shellCount += 4;
  const fur::Result<fur::DocumentChange> regrown = fur::apply(scene, longer);
  ASSERT_TRUE(regrown);
  EXPECT_TRUE(regrown.value->fur.regrowShells);
  EXPECT_EQ(fur::sceneDocument(scene), longer);
}

TEST(FurScene, TheHairTrailsADragAndSettles) {
  FUR_REQUIRE_GL();
  fur::Scene scene = makeScene(furdog());
  ASSERT_NE(scene.state, nullptr);
  const fur::Picture still = drawn(scene);
  fur::step(scene, 1.0 / 30, fur::Motion{.turnX = 0.0f, .turnY = 0.3f, .move = {}});
  fur::step(scene, 1.0 / 30, fur::Motion{.turnX = 0.0f, .turnY = -0.3f, .move = {}});
  // The model stands where it stood; its hair still swings.
  EXPECT_GT(differing(drawn(scene), still), 50);
  EXPECT_FALSE(fur::settled(scene));
  int steps = 0;
  while (!fur::settled(scene) && steps < 2000) {
    fur::step(scene, 1.0 / 30);
    ++steps;
  }
  EXPECT_TRUE(fur::settled(scene)) << "after " << steps << " steps";
}

TEST(FurScene, PicksTheSurfaceThroughAPixelAndGroomsItWithUndo) {
  FUR_REQUIRE_GL();
  fur::Scene scene = makeScene(furdog());
  ASSERT_NE(scene.state, nullptr);
  const fur::Camera camera = fur::programsCamera(kViewport);
  // The window's middle is on the dog, 3 units ahead less its half depth.
  const auto hit = fur::pick(scene, fur::rayThroughPixel(camera, kTestWindowWidth / 2.0, kTestWindowHeight / 2.0));
  ASSERT_TRUE(hit.has_value());
  EXPECT_GT(hit->distance, 1.5f);
  EXPECT_LT(hit->distance, 3.0f);
  // A ray past the dog, through the top-left corner, meets nothing.
  EXPECT_FALSE(fur::pick(scene, fur::rayThroughPixel(camera, 0, 0)).has_value());

  const fur::Picture before = drawn(scene);
  fur::stroke(scene, fur::Brush{.tool = fur::GroomTool::thinner, .radius = 0.4f, .strength = 1.0f},
              {hit->point, hit->point});
  const fur::Picture thinned = drawn(scene);
  EXPECT_GT(differing(thinned, before), 100) << "the stroke thinned no fur";
  EXPECT_TRUE(fur::undo(scene));
  EXPECT_EQ(differing(drawn(scene), before), 0) << "undo gives the fur back";
  EXPECT_FALSE(fur::undo(scene));
  EXPECT_TRUE(fur::redo(scene));
  EXPECT_EQ(differing(drawn(scene), thinned), 0);

  TempFolder folder("fur-scene-groom");
  const std::string groomFile = (folder.path / "dog.groom").string();
  ASSERT_FALSE(fur::saveGroom(scene, groomFile).has_value());
  fur::SettingsDocument groomed = furdog();
  groomed.groomFile = groomFile;
  fur::Scene again = makeScene(groomed);
  ASSERT_NE(again.state, nullptr);
  EXPECT_EQ(differing(drawn(again), thinned), 0) << "the saved groom reads back as painted";
}

// A change that builds the mesh again puts the model back home when its
// vertices do not match the old ones; a pick then meets the model where it
// is drawn, not where the grid of the replaced mesh had it.
TEST(FurScene, PicksTheNewMeshAfterAChangeRebuiltIt) {
  FUR_REQUIRE_GL();
  fur::Scene scene = makeScene(furdog());
  ASSERT_NE(scene.state, nullptr);
  const fur::Camera camera = fur::programsCamera(kViewport);
  const fur::Ray centre = fur::rayThroughPixel(camera, kTestWindowWidth / 2.0, kTestWindowHeight / 2.0);
  const auto home = fur::pick(scene, centre);
  ASSERT_TRUE(home.has_value());
  // Moved aside, the model is no longer under the window's middle.
  fur::step(scene, 1.0 / 30, fur::Motion{.turnX = 0.0f, .turnY = 0.0f, .move = {3.0f, 0.0f, 0.0f}});
  ASSERT_FALSE(fur::pick(scene, centre).has_value());

  fur::SettingsDocument separate = furdog();
  separate.fur.surface.meshBuild = fur::MeshBuild::verticesPerTriangle;
  ASSERT_TRUE(fur::apply(scene, separate));
  const auto again = fur::pick(scene, centre);
  ASSERT_TRUE(again.has_value()) << "the pick used the grid of the replaced mesh";
  EXPECT_NEAR(again->distance, home->distance, 1e-3f);
}

}  // namespace
