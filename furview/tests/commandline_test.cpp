// furview's command line: good ones fill the options record, --help prints
// the usage with status 0, and every bad one ends with its own message and
// the usage line on standard error, status 2.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "furview/commandline.h"

namespace {

// Builds argv as main would receive it, with the program name first, so each case lists only the
// arguments after it.
FurviewCommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), "furview");
  return parseFurviewCommandLine(static_cast<int>(args.size()), args.data());
}

// One refused command line: the name the test takes, the arguments after the program name, and the
// problem text expected between "furview: " and the newline.
struct BadCommandLine {
  const char* name;
  std::vector<const char*> args;
  const char* problem;
};

class BadFurviewCommandLine : public ::testing::TestWithParam<BadCommandLine> {};

// Every refusal has one shape: no options, status 2 on standard error, and exactly "furview:
// PROBLEM\n" followed by the usage line. For UnknownPreset the text begins "furview: --preset:
// \"furcat\" is not furdog, furdog2, furgrass or fursp\n", and the usage line follows.
TEST_P(BadFurviewCommandLine, EndsWithItsMessageAndStatus2) {
  const FurviewCommandLine result = parse(GetParam().args);
  EXPECT_FALSE(result.options.has_value());
  ASSERT_TRUE(result.exit.has_value());
  EXPECT_EQ(result.exit->exitStatus, 2);
  EXPECT_EQ(result.exit->stream, Stream::err);
  EXPECT_EQ(result.exit->text, "furview: " + std::string(GetParam().problem) + "\n" + furviewUsageLine());
}

