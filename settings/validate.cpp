// Validation: every value within its limits, the bends within the squares of
// their heights (the growth divides by height^2 / bend), and a skin texture
// name that a saved file can carry.
#include <cstdint>
#include <string>

#include "settings/fields.h"
#include "settings/settings.h"

namespace {

// The strand lean divides by height^2 / bend, which must not be 0.
std::optional<std::string> bendProblem(int32_t bend, const char* heightKey, int32_t height) {
  const int64_t h = height;
  if (h * h / bend >= 1) return std::nullopt;
  return std::to_string(bend) + " is larger than the square of " + heightKey + " (" + std::to_string(height) + ")";
}

// Whether text is well-formed UTF-8 (what TOML files hold).
bool isUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    uint32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    if (text.size() - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

std::optional<std::string> textProblem(const std::string& text) {
  if (text.find('\0') != std::string::npos) return std::string("holds a NUL character");
  if (!isUtf8(text)) return std::string("is not valid UTF-8");
  return std::nullopt;
}

}  // namespace

std::optional<SettingsProblem> validateSettings(const FurPreset& s) {
  for (const SettingsField& field : settingsFields()) {
    const std::string key = fieldKey(field);
    std::optional<std::string> problem;
    switch (field.kind) {
      case FieldKind::integer:
        problem = integerProblem(field, field.integer(s));
        break;
      case FieldKind::decimal:
        problem = decimalProblem(field, field.decimal(s));
        break;
      case FieldKind::text:
        problem = textProblem(field.text(s));
        break;
      case FieldKind::choice:
        if (choiceName(field, field.getChoice(s))[0] == '?') problem = "is not a known value";
        break;
      case FieldKind::boolean:
        break;
    }
    if (problem) return SettingsProblem{key, *problem, ""};
    // Checks that involve an earlier key, at the later one.
    if (field.integer && &field.integer(s) == &s.growth.strandBend) {
      if (auto p = bendProblem(s.growth.strandBend, "shells.count", s.growth.shellCount)) {
        return SettingsProblem{key, *p, "shells.count"};
      }
    }
    if (field.integer && &field.integer(s) == &s.growth.undercoatBend) {
      if (auto p = bendProblem(s.growth.undercoatBend, "undercoat.height", s.growth.undercoatHeight)) {
        return SettingsProblem{key, *p, "undercoat.height"};
      }
    }
    if (field.text && &field.text(s) == &s.surface.skinTexturePath && s.surface.useSkinTexture && s.surface.skinTexturePath.empty()) {
      return SettingsProblem{key, "must name a file when skin.textured is true", "skin.textured"};
    }
  }
  return std::nullopt;
}
