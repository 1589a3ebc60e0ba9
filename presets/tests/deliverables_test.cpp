// The four programs' build-time choices, pinned value by value: a typo in a
// preset changes the fur of one program and nothing else would notice.
#include <gtest/gtest.h>

#include <string>

#include "presets/presets.h"

namespace {

struct Expected {
  const char* name;
  const char* modelPath;
  float shellHeightExponent;
  MeshBuild meshBuild;
  FurPreset preset;
};

constexpr const char* kGrassSkin = "./textures/fur/gras.tga";
constexpr const char* kFurFragment = "./shader/furFragment.cg";
constexpr const char* kFurVertex = "./shader/furVertex.cg";

// Columns: spacing, texture size, shells, bend, length variation, density,
// undercoat?, undercoat bend, length variation, density, height, skin
// texture?, skin path, fins?, fragment program, vertex program.
const Expected kExpected[] = {
    {"furdog", "./objects/dog.obj", 0.5f, MeshBuild::sharedVertices,
     {0.001f, 256, 30, 15, 10, 15, true, 7, 4, 5, 10, false, kGrassSkin, false, kFurFragment, kFurVertex}},
    {"furdog2", "./objects/dog.obj", 1.5f, MeshBuild::verticesPerTriangle,
     {0.0015f, 256, 40, 20, 10, 10, true, 7, 4, 5, 15, false, kGrassSkin, false, kFurFragment, kFurVertex}},
    {"furgrass", "./objects/my1.obj", 0.5f, MeshBuild::sharedVertices,
     {0.005f, 128, 128, 45, 28, 30, false, 2, 2, 4, 5, true, kGrassSkin, false, "./shader/grassFragment.cg",
      "./shader/notLinearVertex.cg"}},
    {"fursp", "./objects/sp.obj", 1.5f, MeshBuild::sharedVertices,
     {0.003f, 128, 35, 15, 15, 30, true, 2, 2, 5, 15, false, kGrassSkin, false, kFurFragment, kFurVertex}},
};

class DeliverableValues : public ::testing::TestWithParam<Expected> {};

TEST_P(DeliverableValues, CarryExactlyTheProgramsChoices) {
  const Expected& e = GetParam();
  const Deliverable* d = findDeliverable(e.name);
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->name, e.name);
  EXPECT_STREQ(d->modelPath, e.modelPath);
  EXPECT_EQ(d->shellHeightExponent, e.shellHeightExponent);
  EXPECT_EQ(d->meshBuild, e.meshBuild);

  const FurPreset& p = d->preset;
  const FurPreset& x = e.preset;
  EXPECT_EQ(p.shellSpacing, x.shellSpacing);
  EXPECT_EQ(p.textureSize, x.textureSize);
  EXPECT_EQ(p.shellCount, x.shellCount);
  EXPECT_EQ(p.strandBend, x.strandBend);
  EXPECT_EQ(p.strandLengthVariation, x.strandLengthVariation);
  EXPECT_EQ(p.strandDensity, x.strandDensity);
  EXPECT_EQ(p.withUndercoat, x.withUndercoat);
  EXPECT_EQ(p.undercoatBend, x.undercoatBend);
  EXPECT_EQ(p.undercoatLengthVariation, x.undercoatLengthVariation);
  EXPECT_EQ(p.undercoatDensity, x.undercoatDensity);
  EXPECT_EQ(p.undercoatHeight, x.undercoatHeight);
  EXPECT_EQ(p.useSkinTexture, x.useSkinTexture);
  EXPECT_STREQ(p.skinTexturePath, x.skinTexturePath);
  EXPECT_EQ(p.useFins, x.useFins);
  EXPECT_STREQ(p.fragmentProgramPath, x.fragmentProgramPath);
  EXPECT_STREQ(p.vertexProgramPath, x.vertexProgramPath);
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
