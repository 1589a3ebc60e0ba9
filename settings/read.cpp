// Reading a settings file: toml++ parses, then every key is checked for its
// name and type, applied on top of the base preset (or required, without
// one), and the result validated. Problems are collected and the one on the
// earliest line is reported, so the message does not depend on the parser's
// key order; nothing is returned unless the whole file is good.
#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "presets/presets.h"
#include "settings/asciitoml.h"
#include "settings/fields.h"
#include "settings/settings.h"

// toml++ 3.3 states some of its parser's expectations as assertions that
// release builds hand to the optimiser as facts; a malformed table header
// such as "[@]" breaks one, which would make the read undefined. Here they are
// neither checked nor assumed: the parser goes on and reports the syntax error.
#define TOML_HEADER_ONLY 1
// Formatters are switched off because this file only parses; nothing here turns a toml++ table
// back into text.
#define TOML_ENABLE_FORMATTERS 0
#pragma push_macro("NDEBUG")
#undef NDEBUG
// static_assert(true) is a declaration that compiles wherever the assertion macro is used and does
// nothing at run time. NDEBUG is undefined only around the include and restored right after, so
// the rest of this file keeps the build's own setting.
#define TOML_ASSERT(expr) static_assert(true)
#include <toml++/toml.h>
#pragma pop_macro("NDEBUG")

