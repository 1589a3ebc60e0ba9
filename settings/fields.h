// The table of settings keys that the reader, the writer and validation share:
// one row per value with its section, name, kind, place in the record and
// limits, in the order the file lists them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "settings/settings.h"

enum class FieldKind { integer, decimal, boolean, text, choice };

struct ChoiceName {
  const char* name;
  int value;
};

// Where a field's value lives in the preset (a member of one of its parts).
template <typename T>
struct FieldPlace {
  T& (*place)(FurPreset&) = nullptr;

  T& operator()(FurPreset& preset) const { return place(preset); }
  const T& operator()(const FurPreset& preset) const { return place(const_cast<FurPreset&>(preset)); }
  explicit operator bool() const { return place != nullptr; }
};

struct SettingsField {
  const char* section;
  const char* name;
  FieldKind kind;
  const char* comment;  // written after the value in a saved file
  FieldPlace<int32_t> integer = {};
  FieldPlace<float> decimal = {};
  FieldPlace<bool> boolean = {};
  FieldPlace<std::string> text = {};
  int (*getChoice)(const FurPreset&) = nullptr;
  void (*setChoice)(FurPreset&, int) = nullptr;
  std::span<const ChoiceName> choices = {};  // a choice's names; an integer's named values
  // Limits of integers and decimals; minExclusive for decimals that must be
  // greater than min.
  double min = 0.0;
  double max = 0.0;
  bool minExclusive = false;
};

// Every key, in file order; sections appear in one run each.
std::span<const SettingsField> settingsFields();

// "section.name".
std::string fieldKey(const SettingsField& field);

// The field of a section and name, or null.
const SettingsField* findField(std::string_view section, std::string_view name);

// Whether a name is one of the sections.
bool isSettingsSection(std::string_view name);

// The limit problem of one integer or decimal value, or nothing. Decimals
// are judged as the float they become.
std::optional<std::string> integerProblem(const SettingsField& field, int64_t value);
std::optional<std::string> decimalProblem(const SettingsField& field, double value);

// The shortest decimal text that reads back as exactly this float (always
// with a '.' or an exponent, so TOML reads it as a decimal).
std::string decimalText(float value);

// The name of a choice value, or "?" for a value the table does not list.
const char* choiceName(const SettingsField& field, int value);