// The rows fix which problem is reported when a value is absent or empty. "--settings=" and
// "--density-mask=" give "needs a value", while an empty separate argument, as in "--skin" "",
// gives "the file name is empty". For a name written with =, only the part before the = is
// reported, so "--colour=red" reports "--colour". After "--", every argument counts as a model, so
// "a.obj -- b.obj" names a second model. A width too large to parse, as in SizeHuge, is reported
// as not WIDTHxHEIGHT rather than as out of range.
const BadCommandLine kBadCommandLines[] = {
    {"NoArguments", {}, "MODEL.obj is missing"},
    {"OnlyOptions", {"--preset", "fursp"}, "MODEL.obj is missing"},
    {"EmptyModel", {""}, "MODEL.obj: the file name is empty"},
    {"TwoModels", {"a.obj", "b.obj"}, "one model only: \"b.obj\" after \"a.obj\""},
    {"UnknownOption", {"a.obj", "--colour", "red"}, "unknown option --colour"},
    {"UnknownOptionWithValue", {"--colour=red", "a.obj"}, "unknown option --colour"},
    {"SecondModelAfterDashes", {"a.obj", "--", "b.obj"}, "one model only: \"b.obj\" after \"a.obj\""},
    {"UnknownShortOption", {"a.obj", "-x"}, "unknown option -x"},
    {"UnknownPreset", {"a.obj", "--preset", "furcat"}, "--preset: \"furcat\" is not furdog, furdog2, furgrass or fursp"},
    {"PresetInCapitals", {"a.obj", "--preset=FURDOG"}, "--preset: \"FURDOG\" is not furdog, furdog2, furgrass or fursp"},
    {"PresetWithoutValue", {"a.obj", "--preset"}, "--preset needs a value"},
    {"PresetTwice", {"a.obj", "--preset", "furdog", "--preset", "fursp"}, "--preset is given more than once"},
    {"PresetAndSettings", {"a.obj", "--preset", "furdog", "--settings", "s.toml"},
     "--preset and --settings cannot be combined (a settings file names its own base preset)"},
    {"EmptySettings", {"a.obj", "--settings="}, "--settings needs a value"},
    {"EmptySkin", {"a.obj", "--skin", ""}, "--skin: the file name is empty"},
    {"EmptyGroom", {"a.obj", "--groom", ""}, "--groom: the file name is empty"},
    {"GroomTwice", {"a.obj", "--groom", "a.groom", "--groom", "b.groom"}, "--groom is given more than once"},
    {"EmptyLengthMask", {"a.obj", "--length-mask", ""}, "--length-mask: the file name is empty"},
    {"EmptyDensityMask", {"a.obj", "--density-mask="}, "--density-mask needs a value"},
    {"LengthMaskTwice", {"a.obj", "--length-mask", "a.png", "--length-mask", "b.png"},
     "--length-mask is given more than once"},
    {"DensityMaskWithoutValue", {"a.obj", "--density-mask"}, "--density-mask needs a value"},
    {"SizeWithoutHeight", {"a.obj", "--size", "640x"}, "--size: \"640x\" is not WIDTHxHEIGHT (for example 1000x500)"},
    {"SizeWithStar", {"a.obj", "--size", "640*480"}, "--size: \"640*480\" is not WIDTHxHEIGHT (for example 1000x500)"},
    {"SizeWithSign", {"a.obj", "--size", "+640x480"}, "--size: \"+640x480\" is not WIDTHxHEIGHT (for example 1000x500)"},
    {"SizeZeroWide", {"a.obj", "--size", "0x480"}, "--size: \"0x480\": width and height must be 1 to 16384"},
    {"SizeTooTall", {"a.obj", "--size", "640x20000"}, "--size: \"640x20000\": width and height must be 1 to 16384"},
    {"FrameDelayNegative", {"a.obj", "--frame-delay=-1"},
     "--frame-delay: \"-1\" is not a whole number of milliseconds from 0 to 60000"},
    {"FrameDelayTooLong", {"a.obj", "--frame-delay", "60001"},
     "--frame-delay: \"60001\" is not a whole number of milliseconds from 0 to 60000"},
    {"FrameDelayWithoutValue", {"a.obj", "--frame-delay"}, "--frame-delay needs a value"},
    {"SizeHuge", {"a.obj", "--size", "99999999999999999999x1"},
     "--size: \"99999999999999999999x1\" is not WIDTHxHEIGHT (for example 1000x500)"},
    {"FramesWithoutScreenshot", {"a.obj", "--frames", "10"}, "--frames requires --screenshot"},
    {"ZeroFrames", {"a.obj", "--screenshot", "o.png", "--frames", "0"},
     "--frames: \"0\" is not a whole number from 1 to 1000000"},
    {"NegativeFrames", {"a.obj", "--screenshot", "o.png", "--frames=-5"},
     "--frames: \"-5\" is not a whole number from 1 to 1000000"},
    {"FractionalFrames", {"a.obj", "--screenshot", "o.png", "--frames", "2.5"},
     "--frames: \"2.5\" is not a whole number from 1 to 1000000"},
    {"TooManyFrames", {"a.obj", "--screenshot", "o.png", "--frames", "1000001"},
     "--frames: \"1000001\" is not a whole number from 1 to 1000000"},
    {"ScreenshotWithoutValue", {"a.obj", "--screenshot"}, "--screenshot needs a value"},
    {"EmptyScreenshot", {"a.obj", "--screenshot", ""}, "--screenshot: the file name is empty"},
    {"RecordUnknownExtension", {"a.obj", "--record", "out.avi"},
     "--record: \"out.avi\" does not end in .mp4, .webm or .gif"},
    {"RecordWithoutExtension", {"a.obj", "--record", "movie"},
     "--record: \"movie\" does not end in .mp4, .webm or .gif"},
    {"EmptyRecord", {"a.obj", "--record", ""}, "--record: the file name is empty"},
    {"RecordWithoutValue", {"a.obj", "--record"}, "--record needs a value"},
    {"RecordAndScreenshot", {"a.obj", "--record", "o.mp4", "--screenshot", "o.png"},
     "--record and --screenshot cannot be combined (a run records a video or takes a picture)"},
    {"ZeroFps", {"a.obj", "--record", "o.mp4", "--fps", "0"}, "--fps: \"0\" is not a whole number from 1 to 240"},
    {"FractionalFps", {"a.obj", "--record", "o.mp4", "--fps", "29.97"},
     "--fps: \"29.97\" is not a whole number from 1 to 240"},
    {"NegativeSeconds", {"a.obj", "--record", "o.gif", "--seconds=-2"},
     "--seconds: \"-2\" is not a number of seconds above 0 and up to 3600"},
    {"ZeroSeconds", {"a.obj", "--record", "o.gif", "--seconds", "0"},
     "--seconds: \"0\" is not a number of seconds above 0 and up to 3600"},
    {"SecondsNotANumber", {"a.obj", "--record", "o.gif", "--seconds", "5s"},
     "--seconds: \"5s\" is not a number of seconds above 0 and up to 3600"},
    {"TurntableNotANumber", {"a.obj", "--record", "o.webm", "--turntable", "fast"},
     "--turntable: \"fast\" is not a number of degrees per second from -3600 to 3600"},
    {"SecondsWithoutRecord", {"a.obj", "--seconds", "3"}, "--seconds requires --record"},
    {"FpsWithoutRecord", {"a.obj", "--fps", "3"}, "--fps requires --record"},
    {"TurntableWithoutRecord", {"a.obj", "--turntable", "30"}, "--turntable requires --record"},
    {"MovesWithoutRecord", {"a.obj", "--moves", "m.txt"}, "--moves requires --record"},
    {"EmptyMoves", {"a.obj", "--record", "o.mp4", "--moves", ""}, "--moves: the file name is empty"},
    {"EmptyAnimation", {"a.glb", "--animation", ""}, "--animation: the clip name is empty"},
    {"SpeedTooFast", {"a.glb", "--speed", "11"}, "--speed: \"11\" is not a number from -10 to 10"},
    {"SpeedNotANumber", {"a.glb", "--speed", "slow"}, "--speed: \"slow\" is not a number from -10 to 10"},
    {"NegativeTime", {"a.glb", "--time", "-1"}, "--time: \"-1\" is not a number of seconds from 0 to 86400"},
    {"NoPanelAndWithPanel", {"a.obj", "--record", "o.mp4", "--with-panel", "--no-panel"},
     "--no-panel and --with-panel cannot be combined"},
};

