// Writing settings: every key in table order under its section, each with
// a short comment on its range, then the materials' fur switches, in a form
// the reader takes back exactly.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>

#include "settings/fields.h"
#include "settings/settings.h"

namespace {

// A TOML basic string: quotes, backslashes and control characters escaped.
std::string tomlString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string valueText(const SettingsField& field, const FurPreset& s) {
  switch (field.kind) {
    case FieldKind::integer:
      for (const ChoiceName& named : field.choices) {
        if (named.value == field.integer(s)) return tomlString(named.name);
      }
      return std::to_string(field.integer(s));
    case FieldKind::decimal:
      return decimalText(field.decimal(s));
    case FieldKind::boolean:
      return field.boolean(s) ? "true" : "false";
    case FieldKind::text:
      return tomlString(field.text(s));
    case FieldKind::choice:
      return tomlString(choiceName(field, field.getChoice(s)));
  }
  return "";
}

// A material's name as a TOML key: bare where TOML allows it, else quoted.
std::string tomlKey(const std::string& name) {
  const bool bare = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
  });
  return bare ? name : tomlString(name);
}

std::string materialsText(std::span<const MaterialFur> materials) {
  if (materials.empty()) return "";
  std::string out = "\n[materials]                      # fur per material of the model, by name\n";
  std::set<std::string> written;
  for (const MaterialFur& material : materials) {
    // A name the model repeats is one key: its first switch stands.
    if (!written.insert(material.name).second) continue;
    out += tomlKey(material.name) + " = " + (material.furred ? "true" : "false") + "\n";
  }
  return out;
}

std::string animationText(const std::optional<AnimationSetting>& animation) {
  if (!animation) return "";
  std::string out = "\n[animation]                      # the clip an animated model plays\n";
  if (animation->clip) out += "clip = " + tomlString(*animation->clip) + "\n";
  char speed[40];
  std::snprintf(speed, sizeof speed, "%.17g", animation->speed);
  // A whole number keeps a decimal point, as the other decimals do.
  std::string text = speed;
  if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
  return out + "speed = " + text + "\n";
}

}  // namespace

std::string formatSettings(const FurPreset& settings, std::span<const MaterialFur> materials,
                           const std::optional<AnimationSetting>& animation, std::string_view groomFile) {
  std::string out = "# Fur settings: every value of the panel. A file may instead name a base\n"
                    "# preset (preset = \"furdog\") and give only the keys it changes.\n";
  if (!groomFile.empty()) {
    out += "\ngroom = " + tomlString(std::string(groomFile)) + "  # the groom painted on the model, beside this file\n";
  }
  const char* section = "";
  for (const SettingsField& field : settingsFields()) {
    if (std::strcmp(section, field.section) != 0) {
      section = field.section;
      out += std::string("\n[") + section + "]\n";
    }
    std::string line = std::string(field.name) + " = " + valueText(field, settings);
    if (line.size() < 32) line.resize(32, ' ');
    out += line + " # " + field.comment + "\n";
  }
  return out + animationText(animation) + materialsText(materials);
}

std::optional<Failure> writeSettingsFile(const std::string& path, const FurPreset& settings,
                                         std::span<const MaterialFur> materials,
                                         const std::optional<AnimationSetting>& animation, std::string_view groomFile) {
  // Written beside the target and renamed over it, so that a failed save
  // never leaves a half-written file in its place.
  const std::string text = formatSettings(settings, materials, animation, groomFile);
  const std::string partial = path + ".partial";
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (out) out.close();
  if (!out || std::rename(partial.c_str(), path.c_str()) != 0) {
    const int error = errno;
    std::remove(partial.c_str());
    return Failure{{Message{Stream::err, path + ": cannot write settings (" + std::strerror(error) + ")\n"}},
                   kSettingsExitStatus};
  }
  return std::nullopt;
}
