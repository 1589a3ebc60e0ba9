// The four programs' build-time choices, pinned value by value: a typo in a
// preset changes the fur of one program and nothing else would notice.
#include <gtest/gtest.h>

#include <string>

#include "presets/presets.h"

namespace {

struct Expected {
  const char* name;
  const char* modelPath;
  StrandGrowth growth;
  float shellSpacing;
  float shellHeightExponent;
  MeshBuild meshBuild;
  bool useSkinTexture;
  const char* skinTexturePath;
  bool useFins;
  const char* fragmentProgramPath;
  const char* vertexProgramPath;
};

constexpr const char* kGrassSkin = "./textures/fur/gras.tga";
constexpr const char* kFurFragment = "./shader/furFragment.cg";
constexpr const char* kFurVertex = "./shader/furVertex.cg";

// Growth columns: texture size, shells, bend, length variation, density,
// undercoat?, undercoat bend, length variation, density, height. Then the
// spacing, height exponent, mesh build, skin texture?, skin path, fins?,
// fragment program and vertex program.
const Expected kExpected[] = {
    {"furdog", "./objects/dog.obj", {256, 30, 15, 10, 15, true, 7, 4, 5, 10}, 0.001f, 0.5f,
     MeshBuild::sharedVertices, false, kGrassSkin, false, kFurFragment, kFurVertex},
    {"furdog2", "./objects/dog.obj", {256, 40, 20, 10, 10, true, 7, 4, 5, 15}, 0.0015f, 1.5f,
     MeshBuild::verticesPerTriangle, false, kGrassSkin, false, kFurFragment, kFurVertex},
    {"furgrass", "./objects/my1.obj", {128, 128, 45, 28, 30, false, 2, 2, 4, 5}, 0.005f, 0.5f,
     MeshBuild::sharedVertices, true, kGrassSkin, false, "./shader/grassFragment.cg", "./shader/notLinearVertex.cg"},
    {"fursp", "./objects/sp.obj", {128, 35, 15, 15, 30, true, 2, 2, 5, 15}, 0.003f, 1.5f,
     MeshBuild::sharedVertices, false, kGrassSkin, false, kFurFragment, kFurVertex},
};

class DeliverableValues : public ::testing::TestWithParam<Expected> {};

TEST_P(DeliverableValues, CarryExactlyTheProgramsChoices) {
  const Expected& e = GetParam();
  const Deliverable* d = findDeliverable(e.name);
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->name, e.name);
  EXPECT_STREQ(d->modelPath, e.modelPath);

  const FurPreset& p = d->preset;
  EXPECT_EQ(p.growth, e.growth);
  EXPECT_EQ(p.surface.shellSpacing, e.shellSpacing);
  EXPECT_EQ(p.surface.shellHeightExponent, e.shellHeightExponent);
  EXPECT_EQ(p.surface.meshBuild, e.meshBuild);
  EXPECT_EQ(p.surface.useSkinTexture, e.useSkinTexture);
  EXPECT_EQ(p.surface.skinTexturePath, e.skinTexturePath);
  EXPECT_EQ(p.surface.useFins, e.useFins);
  EXPECT_STREQ(shaderPathsOf(p.surface.shaders).fragment, e.fragmentProgramPath);
  EXPECT_STREQ(shaderPathsOf(p.surface.shaders).vertex, e.vertexProgramPath);
  // Every program starts with the same hair and the same drawing.
  EXPECT_EQ(p.dynamics, FurDynamics{});
  EXPECT_EQ(p.display, FurDisplay{});
}

INSTANTIATE_TEST_SUITE_P(Programs, DeliverableValues, ::testing::ValuesIn(kExpected),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeliverableLookup, ListsTheFourInOrderAndKnowsNoOtherName) {
  ASSERT_EQ(kDeliverableCount, 4);
  for (int i = 0; i < kDeliverableCount; ++i) {
    EXPECT_STREQ(allDeliverables()[i]->name, kExpected[i].name);
    EXPECT_EQ(findDeliverable(kExpected[i].name), allDeliverables()[i]);
  }
  EXPECT_EQ(findDeliverable("furcat"), nullptr);
  EXPECT_EQ(findDeliverable("furdog "), nullptr);
  EXPECT_EQ(findDeliverable(""), nullptr);
  EXPECT_EQ(deliverableNames(), "furdog, furdog2, furgrass, fursp");
  EXPECT_EQ(deliverableNames(" or "), "furdog, furdog2, furgrass or fursp");
}

}  // namespace