// Each row becomes its own test, named by its name field, so the names must stay unique and use
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(CommandLines, BadFurviewCommandLine, ::testing::ValuesIn(kBadCommandLines),
                         [](const auto& info) { return std::string(info.param.name); });

// One accepted command line and the whole options record it must give; fields the expected record
// does not set keep FurviewOptions' defaults.
struct GoodCommandLine {
  const char* name;
  std::vector<const char*> args;
  FurviewOptions expected;
};

class GoodFurviewCommandLine : public ::testing::TestWithParam<GoodCommandLine> {};

// The whole record is compared with ==, so a parse that sets any extra field fails, not only one
// that sets a field wrongly; the exit text explains an unexpected refusal.
TEST_P(GoodFurviewCommandLine, FillsTheOptions) {
  const FurviewCommandLine result = parse(GetParam().args);
  ASSERT_TRUE(result.options.has_value()) << result.exit->text;
  EXPECT_FALSE(result.exit.has_value());
  EXPECT_EQ(*result.options, GetParam().expected);
}

// The record for a bare model path; the other helpers start from it and change only the fields
// their options set.
FurviewOptions modelOnly(const char* model) {
  FurviewOptions o;
  o.modelPath = model;
  return o;
}

// AnimationByNumber expects animated("fox.glb", "2", nullopt, 0.0): the clip is kept as the text
// given, an absent --speed stays empty and an absent --time is 0 seconds.
FurviewOptions animated(const char* model, std::optional<std::string> clip, std::optional<double> speed,
                        double seconds) {
  FurviewOptions o = modelOnly(model);
  o.animation = std::move(clip);
  o.animationSpeed = speed;
  o.animationSeconds = seconds;
  return o;
}

// What EveryOptionInAnyOrder expects: --size 640x480 splits into width and height, the model may
// stand between options, and the settings path keeps its space.
FurviewOptions everything() {
  FurviewOptions o;
  o.modelPath = "chair.obj";
  o.settingsPath = "my fur.toml";
  o.skinPath = "skin.jpg";
  o.windowWidth = 640;
  o.windowHeight = 480;
  o.screenshotPath = "out.png";
  o.frames = 120;
  return o;
}

FurviewOptions withPreset(const char* preset) {
  FurviewOptions o = modelOnly("dog.obj");
  o.presetName = preset;
  return o;
}

FurviewOptions screenshotOnly() {
  FurviewOptions o = modelOnly("m.obj");
  o.screenshotPath = "shot.png";
  return o;
}

FurviewOptions withoutPanel() {
  FurviewOptions o = modelOnly("dog.obj");
  o.showPanel = false;
  return o;
}