namespace {

// 1 << 20 is 1,048,576 bytes. readSettingsFile refuses a file once the text read so far is longer
// than this, so a file of exactly this size is still read.
constexpr size_t kMaxFileBytes = 1 << 20;

// One refusal gathered while reading a document. key is the name as the message shows it
// ("shells.count", "preset", "materials.\"Left eye\""), and line defaults to 1 for a problem with
// no place in the text. Only the problem with the earliest line is ever reported.
struct Problem {
  int64_t line = 1;
  std::string key;
  std::string text;
};

// Every refusal in this file ends here, so a failure holds exactly one message, on stderr, ending
// in a newline, with status kSettingsExitStatus (2).
Failure settingsFailure(const std::string& text) {
  return Failure{{Message{Stream::err, text + "\n"}}, kSettingsExitStatus};
}

// Builds "NAME:LINE: KEY: TEXT", for example "bad.toml:3: shells.count: 0 is outside 1 to 128".
// settings stays empty, so a caller can apply nothing.
SettingsReadResult failed(const std::string& name, const Problem& problem) {
  SettingsReadResult result;
  result.failure = settingsFailure(name + ":" + std::to_string(problem.line) + ": " + problem.key + ": " + problem.text);
  return result;
}

// Phrases with their article, so that messages read "must be a number, not a date". The default
// case covers toml++'s none type and anything it does not list.
const char* typeName(toml::node_type type) {
  switch (type) {
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "an array";
    case toml::node_type::string:
      return "a string";
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a decimal number";
    case toml::node_type::boolean:
      return "a boolean";
    case toml::node_type::date:
      return "a date";
    case toml::node_type::time:
      return "a time";
    case toml::node_type::date_time:
      return "a date-time";
    default:
      return "nothing";
  }
}

// A value from the file as it goes into a one-line message.
std::string quoted(std::string_view text) {
  // At most 64 bytes of the value are kept, and "..." marks a cut. Control bytes (below 0x20, and
  // 0x7f) become '?' so a name holding a line break cannot split the one-line message. Bytes of
  // 0x80 and above pass unchanged.
  std::string out = "\"";
  for (const char c : text.substr(0, 64)) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  if (text.size() > 64) out += "...";
  return out + "\"";
}

// Joins names as "a, b or c"; two names give "full or automatic", one gives just that name, and an
// empty list gives "".
std::string choiceList(const SettingsField& field) {
  std::string list;
  for (size_t i = 0; i < field.choices.size(); ++i) {
    if (i > 0) list += i + 1 == field.choices.size() ? " or " : ", ";
    list += field.choices[i].name;
  }
  return list;
}

int64_t lineOf(const toml::node& node) { return static_cast<int64_t>(node.source().begin.line); }

int64_t lineOf(const toml::key& key, const toml::node& node) {
  return key.source().begin.line > 0 ? static_cast<int64_t>(key.source().begin.line) : lineOf(node);
}

// Applies one value to the settings, or says why it cannot be.
std::optional<std::string> applyValue(const SettingsField& field, const toml::node& node, FurPreset& s) {
  // Worked out once, because every refusal branch below ends with ", not <type>".
  const char* have = typeName(node.type());
  switch (field.kind) {
    case FieldKind::integer: {
      // A string for an integer key is matched against the key's named values (surface.detail =
      // "full", for example). A string for an integer key that has no named values falls through
      // to the integer test below and reads "must be an integer, not a string".
      if (const auto* name = node.as_string(); name != nullptr && !field.choices.empty()) {
        for (const ChoiceName& choice : field.choices) {
          if (name->get() == choice.name) {
            // A named value is written as listed, without integerProblem; validateSettings still
            // sees the whole preset afterwards.
            field.integer(s) = choice.value;
            return std::nullopt;
          }
        }
        return quoted(name->get()) + " is not " + choiceList(field) + " or a number";
      }
      const auto* value = node.as_integer();
      if (value == nullptr) {
        if (!field.choices.empty()) return std::string("must be ") + choiceList(field) + " or an integer, not " + have;
        return std::string("must be an integer, not ") + have;
      }
      // The limits are checked on the 64-bit value before the narrowing below, so 9999999999 is
      // reported as "9999999999 is outside 1 to 128" instead of wrapping in the int32_t cast.
      if (auto problem = integerProblem(field, value->get())) return problem;
      field.integer(s) = static_cast<int32_t>(value->get());
      return std::nullopt;
    }
    case FieldKind::decimal: {
      double number = 0.0;
      if (const auto* value = node.as_floating_point()) {
        number = value->get();
      } else if (const auto* whole = node.as_integer()) {
        number = static_cast<double>(whole->get());
      } else {
        return std::string("must be a number, not ") + have;
      }
      // decimalProblem judges the value as the float it will become, so spacing = 1e300 is refused
      // even though it is a finite double.
      if (auto problem = decimalProblem(field, number)) return problem;
      field.decimal(s) = static_cast<float>(number);
      return std::nullopt;
    }
    case FieldKind::boolean: {
      const auto* value = node.as_boolean();
      // No conversion from numbers: fur = 1 is refused as "must be true or false, not an integer".
      if (value == nullptr) return std::string("must be true or false, not ") + have;
      field.boolean(s) = value->get();
      return std::nullopt;
    }
    case FieldKind::text: {
      const auto* value = node.as_string();
      if (value == nullptr) return std::string("must be a string, not ") + have;
      // Any string, the empty one included. An empty skin texture is refused only later, by
      // validateSettings, when skin.textured is true.
      field.text(s) = value->get();
      return std::nullopt;
    }
    case FieldKind::choice: {
      const auto* value = node.as_string();
      if (value == nullptr) return std::string("must be a string (") + choiceList(field) + "), not " + have;
      for (const ChoiceName& choice : field.choices) {
        if (value->get() == choice.name) {
          // Each choice row in the field table needs setChoice (and a non-empty choices list),
          // because the listed int is handed to it to set the preset's own value.
          field.setChoice(s, choice.value);
          return std::nullopt;
        }
      }
      return quoted(value->get()) + " is not " + choiceList(field);
    }
  }
  // The switch returns in all five kinds, so this only keeps the function ending with a return.
  return std::nullopt;
}

constexpr std::string_view kMaterialsSection = "materials";
// groom is a top-level string, not a section, but readDocument meets it in the same loop over the
// document's keys.
constexpr std::string_view kGroomKey = "groom";

// Keeps each switch's line so the result can be put back into the file's order after toml++'s
// sorted iteration.
struct LinedMaterial {
  int64_t line = 1;
  MaterialFur material;
};

// The [materials] table: any name, each a boolean fur switch.
template <typename Refuse>
void readMaterials(const toml::node& node, int64_t sectionLine, std::vector<LinedMaterial>& materials,
                   Refuse& refuse) {
  const toml::table* table = node.as_table();
  // A [materials] that is not a table is refused as a whole, on the line of its key.
  if (table == nullptr) {
    refuse(sectionLine, std::string(kMaterialsSection), std::string("must be a table, not ") + typeName(node.type()));
    return;
  }
  for (const auto& [key, value] : *table) {
    const int64_t line = lineOf(key, value);
    const auto* furred = value.as_boolean();
    if (furred == nullptr) {
      // The material name goes through quoted(), so a name with a space shows as materials."Left
      // eye". Other refused switches are still checked, but with any problem nothing is returned.
      refuse(line, std::string(kMaterialsSection) + "." + quoted(key.str()),
             std::string("must be true or false, not ") + typeName(value.type()));
      continue;
    }
    materials.push_back(LinedMaterial{line, MaterialFur{std::string(key.str()), furred->get()}});
  }
}

constexpr std::string_view kAnimationSection = "animation";

// The [animation] table: the clip's name and its speed.
template <typename Refuse>
void readAnimation(const toml::node& node, int64_t sectionLine, AnimationSetting& animation, Refuse& refuse) {
  const toml::table* table = node.as_table();
  if (table == nullptr) {
    refuse(sectionLine, std::string(kAnimationSection), std::string("must be a table, not ") + typeName(node.type()));
    return;
  }
  for (const auto& [key, value] : *table) {
    const int64_t line = lineOf(key, value);
    const std::string fullKey = std::string(kAnimationSection) + "." + std::string(key.str());
    // Missing keys leave the AnimationSetting as it was constructed, so a table with only a speed
    // yields a setting without a clip.
    if (key.str() == "clip") {
      const auto* clip = value.as_string();
      if (clip == nullptr) {
        refuse(line, fullKey, std::string("must be a string, not ") + typeName(value.type()));
      } else if (clip->get().empty()) {
        refuse(line, fullKey, "must not be empty");
      } else {
        animation.clip = clip->get();
      }
    } else if (key.str() == "speed") {
      if (!value.is_number()) {
        refuse(line, fullKey, std::string("must be a number, not ") + typeName(value.type()));
        continue;
      }
      // is_number has already admitted both integers and decimals, so speed = 2 converts to 2.0
      // here.
      const double speed = value.template value<double>().value_or(0.0);
      // NaN fails isfinite and is reported through the stream as "nan is outside -10 to 10". Both
      // ends of the range are allowed: 10 and -10 pass, 12.5 does not.
      if (!std::isfinite(speed) || std::fabs(speed) > kMaxClipSpeed) {
        std::ostringstream text;
        text << speed << " is outside -" << kMaxClipSpeed << " to " << kMaxClipSpeed;
        refuse(line, fullKey, text.str());
      } else {
        animation.speed = speed;
      }
    } else {
      refuse(line, fullKey, "unknown key");
    }
  }
}

SettingsReadResult readDocument(const toml::table& document, const std::string& name) {
  std::vector<Problem> problems;
  // Problems are collected rather than returned at once. toml++ visits keys sorted, not in file
  // order, so the report is chosen by line afterwards.
  auto refuse = [&](int64_t line, std::string key, std::string text) {
    problems.push_back(Problem{line, std::move(key), std::move(text)});
  };

  // The base comes first: every other key lands on top of it.
  FurPreset settings;
  bool haveBase = false;
  // The base is looked up by name before the loop because the loop visits "preset" in sorted
  // order, possibly after sections it would have to overwrite. A bad preset leaves haveBase false
  // but records a problem, which also suppresses the missing-key check below.
  if (const toml::node* preset = document.get("preset")) {
    if (const auto* presetName = preset->as_string()) {
      if (auto base = settingsForPreset(presetName->get())) {
        settings = *base;
        haveBase = true;
      } else {
        refuse(lineOf(*preset), "preset", quoted(presetName->get()) + " is not " + deliverableNames(" or "));
      }
    } else {
      refuse(lineOf(*preset), "preset", std::string("must be a string, not ") + typeName(preset->type()));
    }
  }

  std::vector<LinedMaterial> materials;
  std::optional<AnimationSetting> animation;
  std::string groomFile;
  // Lines of the known keys the file gave, named "section.name". They place validation problems
  // and show which keys the file gave.
  std::map<std::string, int64_t> keyLines;
  // Lines of the accepted sections, so that a missing key is reported at its section's header.
  std::map<std::string, int64_t> sectionLines;
  for (const auto& [sectionKey, sectionNode] : document) {
    const std::string section(sectionKey.str());
    if (section == "preset") continue;
    const int64_t sectionLine = lineOf(sectionKey, sectionNode);
    if (section == kMaterialsSection) {
      readMaterials(sectionNode, sectionLine, materials, refuse);
      continue;
    }
    if (section == kAnimationSection) {
      // Emplaced before reading, so even an empty [animation] table yields a setting.
      animation.emplace();
      readAnimation(sectionNode, sectionLine, *animation, refuse);
      continue;
    }
    if (section == kGroomKey) {
      if (const auto* file = sectionNode.as_string()) {
        if (file->get().empty()) refuse(sectionLine, section, "must not be empty");
        groomFile = file->get();
      } else {
        refuse(sectionLine, section, std::string("must be a string, not ") + typeName(sectionNode.type()));
      }
      continue;
    }
    // A sub-table such as [view.extra] is reached as the key "extra" inside view; findField finds
    // no such key, giving "view.extra: unknown key".
    if (!isSettingsSection(section)) {
      refuse(sectionLine, section, "unknown key");
      continue;
    }
    const toml::table* table = sectionNode.as_table();
    if (table == nullptr) {
      refuse(sectionLine, section, std::string("must be a table, not ") + typeName(sectionNode.type()));
      continue;
    }
    sectionLines[section] = sectionLine;
    for (const auto& [key, node] : *table) {
      const std::string fullKey = section + "." + std::string(key.str());
      const int64_t line = lineOf(key, node);
      // Fields are looked up by section and name together, so a key from another section
      // (shells.density) is unknown.
      const SettingsField* field = findField(section, key.str());
      if (field == nullptr) {
        refuse(line, fullKey, "unknown key");
        continue;
      }
      // The line is recorded even if applyValue refuses the value. That does no harm: any problem
      // makes the read fail before keyLines is used.
      keyLines[fullKey] = line;
      if (auto problem = applyValue(*field, node, settings)) refuse(line, fullKey, *problem);
    }
  }

  if (!haveBase && problems.empty()) {
    for (const SettingsField& field : settingsFields()) {
      const std::string key = fieldKey(field);
      if (keyLines.count(key) != 0) continue;
      const auto section = sectionLines.find(field.section);
      refuse(section != sectionLines.end() ? section->second : 1, key,
             "missing; without a base preset every key must be given");
      break;
    }
  }

  if (!problems.empty()) {
    const Problem* first = &problems.front();
    for (const Problem& problem : problems) {
      if (problem.line < first->line) first = &problem;
    }
    return failed(name, *first);
  }

  // Validation sees the complete preset, base values included, and only after every key was
  // accepted.
  if (auto problem = validateSettings(settings)) {
    int64_t line = 1;
    if (auto it = keyLines.find(problem->key); it != keyLines.end()) {
      line = it->second;
    } else if (auto related = keyLines.find(problem->relatedKey); related != keyLines.end()) {
      line = related->second;
    }
    return failed(name, Problem{line, problem->key, problem->problem});
  }

  SettingsReadResult result;
  result.settings = std::move(settings);
  // toml++ keeps a table's keys sorted; the file's order is the lines'.
  std::stable_sort(materials.begin(), materials.end(),
                   [](const LinedMaterial& a, const LinedMaterial& b) { return a.line < b.line; });
  // Materials are moved over only after the sort, so result.materialFur lists them in the file's
  // line order.
  for (LinedMaterial& material : materials) result.materialFur.push_back(std::move(material.material));
  result.animation = std::move(animation);
  result.groomFile = std::move(groomFile);
  return result;
}

// The parser's description up to its first line break, without the
// "Error while parsing <what>: " lead-in.
std::string shortDescription(std::string_view description) {
  // Only the first line is kept. The lead-in is cut up to the first ": " after it; a description
  // without the lead-in is kept whole.
  description = description.substr(0, description.find('\n'));
  constexpr std::string_view lead = "Error while parsing ";
  if (description.substr(0, lead.size()) == lead) {
    const size_t colon = description.find(": ");
    if (colon != std::string_view::npos) description.remove_prefix(colon + 2);
  }
  return std::string(description);
}

}  // namespace

