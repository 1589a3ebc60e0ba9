// Settings changes classified into the work they ask for: one row per kind of
// edit, the values nothing reads, the implications between the kinds of
// work, and every key of the file asking for something.
#include "settings/change.h"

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
FurPreset everythingRead() {
  // Starts from furdog and switches on the skin texture, with a path, and fins, so that values
  // gated by those switches are read. The lookup is dereferenced unchecked, so these tests need
  // "furdog" to be a known preset.
  FurPreset s = *settingsForPreset("furdog");
  s.surface.useSkinTexture = true;
  s.surface.skinTexturePath = "skin.png";
  s.surface.useFins = true;
  return s;
}

// The same without fins, undercoat or skin texture.
FurPreset little() {
  // Built from everythingRead, so the undercoat values and the skin path stay set but are read by
  // nothing. The "while off" rows and the "_on" rows depend on exactly that.
  FurPreset s = everythingRead();
  s.surface.useFins = false;
  s.growth.withUndercoat = false;
  s.surface.useSkinTexture = false;
  return s;
}

// Shorthands for the expected records.
enum Work : unsigned {
  // One bit per flag of SettingsChange, in the order PrintTo lists them, so a row's expected work
  // is an OR of bits. kNothing expects all eight flags false.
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

// Sets each flag exactly when its bit is present. For example, kRegrow | kHeights = 2 | 4 = 6
// gives regrowShells and rebuildHeights true and the other six false.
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

// One row: base builds the settings before the edit, edit changes a copy of them, and work is the
// expected bit set. name also becomes the gtest test name, so it must be unique and use only
// letters, digits and underscores.
struct ChangeCase {
  const char* name;
  FurPreset (*base)();
  void (*edit)(FurPreset&);
  unsigned work;
};

// Prints only the row's name, so a failing row is reported by name rather than by its function
// pointers.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class Classify : public ::testing::TestWithParam<ChangeCase> {};

// The edit is applied to a copy of the base, so classify compares two records that differ only by
// that edit. A mismatch prints both records through the PrintTo above.
TEST_P(Classify, AsksForExactlyThisWork) {
  const ChangeCase& c = GetParam();
  const FurPreset before = c.base();
  FurPreset after = before;
  c.edit(after);
  EXPECT_EQ(classifySettingsChange(before, after), expected(c.work));
}

// The expected work depends on the base as well as the edit. shell_count asks for fins work only
// from everythingRead, where fins are on. Several edits add up as an OR of their bits, as the
// final preset row shows.
INSTANTIATE_TEST_SUITE_P(
    Edits, Classify,
    ::testing::Values(
        ChangeCase{"unchanged", everythingRead, [](FurPreset&) {}, kNothing},
        // Read each frame.
        ChangeCase{"spacing", little, [](FurPreset& s) { s.surface.shellSpacing *= 2; }, kImmediate},
        ChangeCase{"gravity_on", little, [](FurPreset& s) { s.dynamics.gravityOn = true; }, kImmediate},
        ChangeCase{"gravity_strength", little, [](FurPreset& s) { s.dynamics.gravityStrength = -9.0f; }, kImmediate},
        ChangeCase{"spring", little, [](FurPreset& s) { s.dynamics.hairSpring = 1.0f; }, kImmediate},
        ChangeCase{"damping", little, [](FurPreset& s) { s.dynamics.hairDamping = 0.5f; }, kImmediate},
        ChangeCase{"fur_off", everythingRead, [](FurPreset& s) { s.display.renderFur = false; }, kImmediate},
        ChangeCase{"normals", little, [](FurPreset& s) { s.display.showNormals = true; }, kImmediate},
        ChangeCase{"hair_directions", little, [](FurPreset& s) { s.display.showHairDirections = true; }, kImmediate},
        ChangeCase{"wireframe", little, [](FurPreset& s) { s.display.showWireframe = true; }, kImmediate},
        // The strand volume.
        ChangeCase{"shell_count", little, [](FurPreset& s) { s.growth.shellCount = 20; }, kRegrow | kHeights},
        ChangeCase{"shell_count_with_fins", everythingRead, [](FurPreset& s) { s.growth.shellCount = 20; },
                   kRegrow | kHeights | kFins},
        ChangeCase{"texture_size", little, [](FurPreset& s) { s.growth.textureSize = 64; }, kRegrow},
        ChangeCase{"density", little, [](FurPreset& s) { s.growth.strandDensity = 3; }, kRegrow},
        ChangeCase{"bend", little, [](FurPreset& s) { s.growth.strandBend = 2; }, kRegrow},
        ChangeCase{"length_variation", little, [](FurPreset& s) { s.growth.strandLengthVariation = 2; }, kRegrow},
        ChangeCase{"undercoat_on", little, [](FurPreset& s) { s.growth.withUndercoat = true; }, kRegrow},
        ChangeCase{"undercoat_off_with_fins", everythingRead, [](FurPreset& s) { s.growth.withUndercoat = false; },
                   kRegrow | kFins},
        ChangeCase{"undercoat_height", everythingRead, [](FurPreset& s) { s.growth.undercoatHeight = 4; },
                   kRegrow | kFins},
        ChangeCase{"undercoat_density", everythingRead, [](FurPreset& s) { s.growth.undercoatDensity = 9; },
                   kRegrow | kFins},
        ChangeCase{"undercoat_bend", everythingRead, [](FurPreset& s) { s.growth.undercoatBend = 1; }, kRegrow | kFins},
        ChangeCase{"undercoat_variation", everythingRead, [](FurPreset& s) { s.growth.undercoatLengthVariation = 1; },
                   kRegrow | kFins},
        // Values nothing reads while their switch is off.
        ChangeCase{"undercoat_values_while_off", little,
                   [](FurPreset& s) {
                     // All four undercoat values change while little has withUndercoat off, and
                     // the row still expects no work at all.
                     s.growth.undercoatHeight = 4;
                     s.growth.undercoatDensity = 9;
                     s.growth.undercoatBend = 1;
                     s.growth.undercoatLengthVariation = 1;
                   },
                   kNothing},
        ChangeCase{"skin_file_while_untextured", little, [](FurPreset& s) { s.surface.skinTexturePath = "other.png"; },
                   kNothing},
        // Height table, skin, shaders.
        ChangeCase{"height_exponent", everythingRead, [](FurPreset& s) { s.surface.shellHeightExponent = 2.0f; },
                   kHeights},
        ChangeCase{"skin_on", little, [](FurPreset& s) { s.surface.useSkinTexture = true; }, kSkin},
        ChangeCase{"skin_off_with_fins", everythingRead, [](FurPreset& s) { s.surface.useSkinTexture = false; },
                   kSkin | kFins},
        ChangeCase{"skin_file", little,
                   [](FurPreset& s) {
                     // Turning texturing on and changing its path in the same edit still asks only
                     // for skin work, the same as turning it on alone.
                     s.surface.useSkinTexture = true;
                     s.surface.skinTexturePath = "a.tga";
                   },
                   kSkin},
        ChangeCase{"skin_file_with_fins", everythingRead, [](FurPreset& s) { s.surface.skinTexturePath = "other.png"; },
                   kSkin | kFins},
        ChangeCase{"shaders", everythingRead, [](FurPreset& s) { s.surface.shaders = ShaderPair::grass; }, kShaders},
        // Fins, mesh, driver.
        ChangeCase{"fins_on", little, [](FurPreset& s) { s.surface.useFins = true; }, kFins},
        ChangeCase{"fins_off", everythingRead, [](FurPreset& s) { s.surface.useFins = false; }, kFins},
        ChangeCase{"mesh_build", little, [](FurPreset& s) { s.surface.meshBuild = MeshBuild::verticesPerTriangle; },
                   kMesh | kRegrow},
        ChangeCase{"mesh_build_with_fins", everythingRead,
                   [](FurPreset& s) { s.surface.meshBuild = MeshBuild::verticesPerTriangle; }, kMesh | kRegrow | kFins},
        ChangeCase{"mesh_build_under_solver",
                   [] {
                     // Starts under the spring solver, so the mesh change here also asks for
                     // driver work on top of mesh and regrow.
                     FurPreset s = little();
                     s.dynamics.hairDriver = HairDriver::springSolver;
                     return s;
                   },
                   [](FurPreset& s) { s.surface.meshBuild = MeshBuild::verticesPerTriangle; }, kMesh | kRegrow | kDriver},
        ChangeCase{"solver_on", little, [](FurPreset& s) { s.dynamics.hairDriver = HairDriver::springSolver; }, kDriver},
        ChangeCase{"solver_off",
                   [] {
                     // Starts with the solver on, so setting hairStep afterwards is a real change
                     // of driver.
                     FurPreset s = little();
                     s.dynamics.hairDriver = HairDriver::springSolver;
                     return s;
                   },
                   [](FurPreset& s) { s.dynamics.hairDriver = HairDriver::hairStep; }, kDriver},
        // Several at once add up.
        ChangeCase{"preset_furgrass_from_furdog", everythingRead,
                   [](FurPreset& s) { s = *settingsForPreset("furgrass"); },
                   kImmediate | kRegrow | kHeights | kSkin | kShaders | kFins}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// A value of the same kind that differs from the one given, within limits.
void perturb(const SettingsField& field, FurPreset& s) {
  // Gives the field a different value of the same kind. An integer steps down if above its min,
  // otherwise up: with min 1, a value of 30 becomes 29 and a value of 1 becomes 2. A positive
  // decimal halves, so 0.001 becomes 0.0005; zero or a negative value drops by 1.0. Text gets an
  // "x" appended. A choice takes the first listed value that differs from the current one.
  switch (field.kind) {
    case FieldKind::integer: {
      int32_t& v = field.integer(s);
      v = v > field.min ? v - 1 : v + 1;
      break;
    }
    case FieldKind::decimal: {
      float& v = field.decimal(s);
      v = v > 0.0f ? v / 2 : v - 1.0f;
      break;
    }
    case FieldKind::boolean:
      field.boolean(s) = !(field.boolean(s));
      break;
    case FieldKind::text:
      field.text(s) += "x";
      break;
    case FieldKind::choice:
      // If every listed choice equals the current value, nothing changes; the ASSERT_NE in the
      // test below then fails for that key.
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
  // Each field starts from a fresh everythingRead, so earlier perturbations never carry over. The
  // ASSERT_NE keeps the check from passing on an edit that changed nothing. any() must then find
  // at least one flag set, and the key is printed on failure.
  for (const SettingsField& field : settingsFields()) {
    const FurPreset before = everythingRead();
    FurPreset after = before;
    perturb(field, after);
    ASSERT_NE(after, before) << fieldKey(field);
    EXPECT_TRUE(classifySettingsChange(before, after).any()) << fieldKey(field);
  }
}

}  // namespace
