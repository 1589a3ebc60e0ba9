// The settings file: save and load give back exactly the same settings, a
// base preset with overrides, the forms TOML allows for the same values, and
// failures of reading and writing files.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "settings/fields.h"
#include "settings/settings.h"
#include "testsupport/temp_folder.h"

namespace {

// Every value different from furdog's and from the record's defaults.
FurPreset everyFieldChanged() {
  // Starts from the record's defaults and sets every field. withUndercoat is off while the
  // undercoat values are set, so unread values must still be saved and restored. The skin path
  // holds a double quote, a backslash, non-ASCII bytes, a tab and a DEL byte, all of which the
  // writer must escape or keep.
  FurPreset s;
  s.growth.shellCount = 77;
  s.surface.shellSpacing = 0.0123f;
  s.growth.textureSize = 64;
  s.surface.shellHeightExponent = 2.25f;
  s.growth.strandDensity = 7;
  s.growth.strandBend = 33;
  s.growth.strandLengthVariation = 5;
  s.growth.withUndercoat = false;
  s.growth.undercoatHeight = 20;
  s.growth.undercoatDensity = 9;
  s.growth.undercoatBend = 3;
  s.growth.undercoatLengthVariation = 6;
  s.surface.useSkinTexture = true;
  s.surface.skinTexturePath = "skins/\"odd\" name\\\xC3\xA4\t\x7f.png";
  s.surface.meshBuild = MeshBuild::verticesPerTriangle;
  s.surface.useFins = true;
  s.surface.shaders = ShaderPair::grass;
  s.surface.shellDetail = 12345;
  s.surface.shellsByScreenSize = true;
  s.dynamics.hairDriver = HairDriver::springSolver;
  s.dynamics.gravityOn = true;
  s.dynamics.gravityStrength = 9.5f;
  s.dynamics.hairSpring = 12.75f;
  s.dynamics.hairDamping = 0.25f;
  s.display.renderFur = false;
  s.display.showNormals = true;
  s.display.showHairDirections = true;
  s.display.showWireframe = true;
  return s;
}

// Formats the settings, then parses the text under a made-up file name. On failure it reports the
// first message together with the text and returns a default record, so the caller's comparison
// fails as well.
FurPreset roundTrip(const FurPreset& settings) {
  const SettingsReadResult result = parseSettingsText(formatSettings(settings), "saved.toml");
  if (result.failure) {
    ADD_FAILURE() << result.failure->messages.front().text << formatSettings(settings);
    return FurPreset{};
  }
  return *result.settings;
}

class PresetRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(PresetRoundTrip, SaveThenLoadGivesTheSameSettings) {
  const FurPreset preset = *settingsForPreset(GetParam());
  EXPECT_EQ(roundTrip(preset), preset);
}

// A file holding only the preset line must give exactly the built-in preset, with no value taken
// from anywhere else.
TEST_P(PresetRoundTrip, LoadingThePresetByNameGivesItsSettings) {
  const SettingsReadResult result =
      parseSettingsText(std::string("preset = \"") + GetParam() + "\"\n", "named.toml");
  ASSERT_TRUE(result.settings.has_value()) << result.failure->messages.front().text;
  EXPECT_EQ(*result.settings, *settingsForPreset(GetParam()));
}

// These four names are also used in ProgramsPresetsDrawEveryFace below; each becomes part of a
// test name.
INSTANTIATE_TEST_SUITE_P(Programs, PresetRoundTrip, ::testing::Values("furdog", "furdog2", "furgrass", "fursp"),
                         [](const auto& info) { return std::string(info.param); });

TEST(SettingsRoundTrip, EveryFieldChangedComesBack) {
  const FurPreset changed = everyFieldChanged();
  // The record must pass validation first; otherwise a failed round trip could come from the
  // values rather than from the writer or reader.
  ASSERT_FALSE(validateSettings(changed).has_value());
  // Each key on its own differs from furdog, so the round trip covers them all.
  const FurPreset furdog = *settingsForPreset("furdog");
  // For each field, only that field is copied from changed into furdog. If the result still
  // equaled furdog, that key would come back right even if it were never written.
  for (const SettingsField& field : settingsFields()) {
    FurPreset one = furdog;
    switch (field.kind) {
      case FieldKind::integer: field.integer(one) = field.integer(changed); break;
      case FieldKind::decimal: field.decimal(one) = field.decimal(changed); break;
      case FieldKind::boolean: field.boolean(one) = field.boolean(changed); break;
      case FieldKind::text: field.text(one) = field.text(changed); break;
      // Choices have no reference accessor, so they are copied through getChoice and setChoice.
      case FieldKind::choice: field.setChoice(one, field.getChoice(changed)); break;
    }
    EXPECT_NE(one, furdog) << fieldKey(field);
  }
  EXPECT_EQ(roundTrip(changed), changed);
}

TEST(SettingsRoundTrip, ThroughAFileOnDisk) {
  TempFolder folder("settings");
  const std::string path = (folder.path / "saved.toml").string();
  const FurPreset changed = everyFieldChanged();
  ASSERT_FALSE(writeSettingsFile(path, changed).has_value());
  // After a successful write, no file named path plus ".partial" may remain beside the saved one.
  EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
  const SettingsReadResult result = readSettingsFile(path);
  ASSERT_TRUE(result.settings.has_value()) << result.failure->messages.front().text;
  EXPECT_EQ(*result.settings, changed);
}

// Decimals are written as the shortest text that reads back as the same
// float: walk floats across the whole range of two keys.
TEST(SettingsRoundTrip, DecimalsComeBackBitForBit) {
  // Positive float bit patterns grow with their value, so stepping the pattern from denorm_min
  // (pattern 1) to 0.1f (about 1.04e9) by 999983 visits about 1037 floats. These span every
  // exponent from denormals up to 0.1. The loop counter is 64-bit so that adding the step cannot
  // wrap.
  FurPreset s = *settingsForPreset("fursp");
  const uint32_t first = std::bit_cast<uint32_t>(std::numeric_limits<float>::denorm_min());
  const uint32_t last = std::bit_cast<uint32_t>(0.1f);
  int checked = 0;
  for (uint64_t bits = first; bits <= last; bits += 999983) {
    s.surface.shellSpacing = std::bit_cast<float>(static_cast<uint32_t>(bits));
    // Ties gravity to the spacing, so it runs from about 0 down to about -100. That keeps it
    // inside the -100 to 100 limit while also testing negative decimals.
    s.dynamics.gravityStrength = -100.0f * s.surface.shellSpacing * 10.0f;
    const FurPreset back = roundTrip(s);
    ASSERT_EQ(std::bit_cast<uint32_t>(back.surface.shellSpacing), std::bit_cast<uint32_t>(s.surface.shellSpacing));
    ASSERT_EQ(std::bit_cast<uint32_t>(back.dynamics.gravityStrength), std::bit_cast<uint32_t>(s.dynamics.gravityStrength));
    ++checked;
  }
  EXPECT_GT(checked, 1000);
  // The exact limits, and a whole-number zero, must round-trip as well.
  s.surface.shellSpacing = 0.1f;  // the upper limit itself
  s.dynamics.hairDamping = 1.0f;
  s.dynamics.hairSpring = 0.0f;
  EXPECT_EQ(roundTrip(s), s);
}

TEST(SettingsText, WritesEveryKeyUnderItsSection) {
  // Each pattern ends in a space, so some text must follow the value on its line. "spring = 4.0"
  // shows that a whole decimal keeps its fractional part.
  const std::string text = formatSettings(*settingsForPreset("furdog"));
  EXPECT_NE(text.find("\n[shells]\ncount = 30 "), std::string::npos) << text;
  EXPECT_NE(text.find("\nspacing = 0.001 "), std::string::npos) << text;
  EXPECT_NE(text.find("\n[dynamics]\ndriver = \"hair_step\" "), std::string::npos) << text;
  EXPECT_NE(text.find("\nspring = 4.0 "), std::string::npos) << text;
  EXPECT_EQ(text.find("\npreset"), std::string::npos) << "a saved file stands on its own";
}

TEST(SettingsText, OverridesLandOnTheBasePreset) {
  // A preset line with a trailing comment, one override per section, and an integer given for a
  // decimal key, which reads as 1.0.
  const SettingsReadResult result = parseSettingsText(
      "preset = \"furgrass\"  # the meadow\n"
      "[shells]\ncount = 60\n"
      "[dynamics]\ngravity = true\ndamping = 1  # an integer for a decimal key\n",
      "tweak.toml");
  ASSERT_TRUE(result.settings.has_value()) << result.failure->messages.front().text;
  FurPreset expected = *settingsForPreset("furgrass");
  expected.growth.shellCount = 60;
  expected.dynamics.gravityOn = true;
  expected.dynamics.hairDamping = 1.0f;
  EXPECT_EQ(*result.settings, expected);
}

TEST(SettingsText, TakesInlineTablesAndDottedKeys) {
  // A literal string, an inline table, a dotted key and an exponent all set the same values that
  // sections would; 2e-3 reads as 0.002f.
  const SettingsReadResult result = parseSettingsText(
      "preset = 'fursp'\nshells = { count = 12, spacing = 2e-3 }\nview.wireframe = true\n", "forms.toml");
  ASSERT_TRUE(result.settings.has_value()) << result.failure->messages.front().text;
  FurPreset expected = *settingsForPreset("fursp");
  expected.growth.shellCount = 12;
  expected.surface.shellSpacing = 0.002f;
  expected.display.showWireframe = true;
  EXPECT_EQ(*result.settings, expected);
}

// Non-ASCII text reaches the parser as escapes; the values stay the same.
struct TextValue {
  const char* name;
  const char* line;      // the skin.texture line
  const char* expected;  // the value read
};

class SkinTextureText : public ::testing::TestWithParam<TextValue> {};

TEST_P(SkinTextureText, ReadsAsWritten) {
  // The preset line carries a comment with non-ASCII bytes, which must be skipped without
  // affecting the value.
  const std::string text =
      std::string("preset = \"furdog\"  # \xC3\xA9t\xC3\xA9 comment\n[skin]\n") + GetParam().line + "\n";
  const SettingsReadResult result = parseSettingsText(text, "text.toml");
  ASSERT_TRUE(result.settings.has_value()) << result.failure->messages.front().text;
  EXPECT_EQ(result.settings->surface.skinTexturePath, GetParam().expected);
}

// In the multi-line rows, TOML lets up to two quote characters sit directly before the closing
// delimiter, and they belong to the value. A backslash ending a line in a basic string removes the
// line break and the leading whitespace of the next line, so "ab" joins the next character
// directly.
const TextValue kTextValues[] = {
    {"BasicWithUmlaut", "texture = \"f\xC3\xA4ll.png\"", "f\xC3\xA4ll.png"},
    {"BasicWithEscapedUmlaut", "texture = \"f\\u00e4ll.png\"", "f\xC3\xA4ll.png"},
    {"BasicBeyondTheBasicPlane", "texture = \"\xF0\x9F\x90\xBE.png\"", "\xF0\x9F\x90\xBE.png"},
    {"LiteralKeepsBackslashesAndQuotes", "texture = 'C:\\skins\\\"fell\" \xC3\xA4.png'",
     "C:\\skins\\\"fell\" \xC3\xA4.png"},
    {"MultiLineLiteralEndingInQuotes", "texture = '''a''b\xC3\xA4'''''", "a''b\xC3\xA4''"},
    {"MultiLineBasicEndingInQuotes", "texture = \"\"\"\xC3\xA4\"\"\"\"\"", "\xC3\xA4\"\""},
    {"LineEndingBackslashBeforeUmlaut", "texture = \"\"\"ab\\\n   \xC3\xA9\"\"\"", "ab\xC3\xA9"},
    {"CommentAfterTheValue", "texture = \"x.png\" # \xE2\x80\x94 \"quoted\" 'too'", "x.png"},
};

INSTANTIATE_TEST_SUITE_P(Forms, SkinTextureText, ::testing::ValuesIn(kTextValues),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A byte-order mark in front, as some editors save UTF-8 ----

const std::string kByteOrderMark = "\xEF\xBB\xBF";

// A row gives either expected, for a file that reads, or a failure message, for one that doesn't.
// An empty std::function counts as false in the test's check.
struct MarkedFile {
  const char* name;
  std::function<std::string()> text;        // what follows the mark
  std::function<FurPreset()> expected;      // the settings read, or
  const char* failure;                      // the message ("@" for the path)
  friend void PrintTo(const MarkedFile& c, std::ostream* os) { *os << c.name; }
};

class ByteOrderMark : public ::testing::TestWithParam<MarkedFile> {};

TEST_P(ByteOrderMark, IsReadAsTheFileWithoutIt) {
  TempFolder folder("settings");
  // The file on disk holds the mark followed by the row's text.
  const std::string path = folder.write("marked.toml", kByteOrderMark + GetParam().text());
  const SettingsReadResult result = readSettingsFile(path);
  if (GetParam().expected) {
    ASSERT_TRUE(result.settings.has_value()) << result.failure->messages.front().text;
    EXPECT_EQ(*result.settings, GetParam().expected());
  } else {
    ASSERT_TRUE(result.failure.has_value());
    std::string message = GetParam().failure;
    // The first '@' is replaced by the real path; every failure row must contain one, or replace
    // throws.
    message.replace(message.find('@'), 1, path);
    EXPECT_EQ(result.failure->messages.at(0).text, message);
  }
  // Without the mark the file reads the same.
  const SettingsReadResult plain = parseSettingsText(GetParam().text(), path);
  // Parsing the same text with no mark must give the same settings, or none in both cases, and the
  // same success or failure.
  EXPECT_EQ(plain.settings, result.settings);
  EXPECT_EQ(plain.failure.has_value(), result.failure.has_value());
}

// The two override rows written in different forms must both give this record.
FurPreset fursp12() {
  FurPreset s = *settingsForPreset("fursp");
  s.growth.shellCount = 12;
  return s;
}

const MarkedFile kMarkedFiles[] = {
    {"SavedWithEveryKey", [] { return formatSettings(everyFieldChanged()); }, everyFieldChanged, nullptr},
    {"BasePresetWithAnOverride", [] { return std::string("preset = \"fursp\"\n[shells]\ncount = 12\n"); }, fursp12,
     nullptr},
    {"CommentFirst", [] { return std::string("# my coat\npreset = \"fursp\"\nshells.count = 12\n"); }, fursp12,
     nullptr},
    // The mark takes no line: problems keep their line numbers.
    {"BadValueOnItsLine", [] { return std::string("preset = \"furdog\"\n\n[strands]\ndensity = 0\n"); }, nullptr,
     "@:4: strands.density: 0 is outside 1 to 1000\n"},
};

INSTANTIATE_TEST_SUITE_P(Files, ByteOrderMark, ::testing::ValuesIn(kMarkedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ByteOrderMarkElsewhere, IsNoPartOfTheSyntax) {
  // Only a mark in front is dropped; one inside the text is a character
  // TOML does not allow there.
  const SettingsReadResult result =
      parseSettingsText("preset = \"furdog\"\n" + kByteOrderMark + "[shells]\ncount = 12\n", "inner.toml");
  ASSERT_TRUE(result.failure.has_value());
  // rfind from position 0 returning 0 checks that the message begins with this prefix.
  EXPECT_EQ(result.failure->messages.at(0).text.rfind("inner.toml:2: syntax: ", 0), 0u)
      << result.failure->messages.at(0).text;
}

TEST(SettingsFile, MissingFileIsRefusedNamingIt) {
  TempFolder folder("settings");
  const std::string path = (folder.path / "absent.toml").string();
  const SettingsReadResult result = readSettingsFile(path);
  EXPECT_FALSE(result.settings.has_value());
  ASSERT_TRUE(result.failure.has_value());
  EXPECT_EQ(result.failure->exitStatus, 2);
  ASSERT_EQ(result.failure->messages.size(), 1u);
  EXPECT_EQ(result.failure->messages[0].stream, Stream::err);
  // The message is the path, then the system's error text in parentheses, then a newline, written
  // to stderr with exit status 2.
  EXPECT_EQ(result.failure->messages[0].text, path + ": cannot open file (No such file or directory)\n");
}

TEST(SettingsFile, BadFileOnDiskNamesThePathAndLine) {
  TempFolder folder("settings");
  const std::string path = folder.write("bad.toml", std::string("preset = \"furdog\"\n\n[strands]\ndensity = 0\n"));
  const SettingsReadResult result = readSettingsFile(path);
  ASSERT_TRUE(result.failure.has_value());
  EXPECT_EQ(result.failure->messages.at(0).text, path + ":4: strands.density: 0 is outside 1 to 1000\n");
}

TEST(SettingsFile, WriteIntoAMissingFolderFailsNamingTheFile) {
  TempFolder folder("settings");
  const std::string path = (folder.path / "no" / "such.toml").string();
  const std::optional<Failure> failure = writeSettingsFile(path, *settingsForPreset("furdog"));
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->exitStatus, 2);
  EXPECT_EQ(failure->messages.at(0).text, path + ": cannot write settings (No such file or directory)\n");
  // A failed write must not create the missing folder.
  EXPECT_FALSE(std::filesystem::exists(folder.path / "no"));
}

// Validation of a record made in code (the panel's values), not from a file.
struct ValueCase {
  const char* name;
  void (*change)(FurPreset&);
  const char* key;
  const char* problem;
};

class SettingsValidation : public ::testing::TestWithParam<ValueCase> {};

// validateSettings reports a single problem: its key and its text without the value's path or
// line.
TEST_P(SettingsValidation, NamesTheFirstBadValue) {
  FurPreset s = *settingsForPreset("furdog");
  GetParam().change(s);
  const std::optional<SettingsProblem> problem = validateSettings(s);
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->key, GetParam().key);
  EXPECT_EQ(problem->problem, GetParam().problem);
}

// In FirstInFileOrder, shells.count comes before the dynamics keys, so it is named even though
// damping is changed too. In UndercoatBendAboveHeightSquared, furdog's undercoat height is 10,
// whose square is 100, so 101 is one above the limit.
const ValueCase kValueCases[] = {
    {"DetailBudgetTooSmall", [](FurPreset& s) { s.surface.shellDetail = 99; }, "surface.detail",
     "99 is outside 100 to 100000000"},
    {"DetailBelowTheNames", [](FurPreset& s) { s.surface.shellDetail = -2; }, "surface.detail",
     "-2 is outside 100 to 100000000"},
    {"ShellsAboveTheVolume", [](FurPreset& s) { s.growth.shellCount = 129; }, "shells.count", "129 is outside 1 to 128"},
    {"TextureAboveTheVolume", [](FurPreset& s) { s.growth.textureSize = 257; }, "shells.texture_size",
     "257 is outside 1 to 256"},
    {"InfiniteSpring", [](FurPreset& s) { s.dynamics.hairSpring = std::numeric_limits<float>::infinity(); },
     "dynamics.spring", "inf is not a finite number"},
    {"NanDamping", [](FurPreset& s) { s.dynamics.hairDamping = std::numeric_limits<float>::quiet_NaN(); },
     "dynamics.damping", "nan is not a number"},
    {"NegativeExponent", [](FurPreset& s) { s.surface.shellHeightExponent = -0.5f; }, "shells.height_exponent",
     "-0.5 must be above 0 and at most 10"},
    {"GravityBeyondLimit", [](FurPreset& s) { s.dynamics.gravityStrength = -100.5f; }, "dynamics.gravity_strength",
     "-100.5 is outside -100 to 100"},
    {"UndercoatBendAboveHeightSquared", [](FurPreset& s) { s.growth.undercoatBend = 101; }, "undercoat.bend",
     "101 is larger than the square of undercoat.height (10)"},
    {"SkinPathWithNul", [](FurPreset& s) { s.surface.skinTexturePath = std::string("a\0b", 3); }, "skin.texture",
     "holds a NUL character"},
    {"SkinPathNotUtf8", [](FurPreset& s) { s.surface.skinTexturePath = "caf\xE9.png"; }, "skin.texture",
     "is not valid UTF-8"},
    {"ChoiceOutsideTheEnum", [](FurPreset& s) { s.dynamics.hairDriver = HairDriver(7); }, "dynamics.driver",
     "is not a known value"},
    {"FirstInFileOrder", [](FurPreset& s) { s.display.showWireframe = true, s.dynamics.hairDamping = 2.0f, s.growth.shellCount = 0; },
     "shells.count", "0 is outside 1 to 128"},
};

INSTANTIATE_TEST_SUITE_P(Values, SettingsValidation, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The shell detail: a name or a budget, read and written back the same.
struct DetailForm {
  const char* name;
  const char* text;
  int32_t value;
};

class ShellDetailForms : public ::testing::TestWithParam<DetailForm> {};

// Detail is read from text, formatted back, and must appear in the same form. A name is written as
// a quoted string, and a budget as a plain number. A second round trip must keep the value.
TEST_P(ShellDetailForms, ReadAndWrittenBack) {
  const std::string text = std::string("preset = \"furdog\"\n[surface]\ndetail = ") + GetParam().text + "\n";
  const SettingsReadResult result = parseSettingsText(text, "detail.toml");
  ASSERT_FALSE(result.failure.has_value()) << result.failure->messages.front().text;
  EXPECT_EQ(result.settings->surface.shellDetail, GetParam().value);
  const std::string saved = formatSettings(*result.settings);
  EXPECT_NE(saved.find(std::string("detail = ") + GetParam().text), std::string::npos) << saved;
  EXPECT_EQ(roundTrip(*result.settings).surface.shellDetail, GetParam().value);
}

// The smallest budget, 100, matches the lower limit that DetailBudgetTooSmall shows being
// enforced.
const DetailForm kDetailForms[] = {
    {"Full", "\"full\"", kShellDetailFull},
    {"Automatic", "\"automatic\"", kShellDetailAutomatic},
    {"Budget", "40000", 40000},
    {"SmallestBudget", "100", 100},
};

INSTANTIATE_TEST_SUITE_P(Forms, ShellDetailForms, ::testing::ValuesIn(kDetailForms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShellDetail, ProgramsPresetsDrawEveryFace) {
  // Every built-in preset must use the full detail value.
  for (const char* name : {"furdog", "furdog2", "furgrass", "fursp"}) {
    EXPECT_EQ(settingsForPreset(name)->surface.shellDetail, kShellDetailFull) << name;
  }
}

}  // namespace
