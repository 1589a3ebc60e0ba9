// The settings keys: names, kinds, limits and comments of every value.
#include "settings/fields.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr ChoiceName kMeshBuilds[] = {{"shared", int(MeshBuild::sharedVertices)},
                                      {"separate", int(MeshBuild::verticesPerTriangle)}};
constexpr ChoiceName kShaderPairs[] = {{"fur", int(ShaderPair::fur)}, {"grass", int(ShaderPair::grass)}};
constexpr ChoiceName kHairDrivers[] = {{"hair_step", int(HairDriver::hairStep)},
                                       {"spring_solver", int(HairDriver::springSolver)}};

// Bends are bounded again by the square of their heights in validation.
constexpr double kMaxBend = double(kMaxShells) * kMaxShells;

SettingsField integerField(const char* section, const char* name, int32_t FurSettings::*member, double min,
                           double max, const char* comment) {
  SettingsField f{section, name, FieldKind::integer, comment};
  f.integer = member;
  f.min = min;
  f.max = max;
  return f;
}

SettingsField decimalField(const char* section, const char* name, float FurSettings::*member, double min,
                           bool minExclusive, double max, const char* comment) {
  SettingsField f{section, name, FieldKind::decimal, comment};
  f.decimal = member;
  f.min = min;
  f.max = max;
  f.minExclusive = minExclusive;
  return f;
}

SettingsField booleanField(const char* section, const char* name, bool FurSettings::*member, const char* comment) {
  SettingsField f{section, name, FieldKind::boolean, comment};
  f.boolean = member;
  return f;
}

SettingsField textField(const char* section, const char* name, std::string FurSettings::*member,
                        const char* comment) {
  SettingsField f{section, name, FieldKind::text, comment};
  f.text = member;
  return f;
}

template <typename Enum, Enum FurSettings::*member>
SettingsField choiceField(const char* section, const char* name, std::span<const ChoiceName> choices,
                          const char* comment) {
  SettingsField f{section, name, FieldKind::choice, comment};
  f.getChoice = [](const FurSettings& s) { return int(s.*member); };
  f.setChoice = [](FurSettings& s, int value) { s.*member = Enum(value); };
  f.choices = choices;
  return f;
}

const std::array kFields = {
    integerField("shells", "count", &FurSettings::shellCount, 1, kMaxShells, "1 to 128"),
    decimalField("shells", "spacing", &FurSettings::shellSpacing, 0.0, true, 0.1,
                 "distance between shells, above 0 to 0.1"),
    integerField("shells", "texture_size", &FurSettings::textureSize, 1, kMaxTextureSize,
                 "texels per side, 1 to 256"),
    decimalField("shells", "height_exponent", &FurSettings::shellHeightExponent, 0.0, true, 10.0,
                 "shell shading h^e, above 0 to 10"),
    integerField("strands", "density", &FurSettings::strandDensity, 1, 1000,
                 "one texel in this many roots a strand, 1 to 1000"),
    integerField("strands", "bend", &FurSettings::strandBend, 1, kMaxBend, "1 to shells.count^2"),
    integerField("strands", "length_variation", &FurSettings::strandLengthVariation, 1, 1000, "1 to 1000"),
    booleanField("undercoat", "enabled", &FurSettings::withUndercoat, "a second, shorter coat"),
    integerField("undercoat", "height", &FurSettings::undercoatHeight, 1, kMaxShells, "layers, 1 to 128"),
    integerField("undercoat", "density", &FurSettings::undercoatDensity, 1, 1000, "1 to 1000"),
    integerField("undercoat", "bend", &FurSettings::undercoatBend, 1, kMaxBend, "1 to undercoat.height^2"),
    integerField("undercoat", "length_variation", &FurSettings::undercoatLengthVariation, 1, 1000, "1 to 1000"),
    booleanField("skin", "textured", &FurSettings::useSkinTexture, "draw the skin with the texture below"),
    textField("skin", "texture", &FurSettings::skinTexturePath, "TGA, PNG or JPEG file"),
    choiceField<MeshBuild, &FurSettings::meshBuild>("surface", "mesh", kMeshBuilds,
                                                    "shared or separate (three vertices per triangle)"),
    booleanField("surface", "fins", &FurSettings::useFins, "fins along the silhouette edges"),
    choiceField<ShaderPair, &FurSettings::shaders>("surface", "shaders", kShaderPairs, "fur or grass"),
    choiceField<HairDriver, &FurSettings::hairDriver>("dynamics", "driver", kHairDrivers,
                                                      "hair_step or spring_solver"),
    booleanField("dynamics", "gravity", &FurSettings::gravityOn, "gravity bends the hair"),
    decimalField("dynamics", "gravity_strength", &FurSettings::gravityStrength, -100.0, false, 100.0,
                 "along +y, negative pulls down; -100 to 100"),
    decimalField("dynamics", "spring", &FurSettings::hairSpring, 0.0, false, 100.0,
                 "pull back to the normal, 0 to 100"),
    decimalField("dynamics", "damping", &FurSettings::hairDamping, 0.0, false, 1.0,
                 "share of the velocity kept per step, 0 to 1"),
    booleanField("view", "fur", &FurSettings::renderFur, "shells drawn"),
    booleanField("view", "normals", &FurSettings::showNormals, "vertex and face normals drawn"),
    booleanField("view", "hair_directions", &FurSettings::showHairDirections, "hair directions drawn"),
    booleanField("view", "wireframe", &FurSettings::showWireframe, "triangle edges drawn"),
};

// Numbers in messages: the shortest text, without a forced ".0".
std::string numberText(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string numberText(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string limitText(double value) { return numberText(value); }

std::string rangeProblem(const std::string& value, const SettingsField& field) {
  if (field.minExclusive) {
    return value + " must be above " + limitText(field.min) + " and at most " + limitText(field.max);
  }
  return value + " is outside " + limitText(field.min) + " to " + limitText(field.max);
}

}  // namespace

std::span<const SettingsField> settingsFields() { return kFields; }

std::string fieldKey(const SettingsField& field) { return std::string(field.section) + "." + field.name; }

const SettingsField* findField(std::string_view section, std::string_view name) {
  for (const SettingsField& field : kFields) {
    if (section == field.section && name == field.name) return &field;
  }
  return nullptr;
}

bool isSettingsSection(std::string_view name) {
  for (const SettingsField& field : kFields) {
    if (name == field.section) return true;
  }
  return false;
}

std::optional<std::string> integerProblem(const SettingsField& field, int64_t value) {
  if (double(value) >= field.min && double(value) <= field.max) return std::nullopt;
  return std::to_string(value) + " is outside " + std::to_string(int64_t(field.min)) + " to " +
         std::to_string(int64_t(field.max));
}

std::optional<std::string> decimalProblem(const SettingsField& field, double value) {
  if (std::isnan(value)) return std::string("nan is not a number");
  if (std::isinf(value)) return std::string(value > 0 ? "inf" : "-inf") + " is not a finite number";
  // Beyond the float range the value has no float to become.
  if (std::fabs(value) > double(std::numeric_limits<float>::max())) return rangeProblem(numberText(value), field);
  const float f = static_cast<float>(value);
  const float min = static_cast<float>(field.min);
  const float max = static_cast<float>(field.max);
  const bool belowMin = field.minExclusive ? !(f > min) : f < min;
  if (!belowMin && f <= max) return std::nullopt;
  return rangeProblem(numberText(f), field);
}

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
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

const char* choiceName(const SettingsField& field, int value) {
  for (const ChoiceName& choice : field.choices) {
    if (choice.value == value) return choice.name;
  }
  return "?";
}
