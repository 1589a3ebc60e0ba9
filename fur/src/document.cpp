// Settings documents for the library's callers: the settings file's reader,
// writer, limits and change classifier, over the one document value.
#include "fur/document.h"
#include "settings/change.h"
#include "settings/settings.h"

namespace fur {

namespace {

// A read with a failure, or with no settings, yields a failure; when only the settings are absent,
// value_or supplies an empty Failure.
Result<SettingsDocument> documentRead(SettingsReadResult read) {
  Result<SettingsDocument> result;
  if (read.failure || !read.settings) {
    result.failure = read.failure.value_or(Failure{});
    return result;
  }
  // The material list is moved out of the read, which is taken by value.
  result.value = SettingsDocument{*read.settings, std::move(read.materialFur), read.animation, read.groomFile};
  return result;
}

}  // namespace

std::optional<FurPreset> presetNamed(std::string_view name) { return settingsForPreset(name); }

// A document holding only the preset: no material switches, no animation and an empty groom file
// name.
SettingsDocument documentOf(const FurPreset& fur) { return SettingsDocument{fur, {}, std::nullopt, {}}; }

Result<SettingsDocument> readDocument(const std::string& path) { return documentRead(readSettingsFile(path)); }

Result<SettingsDocument> parseDocument(std::string_view text, const std::string& name) {
  return documentRead(parseSettingsText(text, name));
}

std::string formatDocument(const SettingsDocument& document) {
  return formatSettings(document.fur, document.materials, document.animation, document.groomFile);
}

std::optional<Failure> writeDocument(const std::string& path, const SettingsDocument& document) {
  return writeSettingsFile(path, document.fur, document.materials, document.animation, document.groomFile);
}

// Only the first problem is reported, and the fur settings are checked before the animation.
std::optional<Failure> validateDocument(const SettingsDocument& document) {
  if (const auto problem = validateSettings(document.fur))
    return Failure{{Message{Stream::err, problem->key + ": " + problem->problem + "\n"}}};
  // The range is written as a negated test so that a NaN speed fails too, since every comparison
  // with NaN is false; a speed of -0.5 is reported.
  if (document.animation &&
      !(document.animation->speed >= 0.0 && document.animation->speed <= kMaxClipSpeed))
    return Failure{{Message{Stream::err, "animation.speed: " + std::to_string(document.animation->speed) +
                                              " is outside 0 to " + std::to_string(kMaxClipSpeed) + "\n"}}};
  // No value means the document is valid.
  return std::nullopt;
}

FurChange compareFur(const FurPreset& from, const FurPreset& to) { return classifySettingsChange(from, to); }

// The fur is classified field by field, while materials, animation and groom only record equal or
// different.
DocumentChange compareDocuments(const SettingsDocument& from, const SettingsDocument& to) {
  DocumentChange change;
  change.fur = compareFur(from.fur, to.fur);
  change.materials = from.materials != to.materials;
  // The optionals compare equal when both are empty; when only one is empty they differ.
  change.animation = from.animation != to.animation;
  change.groom = from.groomFile != to.groomFile;
  return change;
}

}  // namespace fur
