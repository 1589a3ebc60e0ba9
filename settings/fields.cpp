// The settings keys: names, kinds, limits and comments of every value.
#include "settings/fields.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Each name in the text maps to its enum as an int; choiceField and choiceName search these
// tables.
constexpr ChoiceName kMeshBuilds[] = {{"shared", int(MeshBuild::sharedVertices)},
                                      {"separate", int(MeshBuild::verticesPerTriangle)}};
constexpr ChoiceName kShaderPairs[] = {{"fur", int(ShaderPair::fur)}, {"grass", int(ShaderPair::grass)}};
// Named values of an integer field; every other value is a number.
constexpr ChoiceName kShellDetails[] = {{"full", kShellDetailFull}, {"automatic", kShellDetailAutomatic}};
constexpr ChoiceName kHairDrivers[] = {{"hair_step", int(HairDriver::hairStep)},
                                       {"spring_solver", int(HairDriver::springSolver)}};

// Bends are bounded again by the square of their heights in validation.
constexpr double kMaxBend = double(kMaxShells) * kMaxShells;

// Each builder sets only the member place for its kind. Limits are kept as doubles so integer and
// decimal fields share them.
SettingsField integerField(const char* section, const char* name, FieldPlace<int32_t> member, double min,
                           double max, const char* comment) {
  SettingsField f{section, name, FieldKind::integer, comment};
  f.integer = member;
  f.min = min;
  f.max = max;
  return f;
}

// An integer that may also be one of a few names (kept outside its limits).
SettingsField namedIntegerField(const char* section, const char* name, FieldPlace<int32_t> member,
                                std::span<const ChoiceName> names, double min, double max, const char* comment) {
  // integerProblem accepts these named values even when they lie outside min to max.
  SettingsField f = integerField(section, name, member, min, max, comment);
  f.choices = names;
  return f;
}

SettingsField decimalField(const char* section, const char* name, FieldPlace<float> member, double min,
                           bool minExclusive, double max, const char* comment) {
  SettingsField f{section, name, FieldKind::decimal, comment};
  f.decimal = member;
  f.min = min;
  f.max = max;
  // With minExclusive the minimum itself is refused; decimalProblem and rangeProblem read it.
  f.minExclusive = minExclusive;
  return f;
}

SettingsField booleanField(const char* section, const char* name, FieldPlace<bool> member, const char* comment) {
  SettingsField f{section, name, FieldKind::boolean, comment};
  f.boolean = member;
  return f;
}

SettingsField textField(const char* section, const char* name, FieldPlace<std::string> member,
                        const char* comment) {
  SettingsField f{section, name, FieldKind::text, comment};
  f.text = member;
  return f;
}

// The place of a member of one part of the preset.
#define FUR_PLACE(part, member) {[](FurPreset& preset) -> auto& { return preset.part.member; }}

// The part and member pointers are template arguments, so the lambdas capture nothing. The value
// crosses as an int through s.*part.*member.
template <typename Part, Part FurPreset::*part, typename Enum, Enum Part::*member>
SettingsField choiceField(const char* section, const char* name, std::span<const ChoiceName> choices,
                          const char* comment) {
  SettingsField f{section, name, FieldKind::choice, comment};
  f.getChoice = [](const FurPreset& s) { return int(s.*part.*member); };
  f.setChoice = [](FurPreset& s, int value) { s.*part.*member = Enum(value); };
  f.choices = choices;
  return f;
}

// findField and isSettingsSection search this array in order, and settingsFields hands it out as
// it is. Example limit: shells.spacing refuses 0 but takes 0.1.
const std::array kFields = {
    integerField("shells", "count", FUR_PLACE(growth, shellCount), 1, kMaxShells, "1 to 128"),
    decimalField("shells", "spacing", FUR_PLACE(surface, shellSpacing), 0.0, true, 0.1,
                 "distance between shells, above 0 to 0.1"),
    integerField("shells", "texture_size", FUR_PLACE(growth, textureSize), 1, kMaxTextureSize,
                 "texels per side, 1 to 256"),
    decimalField("shells", "height_exponent", FUR_PLACE(surface, shellHeightExponent), 0.0, true, 10.0,
                 "shell shading h^e, above 0 to 10"),
    integerField("strands", "density", FUR_PLACE(growth, strandDensity), 1, 1000,
                 "one texel in this many roots a strand, 1 to 1000"),
    integerField("strands", "bend", FUR_PLACE(growth, strandBend), 1, kMaxBend, "1 to shells.count^2"),
    integerField("strands", "length_variation", FUR_PLACE(growth, strandLengthVariation), 1, 1000, "1 to 1000"),
    booleanField("undercoat", "enabled", FUR_PLACE(growth, withUndercoat), "a second, shorter coat"),
    integerField("undercoat", "height", FUR_PLACE(growth, undercoatHeight), 1, kMaxShells, "layers, 1 to 128"),
    integerField("undercoat", "density", FUR_PLACE(growth, undercoatDensity), 1, 1000, "1 to 1000"),
    integerField("undercoat", "bend", FUR_PLACE(growth, undercoatBend), 1, kMaxBend, "1 to undercoat.height^2"),
    integerField("undercoat", "length_variation", FUR_PLACE(growth, undercoatLengthVariation), 1, 1000, "1 to 1000"),
    booleanField("skin", "textured", FUR_PLACE(surface, useSkinTexture), "draw the skin with the texture below"),
    textField("skin", "texture", FUR_PLACE(surface, skinTexturePath),
              "image file: TGA, PNG, JPEG, BMP, GIF, PSD, HDR, PIC or PNM"),
    choiceField<FurSurface, &FurPreset::surface, MeshBuild, &FurSurface::meshBuild>("surface", "mesh", kMeshBuilds,
                                                    "shared or separate (three vertices per triangle)"),
    booleanField("surface", "fins", FUR_PLACE(surface, useFins), "fins along the silhouette edges"),
    choiceField<FurSurface, &FurPreset::surface, ShaderPair, &FurSurface::shaders>("surface", "shaders", kShaderPairs, "fur or grass"),
    namedIntegerField("surface", "detail", FUR_PLACE(surface, shellDetail), kShellDetails, kMinShellTriangles,
                      kMaxShellTriangles, "shell triangles: \"full\", \"automatic\" or a budget"),
    booleanField("surface", "shells_by_screen_size", FUR_PLACE(surface, shellsByScreenSize),
                 "fewer shells while the fur spans few pixels"),
    choiceField<FurDynamics, &FurPreset::dynamics, HairDriver, &FurDynamics::hairDriver>("dynamics", "driver", kHairDrivers,
                                                      "hair_step or spring_solver"),
    booleanField("dynamics", "gravity", FUR_PLACE(dynamics, gravityOn), "gravity bends the hair"),
    decimalField("dynamics", "gravity_strength", FUR_PLACE(dynamics, gravityStrength), -100.0, false, 100.0,
                 "along +y, negative pulls down; -100 to 100"),
    decimalField("dynamics", "spring", FUR_PLACE(dynamics, hairSpring), 0.0, false, 100.0,
                 "pull back to the normal, 0 to 100"),
    decimalField("dynamics", "damping", FUR_PLACE(dynamics, hairDamping), 0.0, false, 1.0,
                 "share of the velocity kept per step, 0 to 1"),
    booleanField("view", "fur", FUR_PLACE(display, renderFur), "shells drawn"),
    booleanField("view", "normals", FUR_PLACE(display, showNormals), "vertex and face normals drawn"),
    booleanField("view", "hair_directions", FUR_PLACE(display, showHairDirections), "hair directions drawn"),
    booleanField("view", "wireframe", FUR_PLACE(display, showWireframe), "triangle edges drawn"),
};

