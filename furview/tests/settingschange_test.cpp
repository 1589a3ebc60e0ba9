// Settings changes classified into the work they ask for: one row per kind of
// edit, the values nothing reads, the implications between the kinds of
// work, and every key of the file asking for something.
#include "furview/settingschange.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "settings/fields.h"

// Found by argument lookup, so beside the record.
void PrintTo(const SettingsChange& c, std::ostream* os) {
  *os << "{immediate " << c.immediate << ", regrow " << c.regrowShells << ", heights " << c.rebuildHeights
      << ", skin " << c.reloadSkin << ", shaders " << c.recompileShaders << ", fins " << c.rebuildFins << ", mesh "
      << c.rebuildMesh << ", driver " << c.switchHairDriver << "}";
}

namespace {

// furdog with its undercoat, a textured skin and fins: every value is read.
FurSettings everythingRead() {
  // Starts from the furdog preset, with its undercoat, and turns on the two remaining switches, so
  // no value in the record is ignored.
  FurSettings s = *settingsForPreset("furdog");
  s.useSkinTexture = true;
  // A file is named because textured skin with an empty path is refused as invalid.
  s.skinTexturePath = "skin.png";
  s.useFins = true;
  return s;
}

// The same without fins, undercoat or skin texture.
FurSettings little() {
  // Built from everythingRead, so skinTexturePath stays "skin.png" while unread;
  // skin_file_while_untextured relies on that.
  FurSettings s = everythingRead();
  s.useFins = false;
  s.withUndercoat = false;
  s.useSkinTexture = false;
  return s;
}

// Shorthands for the expected records.
enum Work : unsigned {
  // One bit per SettingsChange flag, so an expected record is written as an OR of bits.
  kNothing = 0,
  kImmediate = 1u << 0,
  kRegrow = 1u << 1,
  kHeights = 1u << 2,
  kSkin = 1u << 3,
  kShaders = 1u << 4,
  kFins = 1u << 5,
  kMesh = 1u << 6,
  kDriver = 1u << 7,
};

// Turns a bit set into a record, flag by flag. For kRegrow | kHeights (binary 110), only
// regrowShells and rebuildHeights come out true and the other six stay false.
SettingsChange expected(unsigned work) {
  SettingsChange c;
  c.immediate = (work & kImmediate) != 0;
  c.regrowShells = (work & kRegrow) != 0;
  c.rebuildHeights = (work & kHeights) != 0;
  c.reloadSkin = (work & kSkin) != 0;
  c.recompileShaders = (work & kShaders) != 0;
  c.rebuildFins = (work & kFins) != 0;
  c.rebuildMesh = (work & kMesh) != 0;
  c.switchHairDriver = (work & kDriver) != 0;
  return c;
}

// base builds the settings before the edit; edit changes a copy of them in place; work is the
// expected record as bits.
struct ChangeCase {
  const char* name;
  FurSettings (*base)();
  void (*edit)(FurSettings&);
  unsigned work;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class Classify : public ::testing::TestWithParam<ChangeCase> {};

// The whole record is compared with ==, so any extra flag fails the case as surely as a missing
// one; PrintTo above shows both records.
TEST_P(Classify, AsksForExactlyThisWork) {
  const ChangeCase& c = GetParam();
  const FurSettings before = c.base();
  FurSettings after = before;
  c.edit(after);
  EXPECT_EQ(classifySettingsChange(before, after), expected(c.work));
}

// Two implications run through the rows. With fins on, any regrow or skin change also asks for
// fins. A mesh build change always asks for a regrow, and under the spring solver for a driver
// switch too. The preset row expects no mesh or driver work, so the two presets agree on those.
INSTANTIATE_TEST_SUITE_P(
    Edits, Classify,
    ::testing::Values(
        ChangeCase{"unchanged", everythingRead, [](FurSettings&) {}, kNothing},
        // Read each frame.
        ChangeCase{"spacing", little, [](FurSettings& s) { s.shellSpacing *= 2; }, kImmediate},
        ChangeCase{"gravity_on", little, [](FurSettings& s) { s.gravityOn = true; }, kImmediate},
        ChangeCase{"gravity_strength", little, [](FurSettings& s) { s.gravityStrength = -9.0f; }, kImmediate},
        ChangeCase{"spring", little, [](FurSettings& s) { s.hairSpring = 1.0f; }, kImmediate},
        ChangeCase{"damping", little, [](FurSettings& s) { s.hairDamping = 0.5f; }, kImmediate},
        ChangeCase{"fur_off", everythingRead, [](FurSettings& s) { s.renderFur = false; }, kImmediate},
        ChangeCase{"normals", little, [](FurSettings& s) { s.showNormals = true; }, kImmediate},
        ChangeCase{"hair_directions", little, [](FurSettings& s) { s.showHairDirections = true; }, kImmediate},
        ChangeCase{"wireframe", little, [](FurSettings& s) { s.showWireframe = true; }, kImmediate},
        // The strand volume.
        ChangeCase{"shell_count", little, [](FurSettings& s) { s.shellCount = 20; }, kRegrow | kHeights},
        ChangeCase{"shell_count_with_fins", everythingRead, [](FurSettings& s) { s.shellCount = 20; },
                   kRegrow | kHeights | kFins},
        ChangeCase{"texture_size", little, [](FurSettings& s) { s.textureSize = 64; }, kRegrow},
        ChangeCase{"density", little, [](FurSettings& s) { s.strandDensity = 3; }, kRegrow},
        ChangeCase{"bend", little, [](FurSettings& s) { s.strandBend = 2; }, kRegrow},
        ChangeCase{"length_variation", little, [](FurSettings& s) { s.strandLengthVariation = 2; }, kRegrow},
        ChangeCase{"undercoat_on", little, [](FurSettings& s) { s.withUndercoat = true; }, kRegrow},
        ChangeCase{"undercoat_off_with_fins", everythingRead, [](FurSettings& s) { s.withUndercoat = false; },
                   kRegrow | kFins},
        ChangeCase{"undercoat_height", everythingRead, [](FurSettings& s) { s.undercoatHeight = 4; },
                   kRegrow | kFins},
        ChangeCase{"undercoat_density", everythingRead, [](FurSettings& s) { s.undercoatDensity = 9; },
                   kRegrow | kFins},
        ChangeCase{"undercoat_bend", everythingRead, [](FurSettings& s) { s.undercoatBend = 1; }, kRegrow | kFins},
        ChangeCase{"undercoat_variation", everythingRead, [](FurSettings& s) { s.undercoatLengthVariation = 1; },
                   kRegrow | kFins},
        // Values nothing reads while their switch is off.
        ChangeCase{"undercoat_values_while_off", little,
                   [](FurSettings& s) {
                     // With the undercoat off, all four of its values change at once and still ask
                     // for nothing.
                     s.undercoatHeight = 4;
                     s.undercoatDensity = 9;
                     s.undercoatBend = 1;
                     s.undercoatLengthVariation = 1;
                   },
                   kNothing},
        ChangeCase{"skin_file_while_untextured", little, [](FurSettings& s) { s.skinTexturePath = "other.png"; },
                   kNothing},
        // Height table, skin, shaders.
        ChangeCase{"height_exponent", everythingRead, [](FurSettings& s) { s.shellHeightExponent = 2.0f; },
                   kHeights},
        ChangeCase{"skin_on", little, [](FurSettings& s) { s.useSkinTexture = true; }, kSkin},
        ChangeCase{"skin_off_with_fins", everythingRead, [](FurSettings& s) { s.useSkinTexture = false; },
                   kSkin | kFins},
        ChangeCase{"skin_file", little,
                   [](FurSettings& s) {
                     // Turning texture on and naming a new file in one edit asks for one skin
                     // reload.
                     s.useSkinTexture = true;
                     s.skinTexturePath = "a.tga";
                   },
                   kSkin},
        ChangeCase{"skin_file_with_fins", everythingRead, [](FurSettings& s) { s.skinTexturePath = "other.png"; },
                   kSkin | kFins},
        ChangeCase{"shaders", everythingRead, [](FurSettings& s) { s.shaders = ShaderPair::grass; }, kShaders},
        // Fins, mesh, driver.
        ChangeCase{"fins_on", little, [](FurSettings& s) { s.useFins = true; }, kFins},
        ChangeCase{"fins_off", everythingRead, [](FurSettings& s) { s.useFins = false; }, kFins},
        ChangeCase{"mesh_build", little, [](FurSettings& s) { s.meshBuild = MeshBuild::verticesPerTriangle; },
                   kMesh | kRegrow},
        ChangeCase{"mesh_build_with_fins", everythingRead,
                   [](FurSettings& s) { s.meshBuild = MeshBuild::verticesPerTriangle; }, kMesh | kRegrow | kFins},
        ChangeCase{"mesh_build_under_solver",
                   [] {
                     // Starts under the spring solver, so a mesh rebuild must also switch the hair
                     // driver.
                     FurSettings s = little();
                     s.hairDriver = HairDriver::springSolver;
                     return s;
                   },
                   [](FurSettings& s) { s.meshBuild = MeshBuild::verticesPerTriangle; }, kMesh | kRegrow | kDriver},
        ChangeCase{"solver_on", little, [](FurSettings& s) { s.hairDriver = HairDriver::springSolver; }, kDriver},
        ChangeCase{"solver_off",
                   [] {
                     // Starts under the solver, so the edit covers switching back to the
                     // per-vertex step.
                     FurSettings s = little();
                     s.hairDriver = HairDriver::springSolver;
                     return s;
                   },
                   [](FurSettings& s) { s.hairDriver = HairDriver::hairStep; }, kDriver},
        // Several at once add up.
        ChangeCase{"preset_furgrass_from_furdog", everythingRead,
                   [](FurSettings& s) { s = *settingsForPreset("furgrass"); },
                   kImmediate | kRegrow | kHeights | kSkin | kShaders | kFins}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// A value of the same kind that differs from the one given, within limits.
void perturb(const SettingsField& field, FurSettings& s) {
  // Gives each kind of field a different value of its own kind, so every key in settingsFields can
  // be tested without knowing its meaning.
  switch (field.kind) {
    case FieldKind::integer: {
      int32_t& v = s.*field.integer;
      // Steps down unless already at the minimum, then up. Min 1 with value 1 gives 2, and value
      // 128 gives 127. Either way the value moves by one.
      v = v > field.min ? v - 1 : v + 1;
      break;
    }
    case FieldKind::decimal: {
      float& v = s.*field.decimal;
      // A positive value is halved and anything else drops by one: 0.5 becomes 0.25, 0.0 becomes
      // -1.0.
      v = v > 0.0f ? v / 2 : v - 1.0f;
      break;
    }
    case FieldKind::boolean:
      s.*field.boolean = !(s.*field.boolean);
      break;
    case FieldKind::text:
      s.*field.text += "x";
      break;
    case FieldKind::choice:
      // Takes the first listed choice that differs from the current one. A field with a single
      // choice is left equal, and the ASSERT_NE below stops the test on its key.
      for (const ChoiceName& choice : field.choices) {
        if (choice.value != field.getChoice(s)) {
          field.setChoice(s, choice.value);
          break;
        }
      }
      break;
  }
}

// A key added to the file must be given its work here.
TEST(Classify, EveryKeyAsksForSomethingWhenEverythingIsRead) {
  // Each field starts from a fresh everythingRead, so only one value differs between before and
  // after.
  for (const SettingsField& field : settingsFields()) {
    const FurSettings before = everythingRead();
    FurSettings after = before;
    perturb(field, after);
    // Fatal on purpose: a field that perturb cannot change would make the next check meaningless.
    ASSERT_NE(after, before) << fieldKey(field);
    EXPECT_TRUE(classifySettingsChange(before, after).any()) << fieldKey(field);
  }
}

}  // namespace
