// Parsing furview's command line: CLI11 takes the options apart and checks
// their structure (unknown options, missing values, --frames without
// --screenshot); the values are checked here so that every message is ours.
#include "furview/commandline.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <vector>

#include "presets/presets.h"
#include "settings/settings.h"

namespace {

// Printed for -h or --help after the usage line and a blank line; the parser does not generate it,
// so the option names and defaults here are kept by hand in step with the checks below.
const char* const kHelpBody =
    "Shows fur on a model of your own, with a panel to tune it live.\n"
    "\n"
    "Arguments:\n"
    "  MODEL.obj              Wavefront OBJ model (its material library beside it), or a model\n"
    "                         in any format the Open Asset Import Library reads (glTF, GLB,\n"
    "                         FBX, COLLADA, PLY, STL, 3DS, ...)\n"
    "\n"
    "Options:\n"
    "  --preset NAME          start from a program's fur: furdog, furdog2, furgrass or fursp\n"
    "                         (default furdog)\n"
    "  --settings FILE.toml   start from a saved settings file (not with --preset)\n"
    "  --skin FILE            skin texture (TGA, PNG, JPEG, BMP, GIF, PSD, HDR, PIC or PNM)\n"
    "  --groom FILE           a groom saved for this model (overrides the settings file's)\n"
    "  --length-mask IMAGE    grey image (any kind --skin takes) laid over the model by its texture\n"
    "                         coordinates as the hair's length: white 3 times the shells', black none\n"
    "  --density-mask IMAGE   the same as the share of strands kept: white all, black bald\n"
    "  --size WxH             window size in pixels (default 1000x500)\n"
    "  --screenshot OUT.png   render, save the window's picture as PNG and exit\n"
    "  --frames N             frames before the screenshot (default: a still model's hair laid\n"
    "                         at its rest at once; the spring solver's until it settles; on a\n"
    "                         looping clip once it has played through, 10 s at most)\n"
    "  --record OUT           record the scene as a video and exit: OUT.mp4 (H.264),\n"
    "                         OUT.webm (VP9) or OUT.gif; one video frame per drawn frame;\n"
    "                         the scene alone unless --with-panel is given\n"
    "  --seconds S            length of the recording in seconds (default 5)\n"
    "  --fps N                frames per second of the recording (default 30)\n"
    "  --turntable DEG        turn the model DEG degrees per second of the recording\n"
    "  --moves FILE           drags and keys at set times of the recording (see README)\n"
    "  --animation NAME|N     the clip an animated model plays (default: its first)\n"
    "  --speed X              clip seconds per second (default 1; negative plays backwards)\n"
    "  --time S               where in the clip to start, in seconds (default 0)\n"
    "  --no-panel             hide the settings panel: the window shows the scene alone\n"
    "  --with-panel           show the settings panel in a recording too\n"
    "  --frame-delay MS       for testing: every frame takes at least MS milliseconds\n"
    "  --log-rest             for testing: say on standard output when the scene rests\n"
    "                         (its last picture shown again) and when it is drawn live again,\n"
    "                         and then how the combed hairs lie\n"
    "  --log-rate             for testing: say on standard output each frame-rate text the\n"
    "                         overlay and the panel show\n"
    "  -h, --help             show this help and exit\n";

CommandLineExit usageError(const std::string& problem) {
  // The message comes first with the program's prefix and the usage line under it, for example
  // "furview: --fps: "0" is not a whole number from 1 to 240" and then "Usage: furview ...".
  return CommandLineExit{Stream::err, "furview: " + problem + "\n" + furviewUsageLine(), kUsageExitStatus};
}

std::string quoteText(const std::string& text) { return "\"" + text + "\""; }

// A whole decimal number without sign, or nothing.
std::optional<int64_t> wholeNumber(std::string_view text) {
  // Twelve characters at most keeps the value far inside int64_t before any range check.
  if (text.empty() || text.size() > 12) return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars would accept "-5" and would stop before the "a" of "12a"; the first-character and
  // end checks turn both away, while "0012" still reads as 12.
  if (error != std::errc() || end != text.data() + text.size() || text[0] == '-' || text[0] == '+') {
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> checkNotEmpty(const char* option, const std::optional<std::string>& value) {
  // Only an option that was given can be empty: an absent one is nullopt and passes.
  if (value && value->empty()) return std::string(option) + ": the file name is empty";
  return std::nullopt;
}

std::optional<std::string> applySize(const std::string& text, FurviewOptions& options) {
  // Split at the first 'x': "1000x500" gives 1000 and 500. "1000X500" has no 'x', and "10x20x30"
  // leaves "20x30" as the height, which is not a whole number, so both fail.
  const size_t x = text.find('x');
  const auto width = x == std::string::npos ? std::nullopt : wholeNumber(std::string_view(text).substr(0, x));
  const auto height = x == std::string::npos ? std::nullopt : wholeNumber(std::string_view(text).substr(x + 1));
  if (!width || !height) return "--size: " + quoteText(text) + " is not WIDTHxHEIGHT (for example 1000x500)";
  // Zero passes wholeNumber, so the lower bound is checked here along with the upper one.
  if (*width < 1 || *height < 1 || *width > kMaxWindowSide || *height > kMaxWindowSide) {
    return "--size: " + quoteText(text) + ": width and height must be 1 to " + std::to_string(kMaxWindowSide);
  }
  options.windowWidth = static_cast<int32_t>(*width);
  options.windowHeight = static_cast<int32_t>(*height);
  return std::nullopt;
}

std::optional<std::string> applyFrames(const std::string& text, FurviewOptions& options) {
  const auto frames = wholeNumber(text);
  // Zero is turned away here; wholeNumber has already refused any sign.
  if (!frames || *frames < 1 || *frames > kMaxScreenshotFrames) {
    return "--frames: " + quoteText(text) + " is not a whole number from 1 to " + std::to_string(kMaxScreenshotFrames);
  }
  options.frames = static_cast<int32_t>(*frames);
  return std::nullopt;
}

std::optional<std::string> applyFrameDelay(const std::string& text, FurviewOptions& options) {
  const auto delay = wholeNumber(text);
  // There is no lower check because wholeNumber refuses a sign, so 0 (no delay) is the smallest
  // value taken.
  if (!delay || *delay > kMaxFrameDelayMs) {
    return "--frame-delay: " + quoteText(text) + " is not a whole number of milliseconds from 0 to " +
           std::to_string(kMaxFrameDelayMs);
  }
  options.frameDelayMs = static_cast<int32_t>(*delay);
  return std::nullopt;
}

// A decimal number (sign and fraction allowed), or nothing.
std::optional<double> decimalNumber(std::string_view text) {
  if (text.empty() || text.size() > 24) return std::nullopt;
  // from_chars for double does not take a leading '+', so one is dropped first: "+2.5" reads as
  // 2.5.
  if (text[0] == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reads "inf" and "nan", which the finite check turns away; text after the number, as
  // in "2s", fails the end check.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::string> checkRecordPath(const FurviewOptions& options) {
  if (!options.recordPath) return std::nullopt;
  if (options.recordPath->empty()) return "--record: the file name is empty";
  std::string extension = std::filesystem::path(*options.recordPath).extension().string();
  // The extension is compared in lower case, so OUT.MP4 is taken; a name with no extension gives
  // "" and is refused.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension != ".mp4" && extension != ".webm" && extension != ".gif") {
    return "--record: " + quoteText(*options.recordPath) + " does not end in .mp4, .webm or .gif";
  }
  return std::nullopt;
}

std::optional<std::string> applySeconds(const std::string& text, FurviewOptions& options) {
  const auto seconds = decimalNumber(text);
  // Zero is refused as well as negatives; recordFrameCount still raises a very short length to one
  // frame.
  if (!seconds || *seconds <= 0.0 || *seconds > kMaxRecordSeconds) {
    return "--seconds: " + quoteText(text) + " is not a number of seconds above 0 and up to " +
           std::to_string(static_cast<int>(kMaxRecordSeconds));
  }
  options.recordSeconds = *seconds;
  return std::nullopt;
}

std::optional<std::string> applyFps(const std::string& text, FurviewOptions& options) {
  const auto fps = wholeNumber(text);
  // The lower bound keeps fps away from zero, because turntableTurnPerFrame divides by it.
  if (!fps || *fps < 1 || *fps > kMaxRecordFps) {
    return "--fps: " + quoteText(text) + " is not a whole number from 1 to " + std::to_string(kMaxRecordFps);
  }
  options.recordFps = static_cast<int32_t>(*fps);
  return std::nullopt;
}

std::optional<std::string> applyTurntable(const std::string& text, FurviewOptions& options) {
  const auto degrees = decimalNumber(text);
  // Only the magnitude is bounded, so -90 and 90 both pass and the sign is kept.
  if (!degrees || std::abs(*degrees) > kMaxTurntableDegreesPerSecond) {
    return "--turntable: " + quoteText(text) + " is not a number of degrees per second from -" +
           std::to_string(static_cast<int>(kMaxTurntableDegreesPerSecond)) + " to " +
           std::to_string(static_cast<int>(kMaxTurntableDegreesPerSecond));
  }
  options.turntableDegreesPerSecond = *degrees;
  return std::nullopt;
}

std::optional<std::string> applySpeed(const std::string& text, FurviewOptions& options) {
  const auto speed = decimalNumber(text);
  // Only the magnitude is bounded, so 0 and negative speeds pass.
  if (!speed || std::abs(*speed) > kMaxClipSpeed) {
    return "--speed: " + quoteText(text) + " is not a number from -" + std::to_string(static_cast<int>(kMaxClipSpeed)) +
           " to " + std::to_string(static_cast<int>(kMaxClipSpeed));
  }
  options.animationSpeed = *speed;
  return std::nullopt;
}

std::optional<std::string> applyStartTime(const std::string& text, FurviewOptions& options) {
  const auto seconds = decimalNumber(text);
  // Unlike --speed, a start before 0 is refused.
  if (!seconds || *seconds < 0.0 || *seconds > kMaxAnimationStartSeconds) {
    return "--time: " + quoteText(text) + " is not a number of seconds from 0 to " +
           std::to_string(static_cast<int>(kMaxAnimationStartSeconds));
  }
  options.animationSeconds = *seconds;
  return std::nullopt;
}

// A structural error from CLI11 in our words; its own text where it has none.
std::string structureProblem(const CLI::ParseError& error) {
  const std::string text = error.what();
  // The text before the first colon, which opens CLI11's mismatch messages with the option's name;
  // it is used only when it starts with "--".
  const std::string option = text.substr(0, text.find(':'));
  // MODEL.obj is the only option marked required, so any RequiredError means it is missing.
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) return "MODEL.obj is missing";
  if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) {
    // Three excludes pairs are set up, and the text tells them apart: "-panel" matches either
    // panel flag, "--record" matches the record/screenshot pair, and anything else is taken for
    // --preset with --settings.
    if (text.find("-panel") != std::string::npos) {
      return "--no-panel and --with-panel cannot be combined";
    }
    if (text.find("--record") != std::string::npos) {
      return "--record and --screenshot cannot be combined (a run records a video or takes a picture)";
    }
    return "--preset and --settings cannot be combined (a settings file names its own base preset)";
  }
  // An option left without a value or given more times than allowed is reworded; the match rests
  // on words in CLI11's message.
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr && option.rfind("--", 0) == 0) {
    if (text.find("missing") != std::string::npos) return option + " needs a value";
    if (text.find("At Most") != std::string::npos) return option + " is given more than once";
  }
  // Anything not matched above keeps CLI11's own message, such as the error for --frames given
  // without --screenshot.
  return text;
}

