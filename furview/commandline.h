// furview's command line: the options record and the parser (CLI11) that
// fills it or says how the process ends instead (help on standard output
// with status 0, a usage error on standard error with status 2). Pure: it
// looks at no file; the reader of each file reports its own problems.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/report.h"

inline constexpr int32_t kDefaultWindowWidth = 1000;
inline constexpr int32_t kDefaultWindowHeight = 500;
inline constexpr int32_t kMaxWindowSide = 16384;
inline constexpr int32_t kMaxScreenshotFrames = 1000000;
inline constexpr int32_t kMaxFrameDelayMs = 60000;
inline constexpr int kUsageExitStatus = 2;
inline constexpr double kDefaultRecordSeconds = 5.0;
inline constexpr double kMaxRecordSeconds = 3600.0;
inline constexpr int32_t kDefaultRecordFps = 30;
inline constexpr int32_t kMaxRecordFps = 240;
inline constexpr double kMaxTurntableDegreesPerSecond = 3600.0;
inline constexpr double kMaxAnimationStartSeconds = 86400.0;

struct FurviewOptions {
  std::string modelPath;                     // MODEL.obj
  std::optional<std::string> presetName;     // --preset: furdog, furdog2, furgrass or fursp
  std::optional<std::string> settingsPath;   // --settings FILE.toml (not with --preset)
  std::optional<std::string> skinPath;       // --skin FILE
  std::optional<std::string> groomPath;      // --groom FILE
  std::optional<std::string> lengthMaskPath;   // --length-mask IMAGE: laid over the groom
  std::optional<std::string> densityMaskPath;  // --density-mask IMAGE: laid over it after the length
  int32_t windowWidth = kDefaultWindowWidth;  // --size WxH
  int32_t windowHeight = kDefaultWindowHeight;
  std::optional<std::string> screenshotPath;  // --screenshot OUT.png
  std::optional<int32_t> frames;              // --frames N (only with --screenshot); empty: until settled
  std::optional<std::string> recordPath;      // --record OUT.mp4|OUT.webm|OUT.gif
  double recordSeconds = kDefaultRecordSeconds;  // --seconds S (only with --record)
  int32_t recordFps = kDefaultRecordFps;         // --fps N (only with --record)
  double turntableDegreesPerSecond = 0.0;        // --turntable DEG (only with --record): the model turns
  std::optional<std::string> movesPath;          // --moves FILE (only with --record): scripted drags and keys
  std::optional<std::string> animation;          // --animation NAME|N: the clip an animated model plays
  std::optional<double> animationSpeed;          // --speed X (empty: the settings file's, else 1)
  double animationSeconds = 0.0;                 // --time S: where the clip starts
  // --no-panel: the scene alone, as the programs show it; --with-panel: the
  // panel in a recording too (a recording shows the scene alone by default).
  bool showPanel = true;
  int32_t frameDelayMs = 0;                   // --frame-delay MS (for testing): every frame lasts MS at least
  bool logRest = false;                       // --log-rest (for testing): say when the scene rests and wakes
  bool logRate = false;                       // --log-rate (for testing): say each frame-rate text shown

  bool operator==(const FurviewOptions&) const = default;
};

// How the process ends instead of running: the text goes on its stream as
// it stands (it ends with a newline).
struct CommandLineExit {
  Stream stream = Stream::err;
  std::string text;
  int exitStatus = kUsageExitStatus;
};

struct FurviewCommandLine {
  std::optional<FurviewOptions> options;
  std::optional<CommandLineExit> exit;  // set when options is not
};

// The one-line usage (with its newline), as printed under every usage error.
const std::string& furviewUsageLine();

// The frames a recording of these options holds: seconds x fps, rounded,
// one at least.
int64_t recordFrameCount(const FurviewOptions& options);

// argv[0] is the program's name and is not looked at.
FurviewCommandLine parseFurviewCommandLine(int argc, const char* const* argv);