// --frame-delay takes 0 to 60000 milliseconds; FrameDelayZero checks the lower end through the =
// form.
FurviewOptions withFrameDelay(int32_t ms) {
  FurviewOptions o = modelOnly("dog.obj");
  o.frameDelayMs = ms;
  return o;
}

FurviewOptions withRestLog() {
  FurviewOptions o = modelOnly("dog.obj");
  o.logRest = true;
  return o;
}

FurviewOptions withGroom(const char* path) {
  FurviewOptions o = modelOnly("dog.obj");
  o.groomPath = path;
  return o;
}

FurviewOptions withMasks(std::optional<std::string> length, std::optional<std::string> density) {
  FurviewOptions o = modelOnly("dog.obj");
  o.lengthMaskPath = std::move(length);
  o.densityMaskPath = std::move(density);
  return o;
}

// showPanel is false because a recording hides the panel unless --with-panel is given;
// RecordTakesItsDefaults shows the other defaults: 5 seconds, 30 fps and no turntable.
FurviewOptions recording(const char* path, double seconds, int32_t fps, double turntable) {
  FurviewOptions o = modelOnly("dog.obj");
  o.showPanel = false;
  o.recordPath = path;
  o.recordSeconds = seconds;
  o.recordFps = fps;
  o.turntableDegreesPerSecond = turntable;
  return o;
}

// A recording shows the scene alone unless the panel is asked for.
FurviewOptions recordingWithPanel(bool shown) {
  // Starts from the recording defaults, so that RecordingWithPanel and RecordingWithoutPanelAsked
  // differ only in showPanel.
  FurviewOptions o = recording("out.mp4", 5.0, 30, 0.0);
  o.showPanel = shown;
  return o;
}

FurviewOptions withRateLog() {
  FurviewOptions o = modelOnly("dog.obj");
  o.logRate = true;
  return o;
}

// --moves is accepted only with --record, so the record it expects is a default recording plus the
// moves path.
FurviewOptions withMoves(const char* moves) {
  FurviewOptions o = recording("out.mp4", 5.0, 30, 0.0);
  o.movesPath = moves;
  return o;
}

// Out.WEBM is accepted, so the extension check ignores case.
// WithPanelIsTheDefaultOutsideARecording gives the same record as a bare model, since the panel is
// shown there already. RecordGif shows that --fps counts even when it comes before --record, and
// SpeedAlone shows that --speed 0 is kept as 0, not left empty.
const GoodCommandLine kGoodCommandLines[] = {
    {"RecordTakesItsDefaults", {"dog.obj", "--record", "out.mp4"}, recording("out.mp4", 5.0, 30, 0.0)},
    {"RecordEverything",
     {"dog.obj", "--record", "Out.WEBM", "--seconds", "2.5", "--fps", "24", "--turntable=-45"},
     recording("Out.WEBM", 2.5, 24, -45.0)},
    {"RecordWithMoves", {"dog.obj", "--record", "out.mp4", "--moves", "swing.txt"}, withMoves("swing.txt")},
    {"RecordGif", {"dog.obj", "--fps", "10", "--record", "a/b.gif"}, recording("a/b.gif", 5.0, 10, 0.0)},
    {"ModelOnlyTakesTheDefaults", {"dog.obj"}, modelOnly("dog.obj")},
    {"PresetFurdog", {"dog.obj", "--preset", "furdog"}, withPreset("furdog")},
    {"PresetFurgrassWithEquals", {"dog.obj", "--preset=furgrass"}, withPreset("furgrass")},
    {"EveryOptionInAnyOrder",
     {"--size", "640x480", "--frames", "120", "chair.obj", "--skin", "skin.jpg", "--screenshot", "out.png",
      "--settings", "my fur.toml"},
     everything()},
    {"ScreenshotWithoutFrames", {"m.obj", "--screenshot", "shot.png"}, screenshotOnly()},
    {"ModelStartingWithADash", {"--", "-odd.obj"}, modelOnly("-odd.obj")},
    {"NoPanel", {"dog.obj", "--no-panel"}, withoutPanel()},
    {"WithPanelIsTheDefaultOutsideARecording", {"dog.obj", "--with-panel"}, modelOnly("dog.obj")},
    {"RecordingWithPanel", {"dog.obj", "--with-panel", "--record", "out.mp4"}, recordingWithPanel(true)},
    {"RecordingWithoutPanelAsked", {"dog.obj", "--record", "out.mp4", "--no-panel"}, recordingWithPanel(false)},
    {"LogRate", {"dog.obj", "--log-rate"}, withRateLog()},
    {"FrameDelay", {"dog.obj", "--frame-delay", "500"}, withFrameDelay(500)},
    {"FrameDelayZero", {"dog.obj", "--frame-delay=0"}, withFrameDelay(0)},
    {"LogRest", {"dog.obj", "--log-rest"}, withRestLog()},
    {"AnimationByName", {"fox.glb", "--animation", "Run", "--speed", "-0.5", "--time=1.25"},
     animated("fox.glb", "Run", -0.5, 1.25)},
    {"AnimationByNumber", {"fox.glb", "--animation=2"}, animated("fox.glb", "2", std::nullopt, 0.0)},
    {"SpeedAlone", {"fox.glb", "--speed", "0"}, animated("fox.glb", std::nullopt, 0.0, 0.0)},
    {"Groom", {"dog.obj", "--groom", "dog fur.groom"}, withGroom("dog fur.groom")},
    {"LengthMask", {"dog.obj", "--length-mask", "long back.png"}, withMasks("long back.png", std::nullopt)},
    {"DensityMask", {"dog.obj", "--density-mask=bald.tga"}, withMasks(std::nullopt, "bald.tga")},
    {"BothMasks", {"dog.obj", "--density-mask", "d.jpg", "--length-mask", "l.png"}, withMasks("l.png", "d.jpg")},
};