// The first argument no option took: an unknown option or a second model.
std::string extraProblem(const std::vector<std::string>& extras, const std::string& model) {
  // Called only with at least one extra. "--foo=3" is reported as "--foo"; a lone "-" is not taken
  // as an option and reads as a second model.
  const std::string& first = extras.front();
  if (first.size() > 1 && first[0] == '-') return "unknown option " + first.substr(0, first.find('='));
  return "one model only: " + quoteText(first) + " after " + quoteText(model);
}

}  // namespace

const std::string& furviewUsageLine() {
  // Built once on first use; every caller gets a reference to the same string.
  static const std::string line =
      "Usage: furview MODEL.obj [--preset NAME] [--settings FILE.toml] [--skin FILE] [--groom FILE] "
      "[--length-mask IMAGE] [--density-mask IMAGE] [--size WxH] "
      "[--screenshot OUT.png [--frames N]] "
      "[--record OUT.mp4|OUT.webm|OUT.gif [--seconds S] [--fps N] [--turntable DEG] [--moves FILE]] "
      "[--animation NAME|N] [--speed X] [--time S] [--no-panel | --with-panel] [--frame-delay MS] [--log-rest] "
      "[--log-rate]\n";
  return line;
}

FurviewCommandLine parseFurviewCommandLine(int argc, const char* const* argv) {
  FurviewOptions options;
  std::string preset, settings, skin, size, screenshot, frames, frameDelay;
  std::string record, seconds, fps, turntable, moves;
  std::string animation, speed, startTime;

  CLI::App app("furview");
  app.set_help_flag("-h,--help");
  // Unknown arguments are collected instead of thrown, so extraProblem can word them after
  // parsing.
  app.allow_extras();
  // Positional and required: a missing model raises RequiredError, which structureProblem words.
  app.add_option("MODEL.obj", options.modelPath)->required();
  CLI::Option* presetOption = app.add_option("--preset", preset);
  CLI::Option* settingsOption = app.add_option("--settings", settings);
  CLI::Option* skinOption = app.add_option("--skin", skin);
  std::string groom;
  CLI::Option* groomOption = app.add_option("--groom", groom);
  std::string lengthMask, densityMask;
  CLI::Option* lengthMaskOption = app.add_option("--length-mask", lengthMask);
  CLI::Option* densityMaskOption = app.add_option("--density-mask", densityMask);
  CLI::Option* sizeOption = app.add_option("--size", size);
  CLI::Option* screenshotOption = app.add_option("--screenshot", screenshot);
  CLI::Option* framesOption = app.add_option("--frames", frames);
  CLI::Option* recordOption = app.add_option("--record", record);
  CLI::Option* secondsOption = app.add_option("--seconds", seconds);
  CLI::Option* fpsOption = app.add_option("--fps", fps);
  CLI::Option* turntableOption = app.add_option("--turntable", turntable);
  CLI::Option* movesOption = app.add_option("--moves", moves);
  CLI::Option* frameDelayOption = app.add_option("--frame-delay", frameDelay);
  CLI::Option* animationOption = app.add_option("--animation", animation);
  CLI::Option* speedOption = app.add_option("--speed", speed);
  CLI::Option* startTimeOption = app.add_option("--time", startTime);
  bool noPanel = false;
  CLI::Option* noPanelOption = app.add_flag("--no-panel", noPanel);
  bool withPanel = false;
  CLI::Option* withPanelOption = app.add_flag("--with-panel", withPanel);
  bool logRest = false;
  app.add_flag("--log-rest", logRest);
  bool logRate = false;
  app.add_flag("--log-rate", logRate);
  // These constraints are checked inside app.parse, before any value is looked at, and a broken
  // one arrives as a ParseError.
  framesOption->needs(screenshotOption);
  presetOption->excludes(settingsOption);
  recordOption->excludes(screenshotOption);
  noPanelOption->excludes(withPanelOption);
  secondsOption->needs(recordOption);
  fpsOption->needs(recordOption);
  turntableOption->needs(recordOption);
  movesOption->needs(recordOption);

  FurviewCommandLine result;
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // Help goes to standard output with status 0: the usage line, a blank line, then kHelpBody.
    result.exit = CommandLineExit{Stream::out, furviewUsageLine() + "\n" + kHelpBody, 0};
    return result;
  } catch (const CLI::ParseError& error) {
    result.exit = usageError(structureProblem(error));
    return result;
  }

  // The "--" that ends the options is kept among the extras; it is no extra.
  std::vector<std::string> extras = app.remaining();
  std::erase(extras, std::string("--"));
  if (!extras.empty()) {
    // The model path is already set at this point, so the message can name it.
    result.exit = usageError(extraProblem(extras, options.modelPath));
    return result;
  }

  // A value goes into its optional only when the option was given, so an absent option stays empty
  // and never holds "".
  if (presetOption->count() > 0) options.presetName = preset;
  if (settingsOption->count() > 0) options.settingsPath = settings;
  if (skinOption->count() > 0) options.skinPath = skin;
  if (groomOption->count() > 0) options.groomPath = groom;
  if (lengthMaskOption->count() > 0) options.lengthMaskPath = lengthMask;
  if (densityMaskOption->count() > 0) options.densityMaskPath = densityMask;
  if (screenshotOption->count() > 0) options.screenshotPath = screenshot;
  if (recordOption->count() > 0) options.recordPath = record;
  if (movesOption->count() > 0) options.movesPath = moves;
  if (animationOption->count() > 0) options.animation = animation;
  // A recording shows the scene alone unless the panel is asked for.
  options.showPanel = withPanel || (!noPanel && !options.recordPath);
  options.logRest = logRest;
  options.logRate = logRate;

  std::optional<std::string> problem;
  // The value checks run in a fixed order and stop at the first problem, so only one message is
  // shown: a bad --size and a bad --fps together report only --size.
  if (options.modelPath.empty()) problem = "MODEL.obj: the file name is empty";
  // A null result from findDeliverable means the name is unknown; the message lists the accepted
  // names joined with " or ".
  if (!problem && options.presetName && findDeliverable(*options.presetName) == nullptr) {
    problem = "--preset: " + quoteText(*options.presetName) + " is not " + deliverableNames(" or ");
  }
  if (!problem) problem = checkNotEmpty("--settings", options.settingsPath);
  if (!problem) problem = checkNotEmpty("--skin", options.skinPath);
  if (!problem) problem = checkNotEmpty("--groom", options.groomPath);
  if (!problem) problem = checkNotEmpty("--length-mask", options.lengthMaskPath);
  if (!problem) problem = checkNotEmpty("--density-mask", options.densityMaskPath);
  // Options whose value is parsed are applied only when given; absent ones keep the defaults from
  // FurviewOptions.
  if (!problem && sizeOption->count() > 0) problem = applySize(size, options);
  if (!problem) problem = checkNotEmpty("--screenshot", options.screenshotPath);
  if (!problem && framesOption->count() > 0) problem = applyFrames(frames, options);
  // Runs even without --record; checkRecordPath returns nothing then.
  if (!problem) problem = checkRecordPath(options);
  if (!problem) problem = checkNotEmpty("--moves", options.movesPath);
  if (!problem && secondsOption->count() > 0) problem = applySeconds(seconds, options);
  if (!problem && fpsOption->count() > 0) problem = applyFps(fps, options);
  if (!problem && turntableOption->count() > 0) problem = applyTurntable(turntable, options);
  if (!problem && frameDelayOption->count() > 0) problem = applyFrameDelay(frameDelay, options);
  // An empty clip name is refused; whether the name or number matches a clip is not checked here.
  if (!problem && options.animation && options.animation->empty()) problem = "--animation: the clip name is empty";
  if (!problem && speedOption->count() > 0) problem = applySpeed(speed, options);
  if (!problem && startTimeOption->count() > 0) problem = applyStartTime(startTime, options);
  if (problem) {
    result.exit = usageError(*problem);
    return result;
  }
  // Reached only when no problem was found: options is set and exit stays empty.
  result.options = std::move(options);
  return result;
}

int64_t recordFrameCount(const FurviewOptions& options) {
  // llround rounds halves away from zero: 5 s at 30 fps gives 150; 1.25 s at 30 gives 37.5, so 38;
  // 0.01 s at 30 gives 0.3, which rounds to 0 and is raised to 1.
  return std::max<int64_t>(1, std::llround(options.recordSeconds * options.recordFps));
}