SettingsReadResult parseSettingsText(std::string_view text, const std::string& name) {
  // Some editors save UTF-8 with a byte-order mark in front; it is no part
  // of the document, and the lines after it count as before.
  constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, byteOrderMark.size()) == byteOrderMark) text.remove_prefix(byteOrderMark.size());
  // asciiToml gives either a problem with its line, reported here as a syntax error, or the text
  // the parser reads.
  const auto ascii = asciiToml(text);
  if (const auto* problem = std::get_if<AsciiTomlProblem>(&ascii)) {
    SettingsReadResult result;
    result.failure = settingsFailure(name + ":" + std::to_string(problem->line) + ": syntax: " + problem->problem);
    return result;
  }
  toml::table document;
  try {
    // name becomes the parser's source path.
    document = toml::parse(std::get<std::string>(ascii), name);
  } catch (const toml::parse_error& error) {
    const int64_t line = error.source().begin.line > 0 ? static_cast<int64_t>(error.source().begin.line) : 1;
    SettingsReadResult result;
    result.failure = settingsFailure(name + ":" + std::to_string(line) + ": syntax: " +
                                     shortDescription(error.description()));
    return result;
  }
  return readDocument(document, name);
}

SettingsReadResult readSettingsFile(const std::string& path) {
  // Binary mode keeps the bytes exactly as stored, so the line breaks and byte-order mark that
  // parseSettingsText sees are the file's own.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SettingsReadResult result;
    // errno still holds the reason the open failed, for example "No such file or directory".
    result.failure = settingsFailure(path + ": cannot open file (" + std::strerror(errno) + ")");
    return result;
  }
  std::string text;
  char chunk[65536];
  // The last read comes up short and sets failbit, but its gcount() bytes are still appended; the
  // loop ends when a read yields nothing.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<size_t>(in.gcount()));
    // The size is checked after each chunk, so at most 1 MiB plus one 64 KiB chunk is held before
    // the refusal.
    if (text.size() > kMaxFileBytes) {
      SettingsReadResult result;
      result.failure = settingsFailure(path + ": too large for a settings file (more than " +
                                       std::to_string(kMaxFileBytes) + " bytes)");
      return result;
    }
  }
  // bad() separates a real read error from the end-of-file and fail bits that every complete read
  // leaves set.
  if (in.bad()) {
    SettingsReadResult result;
    result.failure = settingsFailure(path + ": cannot read file (" + std::strerror(errno) + ")");
    return result;
  }
  // The path is the name used in every message, as in "dog.toml:3: ...".
  return parseSettingsText(text, path);
}