#undef FUR_PLACE

// Numbers in messages: the shortest text, without a forced ".0".
std::string numberText(double value) {
  // to_chars without a format writes the shortest text that reads back to the same value, so 10.0
  // becomes "10".
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// The float overload gives the float's shortest text, so 0.1f reads "0.1" rather than the digits
// of its double.
std::string numberText(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string limitText(double value) { return numberText(value); }

// Spacing 0 reads "0 must be above 0 and at most 0.1"; count 200 reads "200 is outside 1 to 128".
std::string rangeProblem(const std::string& value, const SettingsField& field) {
  if (field.minExclusive) {
    return value + " must be above " + limitText(field.min) + " and at most " + limitText(field.max);
  }
  return value + " is outside " + limitText(field.min) + " to " + limitText(field.max);
}

}  // namespace

std::span<const SettingsField> settingsFields() { return kFields; }

// Example: "shells.count".
std::string fieldKey(const SettingsField& field) { return std::string(field.section) + "." + field.name; }

// Returns nullptr when no field has that section and name.
const SettingsField* findField(std::string_view section, std::string_view name) {
  for (const SettingsField& field : kFields) {
    if (section == field.section && name == field.name) return &field;
  }
  return nullptr;
}

// A section is known when any field belongs to it.
bool isSettingsSection(std::string_view name) {
  for (const SettingsField& field : kFields) {
    if (name == field.section) return true;
  }
  return false;
}

std::optional<std::string> integerProblem(const SettingsField& field, int64_t value) {
  // The comparison is done in double. The message writes the limits as whole numbers.
  if (double(value) >= field.min && double(value) <= field.max) return std::nullopt;
  for (const ChoiceName& named : field.choices) {
    if (named.value == value) return std::nullopt;
  }
  return std::to_string(value) + " is outside " + std::to_string(int64_t(field.min)) + " to " +
         std::to_string(int64_t(field.max));
}

std::optional<std::string> decimalProblem(const SettingsField& field, double value) {
  // NaN and infinities get their own messages before any range test.
  if (std::isnan(value)) return std::string("nan is not a number");
  if (std::isinf(value)) return std::string(value > 0 ? "inf" : "-inf") + " is not a finite number";
  // Beyond the float range the value has no float to become.
  if (std::fabs(value) > double(std::numeric_limits<float>::max())) return rangeProblem(numberText(value), field);
  // The check is made on the value after rounding to float, the value that is stored:
  // 0.10000000001 rounds to the float of 0.1 and passes a maximum of 0.1.
  const float f = static_cast<float>(value);
  const float min = static_cast<float>(field.min);
  const float max = static_cast<float>(field.max);
  // !(f > min) also refuses values that round down onto an exclusive minimum: spacing 1e-50
  // becomes 0.0f and is not above 0.
  const bool belowMin = field.minExclusive ? !(f > min) : f < min;
  if (!belowMin && f <= max) return std::nullopt;
  return rangeProblem(numberText(f), field);
}

// Writes a float as text that reads back as the same float.
std::string decimalText(float value) {
  char text[64];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  std::string s(text, end);
  // The reader takes the text as a double and rounds that to float: in the
  // rare case the two roundings differ, write the float's exact double.
  if (static_cast<float>(std::strtod(s.c_str(), nullptr)) != value) {
    end = std::to_chars(text, text + sizeof text, static_cast<double>(value)).ptr;
    s.assign(text, end);
  }
  // "2" becomes "2.0" so TOML reads a float rather than an integer. Text with a point, an exponent
  // or the n of nan and inf is left as it is.
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

// Returns "?" for a value that has no name.
const char* choiceName(const SettingsField& field, int value) {
  for (const ChoiceName& choice : field.choices) {
    if (choice.value == value) return choice.name;
  }
  return "?";
}
