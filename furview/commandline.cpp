// Parsing furview's command line: CLI11 takes the options apart and checks
// their structure (unknown options, missing values, --frames without
// --screenshot); the values are checked here so that every message is ours.
#include "furview/commandline.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <string_view>
#include <vector>

#include "presets/presets.h"

namespace {

const char* const kHelpBody =
    "Shows fur on a model of your own, with a panel to tune it live.\n"
    "\n"
    "Arguments:\n"
    "  MODEL.obj              Wavefront OBJ model (its material library beside it)\n"
    "\n"
    "Options:\n"
    "  --preset NAME          start from a program's fur: furdog, furdog2, furgrass or fursp\n"
    "                         (default furdog)\n"
    "  --settings FILE.toml   start from a saved settings file (not with --preset)\n"
    "  --skin FILE            skin texture (TGA, PNG or JPEG)\n"
    "  --size WxH             window size in pixels (default 1000x500)\n"
    "  --screenshot OUT.png   render, save the window's picture as PNG and exit\n"
    "  --frames N             frames before the screenshot (default: until the hair settles)\n"
    "  --no-panel             hide the settings panel: the window shows the scene alone\n"
    "  --frame-delay MS       for testing: every frame takes at least MS milliseconds\n"
    "  --log-rest             for testing: say on standard output when the scene rests\n"
    "                         (its last picture shown again) and when it is drawn live again\n"
    "  -h, --help             show this help and exit\n";

CommandLineExit usageError(const std::string& problem) {
  return CommandLineExit{Stream::err, "furview: " + problem + "\n" + furviewUsageLine(), kUsageExitStatus};
}

std::string quoteText(const std::string& text) { return "\"" + text + "\""; }

// A whole decimal number without sign, or nothing.
std::optional<int64_t> wholeNumber(std::string_view text) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text[0] == '-' || text[0] == '+') {
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> checkNotEmpty(const char* option, const std::optional<std::string>& value) {
  if (value && value->empty()) return std::string(option) + ": the file name is empty";
  return std::nullopt;
}

std::optional<std::string> applySize(const std::string& text, FurviewOptions& options) {
  const size_t x = text.find('x');
  const auto width = x == std::string::npos ? std::nullopt : wholeNumber(std::string_view(text).substr(0, x));
  const auto height = x == std::string::npos ? std::nullopt : wholeNumber(std::string_view(text).substr(x + 1));
  if (!width || !height) return "--size: " + quoteText(text) + " is not WIDTHxHEIGHT (for example 1000x500)";
  if (*width < 1 || *height < 1 || *width > kMaxWindowSide || *height > kMaxWindowSide) {
    return "--size: " + quoteText(text) + ": width and height must be 1 to " + std::to_string(kMaxWindowSide);
  }
  options.windowWidth = static_cast<int32_t>(*width);
  options.windowHeight = static_cast<int32_t>(*height);
  return std::nullopt;
}

std::optional<std::string> applyFrames(const std::string& text, FurviewOptions& options) {
  const auto frames = wholeNumber(text);
  if (!frames || *frames < 1 || *frames > kMaxScreenshotFrames) {
    return "--frames: " + quoteText(text) + " is not a whole number from 1 to " + std::to_string(kMaxScreenshotFrames);
  }
  options.frames = static_cast<int32_t>(*frames);
  return std::nullopt;
}

std::optional<std::string> applyFrameDelay(const std::string& text, FurviewOptions& options) {
  const auto delay = wholeNumber(text);
  if (!delay || *delay > kMaxFrameDelayMs) {
    return "--frame-delay: " + quoteText(text) + " is not a whole number of milliseconds from 0 to " +
           std::to_string(kMaxFrameDelayMs);
  }
  options.frameDelayMs = static_cast<int32_t>(*delay);
  return std::nullopt;
}

// A structural error from CLI11 in our words; its own text where it has none.
std::string structureProblem(const CLI::ParseError& error) {
  const std::string text = error.what();
  const std::string option = text.substr(0, text.find(':'));
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) return "MODEL.obj is missing";
  if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) {
    return "--preset and --settings cannot be combined (a settings file names its own base preset)";
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr && option.rfind("--", 0) == 0) {
    if (text.find("missing") != std::string::npos) return option + " needs a value";
    if (text.find("At Most") != std::string::npos) return option + " is given more than once";
  }
  return text;
}

// The first argument no option took: an unknown option or a second model.
std::string extraProblem(const std::vector<std::string>& extras, const std::string& model) {
  const std::string& first = extras.front();
  if (first.size() > 1 && first[0] == '-') return "unknown option " + first.substr(0, first.find('='));
  return "one model only: " + quoteText(first) + " after " + quoteText(model);
}

}  // namespace

const std::string& furviewUsageLine() {
  static const std::string line =
      "Usage: furview MODEL.obj [--preset NAME] [--settings FILE.toml] [--skin FILE] [--size WxH] "
      "[--screenshot OUT.png [--frames N]] [--no-panel] [--frame-delay MS] [--log-rest]\n";
  return line;
}

FurviewCommandLine parseFurviewCommandLine(int argc, const char* const* argv) {
  FurviewOptions options;
  std::string preset, settings, skin, size, screenshot, frames, frameDelay;

  CLI::App app("furview");
  app.set_help_flag("-h,--help");
  app.allow_extras();
  app.add_option("MODEL.obj", options.modelPath)->required();
  CLI::Option* presetOption = app.add_option("--preset", preset);
  CLI::Option* settingsOption = app.add_option("--settings", settings);
  CLI::Option* skinOption = app.add_option("--skin", skin);
  CLI::Option* sizeOption = app.add_option("--size", size);
  CLI::Option* screenshotOption = app.add_option("--screenshot", screenshot);
  CLI::Option* framesOption = app.add_option("--frames", frames);
  CLI::Option* frameDelayOption = app.add_option("--frame-delay", frameDelay);
  bool noPanel = false;
  app.add_flag("--no-panel", noPanel);
  bool logRest = false;
  app.add_flag("--log-rest", logRest);
  framesOption->needs(screenshotOption);
  presetOption->excludes(settingsOption);

  FurviewCommandLine result;
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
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
    result.exit = usageError(extraProblem(extras, options.modelPath));
    return result;
  }

  if (presetOption->count() > 0) options.presetName = preset;
  if (settingsOption->count() > 0) options.settingsPath = settings;
  if (skinOption->count() > 0) options.skinPath = skin;
  if (screenshotOption->count() > 0) options.screenshotPath = screenshot;
  options.showPanel = !noPanel;
  options.logRest = logRest;

  std::optional<std::string> problem;
  if (options.modelPath.empty()) problem = "MODEL.obj: the file name is empty";
  if (!problem && options.presetName && findDeliverable(*options.presetName) == nullptr) {
    problem = "--preset: " + quoteText(*options.presetName) + " is not " + deliverableNames(" or ");
  }
  if (!problem) problem = checkNotEmpty("--settings", options.settingsPath);
  if (!problem) problem = checkNotEmpty("--skin", options.skinPath);
  if (!problem && sizeOption->count() > 0) problem = applySize(size, options);
  if (!problem) problem = checkNotEmpty("--screenshot", options.screenshotPath);
  if (!problem && framesOption->count() > 0) problem = applyFrames(frames, options);
  if (!problem && frameDelayOption->count() > 0) problem = applyFrameDelay(frameDelay, options);
  if (problem) {
    result.exit = usageError(*problem);
    return result;
  }
  result.options = std::move(options);
  return result;
}