// The frame count is seconds times fps, rounded, with one frame at least: 5 × 30 gives 150, 0.55 ×
// 10 = 5.5 gives 6, and 0.01 × 10 = 0.1 still gives 1.
TEST(FurviewRecordFrames, AreSecondsTimesFpsRoundedAndOneAtLeast) {
  EXPECT_EQ(recordFrameCount(recording("a.mp4", 5.0, 30, 0.0)), 150);
  EXPECT_EQ(recordFrameCount(recording("a.mp4", 0.55, 10, 0.0)), 6);
  EXPECT_EQ(recordFrameCount(recording("a.mp4", 0.01, 10, 0.0)), 1);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, GoodFurviewCommandLine, ::testing::ValuesIn(kGoodCommandLines),
                         [](const auto& info) { return std::string(info.param.name); });

// --help and -h both print the usage on standard output with status 0 and no options. This holds
// even after an argument that would be refused, an unknown preset, so help is looked for before
// any other problem is reported.
TEST(FurviewHelp, PrintsTheUsageOnStandardOutputWithStatus0) {
  for (const char* flag : {"--help", "-h"}) {
    // Help wins over anything else on the line, even a bad one.
    for (const std::vector<const char*>& args :
         {std::vector<const char*>{flag}, std::vector<const char*>{"a.obj", "--preset", "furcat", flag}}) {
      const FurviewCommandLine result = parse(args);
      ASSERT_TRUE(result.exit.has_value()) << flag;
      EXPECT_FALSE(result.options.has_value());
      EXPECT_EQ(result.exit->exitStatus, 0);
      EXPECT_EQ(result.exit->stream, Stream::out);
      const std::string& text = result.exit->text;
      // rfind from position 0 can only match at the very start, so the text must begin with the
      // usage line.
      EXPECT_EQ(text.rfind(furviewUsageLine(), 0), 0u) << text;
      // Each option's entry must start a line indented by two spaces; an entry that is indented
      // differently, or whose option text is split across lines, fails the search.
      for (const char* option : {"MODEL.obj", "--preset NAME", "--settings FILE.toml", "--skin FILE", "--groom FILE",
                                 "--length-mask IMAGE", "--density-mask IMAGE", "--size WxH",
                                 "--screenshot OUT.png", "--frames N", "--no-panel", "--with-panel", "--frame-delay MS", "--log-rest",
                                 "--log-rate", "-h, --help"}) {
        EXPECT_NE(text.find(std::string("\n  ") + option), std::string::npos) << option;
      }
    }
  }
}

}  // namespace
