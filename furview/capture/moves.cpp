// Reading a moves file and laying its actions out on the recording's
// frames: a drag presses in the frame it starts, moves a share of the way in
// each of its frames and releases in its last.
#include "furview/capture/moves.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Upper bounds on a single action's seconds and on a drag's offset, as the error messages state
// them.
constexpr double kMaxMoveSeconds = 3600.0;
constexpr int kMaxDragPixels = 100000;

// Accepts only a whole word that parses as a finite number from 0 to 3600: "1.5s", "-2" and "inf"
// are all refused.
std::optional<double> seconds(const std::string& word) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
  if (value < 0.0 || value > kMaxMoveSeconds) return std::nullopt;
  return value;
}

// A leading '+' is skipped because from_chars does not accept one, while a '-' is accepted, so
// "+12" and "-12" both parse.
std::optional<int> pixels(const std::string& word) {
  int value = 0;
  const char* first = word.data();
  if (!word.empty() && word[0] == '+') ++first;
  const auto [end, error] = std::from_chars(first, word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || std::abs(value) > kMaxDragPixels) return std::nullopt;
  return value;
}

// Rounds half away from zero: 0.5 s at 30 fps gives 15 frames, and 0.01 s at 30 fps gives 0.
int64_t framesOf(double s, int32_t fps) { return std::llround(s * fps); }

}  // namespace

MovesRead parseMoves(const std::string& text, const std::string& file, int32_t fps) {
  MovesRead read;
  MovesScript script;
  // Only wait and drag move this frame counter forward; a key lands in the current frame.
  int64_t at = 0;  // the frame the next action starts in
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // Reports the current line number; the first bad line ends the parse, and the returned read
  // holds no script.
  const auto refuse = [&](const std::string& problem) {
    read.problem = file + ":" + std::to_string(number) + ": " + problem;
    return read;
  };
  while (std::getline(lines, line)) {
    ++number;
    // A '#' starts a comment that runs to the end of the line.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    // Splitting on whitespace also strips a trailing '\r', so CRLF files parse the same as LF
    // files.
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    const std::string& action = w[0];
    if (action == "wait") {
      if (w.size() != 2) return refuse("wait takes SECONDS");
      const auto s = seconds(w[1]);
      if (!s) return refuse("wait: \"" + w[1] + "\" is not a number of seconds from 0 to 3600");
      at += framesOf(*s, fps);
    } else if (action == "drag") {
      if (w.size() != 4) return refuse("drag takes DX DY SECONDS");
      const auto dx = pixels(w[1]), dy = pixels(w[2]);
      if (!dx) return refuse("drag: \"" + w[1] + "\" is not a whole number of pixels");
      if (!dy) return refuse("drag: \"" + w[2] + "\" is not a whole number of pixels");
      const auto s = seconds(w[3]);
      // A drag must last at least one frame: 0.01 s at 30 fps rounds to 0 frames and is refused.
      if (!s || framesOf(*s, fps) < 1) {
        return refuse("drag: \"" + w[3] + "\" is not a number of seconds of one frame at least, up to 3600");
      }
      const int64_t n = framesOf(*s, fps);
      // Motion offsets are cumulative from the press and rounded per frame: dx 10 over n = 3 gives
      // 3, 7 and 10. The release follows the last motion in the same frame, which keeps the events
      // in frame order.
      script.events.push_back(MoveEvent{at, MoveKind::press, 0, 0, 0});
      for (int64_t k = 1; k <= n; ++k) {
        const int x = static_cast<int>(std::llround(static_cast<double>(*dx) * k / n));
        const int y = static_cast<int>(std::llround(static_cast<double>(*dy) * k / n));
        script.events.push_back(MoveEvent{at + k, MoveKind::motion, x, y, 0});
      }
      script.events.push_back(MoveEvent{at + n, MoveKind::release, *dx, *dy, 0});
      // The next action starts in the drag's last frame, not the one after it.
      at += n;
    } else if (action == "key") {
      if (w.size() != 2) return refuse("key takes one key");
      unsigned char key = 0;
      if (w[1] == "esc") {
        key = 27;
      } else if (w[1].size() == 1) {
        key = static_cast<unsigned char>(w[1][0]);
      } else {
        return refuse("key: \"" + w[1] + "\" is not one character or esc");
      }
      // A key does not advance the counter, so keys written one after another all fall in the same
      // frame.
      script.events.push_back(MoveEvent{at, MoveKind::key, 0, 0, key});
    } else {
      return refuse("\"" + action + "\" is not wait, drag or key");
    }
  }
  // The script's length in frames is where the last wait or drag ended.
  script.frames = at;
  read.script = std::move(script);
  return read;
}

MovesRead readMovesFile(const std::string& path, int32_t fps) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    MovesRead read;
    read.unreadable = true;
    read.problem = path + ": cannot read (" + std::strerror(errno) + ")";
    return read;
  }
  std::ostringstream text;
  // The whole file is read as bytes and parsed in one pass.
  text << in.rdbuf();
  return parseMoves(text.str(), path, fps);
}

// next is the caller's cursor and only moves forward. Every event due at or before frame is
// returned, so skipped frames catch up, which relies on the events being sorted by frame.
std::vector<MoveEvent> movesForFrame(const MovesScript& script, int64_t frame, size_t& next) {
  std::vector<MoveEvent> due;
  while (next < script.events.size() && script.events[next].frame <= frame) due.push_back(script.events[next++]);
  return due;
}
