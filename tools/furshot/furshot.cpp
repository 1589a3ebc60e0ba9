// furshot: starts one of the programs in the runtime folder, lets it run for a
// while (optionally playing keys first), saves a PNG of its window, ends it
// with ESC and reports the picture's path. Needs an X display (run it through
// tools/with-display.sh on a machine without one).
#include <X11/keysym.h>
#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "testsupport/xharness.h"

namespace {

void usage() {
  std::fprintf(stderr,
               "usage: furshot [--program NAME] [--runtime DIR] [--seconds S] [--keys KEYS] [--drag] --out FILE.png\n"
               "  --program  furdog (default), furdog2, furgrass or fursp\n"
               "  --runtime  folder holding the programs and their files (default: runtime)\n"
               "  --seconds  how long to let it run before the picture (default 3)\n"
               "  --keys     characters to type before the picture, e.g. \"x\"\n"
               "  --drag     swing the model with a left drag just before the picture\n"
               "  --half     save the picture at half size (2 x 2 pixels averaged)\n");
}

// Halves the picture by averaging each 2 x 2 block (for small pictures in
// documentation).
RgbaPicture halved(const RgbaPicture& full) {
  // Integer halving drops the last column or row of an odd-sized picture.
  RgbaPicture half{full.width / 2, full.height / 2, {}};
  half.pixels.resize(static_cast<size_t>(half.width) * half.height * 4);
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      for (int c = 0; c < 4; ++c) {
        const int sum = full.at(2 * x, 2 * y)[c] + full.at(2 * x + 1, 2 * y)[c] + full.at(2 * x, 2 * y + 1)[c] +
                        full.at(2 * x + 1, 2 * y + 1)[c];
        // Adding 2 before dividing by 4 rounds to the nearest value. For example, a sum of 6 gives
        // 2 and a sum of 5 gives 1.
        half.pixels[(static_cast<size_t>(y) * half.width + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
      }
    }
  }
  return half;
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = "furdog";
  std::string runtime = "runtime";
  std::string out;
  std::string keys;
  double seconds = 3.0;
  bool drag = false;
  bool half = false;
  const option options[] = {{"program", required_argument, nullptr, 'p'}, {"runtime", required_argument, nullptr, 'r'},
                            {"seconds", required_argument, nullptr, 's'}, {"out", required_argument, nullptr, 'o'},
                            {"keys", required_argument, nullptr, 'k'},    {"drag", no_argument, nullptr, 'd'},
                            {"half", no_argument, nullptr, '2'},          {"help", no_argument, nullptr, 'h'},
                            {nullptr, 0, nullptr, 0}};
  // --half has no letter in the short-option string, so it is reached only by its long name, which
  // returns '2'.
  for (int c; (c = getopt_long(argc, argv, "p:r:s:o:k:dh", options, nullptr)) != -1;) {
    switch (c) {
      case 'p': program = optarg; break;
      case 'r': runtime = optarg; break;
      // atof yields 0 for text that is not a number.
      case 's': seconds = std::atof(optarg); break;
      case 'o': out = optarg; break;
      case 'k': keys = optarg; break;
      case 'd': drag = true; break;
      case '2': half = true; break;
      // This also catches '?' for an unknown option. Only --help exits with 0; everything else
      // that lands here exits with 2.
      default: usage(); return c == 'h' ? 0 : 2;
    }
  }
  if (out.empty()) {
    usage();
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::absolute(runtime);
  const std::string exe = (folder / program).string();
  if (!std::filesystem::exists(exe)) {
    std::fprintf(stderr, "furshot: no program \"%s\"\n", exe.c_str());
    return 1;
  }
  Display* display = openTestDisplay();
  if (display == nullptr) {
    std::fprintf(stderr, "furshot: cannot open the X display (is DISPLAY set?)\n");
    return 1;
  }
  ProgramRun run;
  // Windows that already carry the title are listed before the start and handed to the search, so
  // an older one is not taken for the new program's.
  const std::vector<Window> earlier = windowsWithTitle(display, "Bachelorarbeit Tarnwick");
  // A shader notice must not wait for a user who is not there.
  if (!startProgram(run, exe, {}, folder.string(), {"FUR_NOTICE_TIMEOUT_MS=2000"})) {
    std::fprintf(stderr, "furshot: cannot start \"%s\"\n", exe.c_str());
    return 1;
  }
  // The search waits up to 30000 ms, that is 30 s.
  const Window window = findWindowByTitle(display, "Bachelorarbeit Tarnwick", 30000, &run, earlier);
  // A result of 0 means no window appeared. The child is killed and its output is printed with the
  // message.
  if (window == 0) {
    killProgram(run);
    std::fprintf(stderr, "furshot: %s opened no window (exit status %d)\n%s%s", program.c_str(), run.exitStatus,
                 run.out.c_str(), run.err.c_str());
    return 1;
  }
  // Seconds become milliseconds, so the default 3.0 waits 3000 ms.
  waitWhileRunning(run, static_cast<int>(seconds * 1000));
  for (char key : keys) {
    sendKey(display, window, static_cast<unsigned char>(key));
    // Each typed key is followed by a 300 ms pause.
    waitWhileRunning(run, 300);
  }
  // This drags with button 1 from (500, 250) to (620, 230) in window coordinates.
  if (drag) dragMouse(display, window, 1, 500, 250, 620, 230, 12, 15);
  const RgbaPicture captured = captureWindow(display, window);
  // Halving is applied only to a non-empty capture. An empty one falls through to the error below.
  const RgbaPicture picture = half && !captured.pixels.empty() ? halved(captured) : captured;
  // The picture is taken before Escape is sent. The program gets 5000 ms to exit before it is
  // killed.
  sendKey(display, window, XK_Escape);
  if (!waitForExit(run, 5000)) killProgram(run);
  XCloseDisplay(display);
  // A failed capture and a failed write give the same message and status 1.
  if (picture.pixels.empty() || !writePng(out, picture)) {
    std::fprintf(stderr, "furshot: could not capture the window into \"%s\"\n", out.c_str());
    return 1;
  }
  // The path is printed in absolute form wherever --out pointed.
  std::printf("%s\n", std::filesystem::absolute(out).c_str());
  return 0;
}
