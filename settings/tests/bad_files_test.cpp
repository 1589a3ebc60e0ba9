// Bad settings files: each is refused as a whole with exactly one line
// "FILE:LINE: key: problem" on standard error and exit status 2.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "settings/settings.h"

namespace {

using namespace std::string_view_literals;

// text is a string_view so that a case built with ""sv can hold a NUL byte; as a const char* it
// would end there.
struct BadFile {
  const char* name;
  std::string_view text;
  const char* message;  // without the trailing newline
};

class BadSettingsFile : public ::testing::TestWithParam<BadFile> {};

// One case per bad file; the whole message is compared, file name, line, key and problem, plus the
// trailing newline settingsFailure adds.
TEST_P(BadSettingsFile, IsRefusedWithItsLineKeyAndProblem) {
  const SettingsReadResult result = parseSettingsText(GetParam().text, "bad.toml");
  // A refused file must leave settings empty, so a caller cannot apply any part of it.
  EXPECT_FALSE(result.settings.has_value()) << "nothing of a bad file is applied";
  ASSERT_TRUE(result.failure.has_value());
  // 2 is kSettingsExitStatus, written out here as the number the program exits with.
  EXPECT_EQ(result.failure->exitStatus, 2);
  ASSERT_EQ(result.failure->messages.size(), 1u);
  EXPECT_EQ(result.failure->messages[0].stream, Stream::err);
  EXPECT_EQ(result.failure->messages[0].text, std::string(GetParam().message) + "\n");
}

const BadFile kBadFiles[] = {
    // Syntax: the parser's line and its first line of description.
    {"ValueMissing", "preset = \"furdog\"\n[shells]\ncount =\n",
     "bad.toml:3: syntax: expected value, saw '\\n'"},
    {"KeyTwice", "preset = \"furdog\"\n[shells]\ncount = 1\ncount = 2\n",
     "bad.toml:4: syntax: cannot redefine existing integer 'count'"},
    {"SectionTwice", "preset = \"furdog\"\n[view]\nfur = true\n[view]\nnormals = true\n",
     "bad.toml:4: syntax: cannot redefine existing table 'view'"},
    {"UnclosedString", "preset = \"furdog\n",
     "bad.toml:1: syntax: unescaped control characters other than TAB (U+0009) are explicitly prohibited"},
    {"NotUtf8", "preset = \"furdog\"\n[skin]\ntexture = \"caf\xE9.png\"\n",
     "bad.toml:3: syntax: Encountered invalid utf-8 sequence"},
    {"IntegerBeyond64Bits", "preset = \"furdog\"\n[shells]\ncount = 99999999999999999999\n",
     "bad.toml:3: syntax: '99999999999999999999' is not representable in 64 bits"},
    {"TableHeaderWithoutKey", "preset = \"furdog\"\n[@]\n", "bad.toml:2: syntax: expected bare key starting character or string delimiter, saw '@'"},
    {"ArrayHeaderWithoutKey", "[[ @",
     "bad.toml:1: syntax: expected bare key starting character or string delimiter, saw '@'"},
    {"NulInAHeader", "[[\0h\ncou\n"sv,
     "bad.toml:1: syntax: expected bare key starting character or string delimiter, saw '\\u0000'"},
    {"NonAsciiOutsideStrings", "preset = \"furdog\"\n[view]\nfur = true\xC3\xA9\n",
     "bad.toml:3: syntax: non-ASCII character outside a string or comment"},
    {"EscapedNonAscii", "preset = \"furdog\"\n[skin]\ntexture = \"a\\\xC3\xA9\"\n",
     "bad.toml:3: syntax: escape sequence of a non-ASCII character is not supported"},
    {"NonAsciiInAQuotedHeaderKey", "preset = \"furdog\"\n[\"\xC3\xBC" "ber\"]\n", "bad.toml:2: \xC3\xBC" "ber: unknown key"},
    {"InvalidUtf8InAComment", "preset = \"furdog\" # \xC3\n", "bad.toml:1: syntax: Encountered invalid utf-8 sequence"},
    // Names.
    {"UnknownTopLevelKey", "preset = \"furdog\"\ncolour = \"brown\"\n", "bad.toml:2: colour: unknown key"},
    {"UnknownSection", "preset = \"furdog\"\n[lighting]\nambient = 1\n", "bad.toml:2: lighting: unknown key"},
    {"UnknownKeyInSection", "preset = \"furdog\"\n[shells]\ncount = 3\ncolour = 1\n",
     "bad.toml:4: shells.colour: unknown key"},
    {"KeyInTheWrongSection", "preset = \"furdog\"\n[shells]\ndensity = 3\n",
     "bad.toml:3: shells.density: unknown key"},
    {"UnknownSubTable", "preset = \"furdog\"\n[view.extra]\nx = 1\n", "bad.toml:2: view.extra: unknown key"},
    {"UnknownPreset", "preset = \"furcat\"\n", "bad.toml:1: preset: \"furcat\" is not furdog, furdog2, furgrass or fursp"},
    {"UnknownChoice", "preset = \"furdog\"\n[surface]\nmesh = \"diagonal\"\n",
     "bad.toml:3: surface.mesh: \"diagonal\" is not shared or separate"},
    {"UnknownDriver", "preset = \"furdog\"\n[dynamics]\ndriver = \"verlet\"\n",
     "bad.toml:3: dynamics.driver: \"verlet\" is not hair_step or spring_solver"},
    {"UnknownDetailName", "preset = \"furdog\"\n[surface]\ndetail = \"high\"\n",
     "bad.toml:3: surface.detail: \"high\" is not full or automatic or a number"},
    {"DetailBudgetTooSmall", "preset = \"furdog\"\n[surface]\ndetail = 10\n",
     "bad.toml:3: surface.detail: 10 is outside 100 to 100000000"},
    {"DetailAsDecimal", "preset = \"furdog\"\n[surface]\ndetail = 5000.5\n",
     "bad.toml:3: surface.detail: must be full or automatic or an integer, not a decimal number"},
    {"DetailAsBoolean", "preset = \"furdog\"\n[surface]\ndetail = true\n",
     "bad.toml:3: surface.detail: must be full or automatic or an integer, not a boolean"},
    // Types.
    {"PresetNotAString", "preset = 2\n", "bad.toml:1: preset: must be a string, not an integer"},
    {"SectionNotATable", "preset = \"furdog\"\nshells = 30\n", "bad.toml:2: shells: must be a table, not an integer"},
    {"IntegerAsString", "preset = \"furdog\"\n[shells]\ncount = \"30\"\n",
     "bad.toml:3: shells.count: must be an integer, not a string"},
    {"IntegerAsDecimal", "preset = \"furdog\"\n[shells]\ncount = 30.0\n",
     "bad.toml:3: shells.count: must be an integer, not a decimal number"},
    {"DecimalAsBoolean", "preset = \"furdog\"\n[dynamics]\nspring = true\n",
     "bad.toml:3: dynamics.spring: must be a number, not a boolean"},
    {"BooleanAsInteger", "preset = \"furdog\"\n[view]\nfur = 1\n",
     "bad.toml:3: view.fur: must be true or false, not an integer"},
    {"TextAsArray", "preset = \"furdog\"\n[skin]\ntexture = [\"a.png\"]\n",
     "bad.toml:3: skin.texture: must be a string, not an array"},
    {"ChoiceAsBoolean", "preset = \"furdog\"\n[surface]\nshaders = false\n",
     "bad.toml:3: surface.shaders: must be a string (fur or grass), not a boolean"},
    {"DecimalAsDate", "preset = \"furdog\"\n[shells]\nspacing = 1979-05-27\n",
     "bad.toml:3: shells.spacing: must be a number, not a date"},
    // Limits the shell code checks presets against.
    {"NoShells", "preset = \"furdog\"\n[shells]\ncount = 0\n", "bad.toml:3: shells.count: 0 is outside 1 to 128"},
    {"MoreShellsThanTheVolume", "preset = \"furdog\"\n[shells]\ncount = 129\n",
     "bad.toml:3: shells.count: 129 is outside 1 to 128"},
    {"HugeInteger", "preset = \"furdog\"\n[shells]\ncount = 9999999999\n",
     "bad.toml:3: shells.count: 9999999999 is outside 1 to 128"},
    {"TextureLargerThanTheVolume", "preset = \"furdog\"\n[shells]\ntexture_size = 512\n",
     "bad.toml:3: shells.texture_size: 512 is outside 1 to 256"},
    {"ZeroDensity", "preset = \"furdog\"\n[strands]\ndensity = 0\n", "bad.toml:3: strands.density: 0 is outside 1 to 1000"},
    {"ZeroLengthVariation", "preset = \"furdog\"\n[undercoat]\nlength_variation = 0\n",
     "bad.toml:3: undercoat.length_variation: 0 is outside 1 to 1000"},
    {"BendAboveTheSquareOfTheShells", "preset = \"furdog\"\n[strands]\nbend = 901\n",
     "bad.toml:3: strands.bend: 901 is larger than the square of shells.count (30)"},
    {"FewerShellsUnderTheBaseBend", "preset = \"furdog\"\n\n[shells]\ncount = 3\n",
     "bad.toml:4: strands.bend: 15 is larger than the square of shells.count (3)"},
    {"UndercoatBendAboveItsHeight", "preset = \"furdog\"\n[undercoat]\nheight = 2\n",
     "bad.toml:3: undercoat.bend: 7 is larger than the square of undercoat.height (2)"},
    {"ZeroSpacing", "preset = \"furdog\"\n[shells]\nspacing = 0.0\n",
     "bad.toml:3: shells.spacing: 0 must be above 0 and at most 0.1"},
    {"SpacingBeyondFloats", "preset = \"furdog\"\n[shells]\nspacing = 1e300\n",
     "bad.toml:3: shells.spacing: 1e+300 must be above 0 and at most 0.1"},
    {"NanExponent", "preset = \"furdog\"\n[shells]\nheight_exponent = nan\n",
     "bad.toml:3: shells.height_exponent: nan is not a number"},
    {"InfiniteGravity", "preset = \"furdog\"\n[dynamics]\ngravity_strength = -inf\n",
     "bad.toml:3: dynamics.gravity_strength: -inf is not a finite number"},
    {"DampingAboveOne", "preset = \"furdog\"\n[dynamics]\ndamping = 1.5\n",
     "bad.toml:3: dynamics.damping: 1.5 is outside 0 to 1"},
    {"NegativeSpring", "preset = \"furdog\"\n[dynamics]\nspring = -1\n",
     "bad.toml:3: dynamics.spring: -1 is outside 0 to 100"},
    {"TexturedSkinWithoutFile", "preset = \"furdog\"\n[skin]\ntextured = true\ntexture = \"\"\n",
     "bad.toml:4: skin.texture: must name a file when skin.textured is true"},
    // The materials' fur switches: a table of booleans.
    {"MaterialsNotATable", "preset = \"furdog\"\nmaterials = 1\n",
     "bad.toml:2: materials: must be a table, not an integer"},
    {"MaterialSwitchNotABoolean", "preset = \"furdog\"\n[materials]\nBody = true\n\"Left eye\" = \"no\"\n",
     "bad.toml:4: materials.\"Left eye\": must be true or false, not a string"},
    {"MaterialNamedTwice", "preset = \"furdog\"\n[materials]\nBody = true\nBody = false\n",
     "bad.toml:4: syntax: cannot redefine existing boolean 'Body'"},
    // The groom file's name.
    {"GroomNotAString", "preset = \"furdog\"\ngroom = 3\n", "bad.toml:2: groom: must be a string, not an integer"},
    {"GroomEmpty", "preset = \"furdog\"\ngroom = \"\"\n", "bad.toml:2: groom: must not be empty"},
    // Without a base preset every key is needed.
    {"EmptyFile", "", "bad.toml:1: shells.count: missing; without a base preset every key must be given"},
    {"PartialWithoutPreset", "# mine\n[shells]\ncount = 3\n",
     "bad.toml:2: shells.spacing: missing; without a base preset every key must be given"},
    // Several problems: the earliest line is named.
    {"EarliestLineFirst", "preset = \"furdog\"\n[view]\nwireframe = 2\n[dynamics]\nzzz = 1\naaa = 2\n",
     "bad.toml:3: view.wireframe: must be true or false, not an integer"},
    {"BadPresetBeforeBadKey", "preset = \"none\"\n[shells]\ncount = 0\n",
     "bad.toml:1: preset: \"none\" is not furdog, furdog2, furgrass or fursp"},
};

// The test names come from BadFile.name, so each name must stay a valid gtest name and be unique.
INSTANTIATE_TEST_SUITE_P(Files, BadSettingsFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
