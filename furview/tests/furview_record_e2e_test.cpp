// furview --record end to end: the file holds the frames, size, rate and
// duration asked in each format; the turntable swings the fur and a scene
// left alone comes to rest; the same arguments give the same frames; bad
// command lines end with their message and status; a run stopped early
// leaves a playable file of the frames so far; a recording shows the scene
// without the panel unless --with-panel asks for it.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <csignal>
#include <functional>
#include <set>

#include "furview/commandline.h"
#include "furview/panel/settingspanel.h"
#include "furview/tests/furview_e2e_support.h"
#include "furview/tests/furview_window_support.h"
#include "record/tests/videoprobe.h"
#include "testsupport/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 320, kHeight = 160;

// Where the panel first stands in the window ([x0, x1) x [y0, y1)).
struct PanelRect {
  int x0, y0, x1, y1;
};
constexpr PanelRect kFirstPanelRect{static_cast<int>(kPanelFirstRect.x), static_cast<int>(kPanelFirstRect.y),
                                    static_cast<int>(kPanelFirstRect.x + kPanelFirstRect.width),
                                    static_cast<int>(kPanelFirstRect.y + kPanelFirstRect.height)};

// The dog recorded into folder/name, small and without the panel (which
// would cover most of a small window), then args.
ProgramRun recordDog(const TempFolder& folder, const std::string& name, std::vector<std::string> args) {
  std::vector<std::string> all{shippedDog(), "--size", "320x160", "--no-panel", "--record", (folder.path / name).string()};
  all.insert(all.end(), args.begin(), args.end());
  return runFurview(all, folder.path.string());
}

// The names in folder.
std::set<std::string> filesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

struct FormatCase {
  const char* name;
  const char* fps;
  const char* seconds;
  int64_t frames;
};

class FurviewRecordFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FurviewRecordFormats, HoldTheFramesSizeRateAndDurationAsked) {
  const FormatCase& c = GetParam();
  TempFolder folder("furview-record");
  const ProgramRun run = recordDog(folder, c.name, {"--fps", c.fps, "--seconds", c.seconds, "--turntable", "60"});
  ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
  const std::string path = (folder.path / c.name).string();
  EXPECT_EQ(run.out.substr(run.out.find("recorded")),
            "recorded " + std::to_string(c.frames) + " frames at " + c.fps + " frames/s\n" + path + "\n");
  // Only the file itself: no temporary file left beside it.
  EXPECT_EQ(filesIn(folder.path), std::set<std::string>{c.name});

  const VideoProbe probe = probeVideo(path);
  const double fps = std::atof(c.fps);
  EXPECT_EQ(probe.frames, c.frames);
  EXPECT_EQ(probe.width, kWidth);
  EXPECT_EQ(probe.height, kHeight);
  EXPECT_NEAR(probe.fps, fps, 0.01);
  EXPECT_NEAR(probe.duration, static_cast<double>(c.frames) / fps, 0.5 / fps + 0.001);
}

INSTANTIATE_TEST_SUITE_P(Formats, FurviewRecordFormats,
                         ::testing::Values(FormatCase{"clip.mp4", "30", "1.5", 45},
                                           FormatCase{"clip.webm", "24", "1", 24},
                                           FormatCase{"clip.gif", "20", "1.2", 24}),
                         [](const auto& info) {
                           const std::string name = info.param.name;
                           return name.substr(name.find('.') + 1);
                         });

TEST(FurviewRecord, TheSameArgumentsGiveTheSameFramesAndTheTurntableSwingsThem) {
  TempFolder folder("furview-record");
  const std::vector<std::string> args{"--fps", "30", "--seconds", "1", "--turntable", "90"};
  const ProgramRun first = recordDog(folder, "one.mp4", args);
  const ProgramRun second = recordDog(folder, "two.mp4", args);
  ASSERT_EQ(first.exitStatus, 0) << first.err;
  ASSERT_EQ(second.exitStatus, 0) << second.err;
  const std::vector<std::string> one = frameChecksums((folder.path / "one.mp4").string());
  ASSERT_EQ(one.size(), 30u);
  EXPECT_EQ(one, frameChecksums((folder.path / "two.mp4").string()));

  // Turning, no two frames are alike, and the model has moved well away.
  EXPECT_EQ(std::set<std::string>(one.begin(), one.end()).size(), one.size());
  const auto frames = decodedFrames((folder.path / "one.mp4").string(), kWidth, kHeight);
  ASSERT_EQ(frames.size(), 30u);
  EXPECT_GT(changedPixels(frames[28], frames[29]), 300);
  EXPECT_GT(changedPixels(frames[0], frames[29]), 1000);
}

TEST(FurviewRecord, ASceneLeftAloneComesToRest) {
  TempFolder folder("furview-record");
  // The hair settles within about 250 frames of the start.
  const ProgramRun run = recordDog(folder, "rest.webm", {"--fps", "30", "--seconds", "12"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto frames = decodedFrames((folder.path / "rest.webm").string(), kWidth, kHeight);
  ASSERT_EQ(frames.size(), 360u);
  // The settled end holds still within the codec's loss; the start, with the
  // hair still falling, moves.
  EXPECT_LE(changedPixels(frames[340], frames[359]), 20);
  EXPECT_GT(changedPixels(frames[0], frames[359]), 300);
}

TEST(FurviewRecordMoves, ADragInAMovesFileSwingsTheFurWhichThenSettles) {
  TempFolder folder("furview-record");
  const std::string moves = folder.write("swing.txt", "wait 0.5\ndrag 200 0 0.5   # a turn to the right\nwait 11\n");
  const ProgramRun run = recordDog(folder, "swing.mp4", {"--seconds", "12", "--moves", moves});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto frames = decodedFrames((folder.path / "swing.mp4").string(), kWidth, kHeight);
  ASSERT_EQ(frames.size(), 360u);
  // During the drag (frames 15 to 30) the model turns and the fur swings;
  // long after it the picture holds still, turned from where it began.
  for (int k : {18, 22, 26}) EXPECT_GT(changedPixels(frames[k], frames[k + 1]), 300) << "frame " << k;
  EXPECT_LE(changedPixels(frames[340], frames[359]), 20);
  EXPECT_GT(changedPixels(frames[0], frames[359]), 1000);
}

// ---- The panel in a recording ----

constexpr int kPanelShotWidth = 640, kPanelShotHeight = 360;

// Pixels of the panel's near-black background (ImGui's dark window, nearly
// opaque) where the panel first stands, in an RGB frame.
int panelPixels(const std::vector<uint8_t>& frame) {
  int count = 0;
  const PanelRect& r = kFirstPanelRect;
  for (int y = r.y0; y < std::min(r.y1, kPanelShotHeight); ++y) {
    for (int x = r.x0; x < std::min(r.x1, kPanelShotWidth); ++x) {
      const uint8_t* p = &frame[(static_cast<size_t>(y) * kPanelShotWidth + x) * 3];
      count += p[0] < 40 && p[1] < 40 && p[2] < 40 ? 1 : 0;
    }
  }
  return count;
}

struct PanelRecordCase {
  const char* name;
  std::vector<std::string> args;  // after the common ones
  bool panelShown;
};

class FurviewRecordPanel : public ::testing::TestWithParam<PanelRecordCase> {};

// A recording from the command line shows the scene alone, as --no-panel
// does, frame for frame; --with-panel brings the panel in.
TEST_P(FurviewRecordPanel, HoldsThePanelOnlyWhenAskedFor) {
  const PanelRecordCase& c = GetParam();
  TempFolder folder("furview-record-panel");
  const std::vector<std::string> common{shippedDog(), "--size", "640x360", "--fps", "10", "--seconds", "0.5"};
  const auto record = [&](const std::string& name, const std::vector<std::string>& extra) {
    std::vector<std::string> args = common;
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"--record", (folder.path / name).string()});
    const ProgramRun run = runFurview(args, folder.path.string());
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    return (folder.path / name).string();
  };
  const std::string clip = record("clip.mp4", c.args);
  const std::string alone = record("alone.mp4", {"--no-panel"});
  const auto frames = decodedFrames(clip, kPanelShotWidth, kPanelShotHeight);
  ASSERT_EQ(frames.size(), 5u);
  const int panel = panelPixels(frames.back());
  const int scene = panelPixels(decodedFrames(alone, kPanelShotWidth, kPanelShotHeight).back());
  std::printf("%s: %d pixels of the panel's background, %d in the scene alone\n", c.name, panel, scene);
  if (c.panelShown) {
    EXPECT_GT(panel, scene + 40000) << "the panel covers most of its place";
    EXPECT_NE(frameChecksums(clip), frameChecksums(alone));
  } else {
    EXPECT_EQ(frameChecksums(clip), frameChecksums(alone)) << "the scene alone, frame for frame";
    EXPECT_LT(panel, 2000) << "no panel pixels";
  }
}

INSTANTIATE_TEST_SUITE_P(Options, FurviewRecordPanel,
                         ::testing::Values(PanelRecordCase{"ByDefault", {}, false},
                                           PanelRecordCase{"WithPanel", {"--with-panel"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadRecordCase {
  const char* name;
  std::vector<std::string> args;  // after the model; "@" stands for the test's folder
  int status;
  std::string err;  // the first line of standard error, "@" for the folder
  const char* moves = nullptr;  // a moves file written for the run as @/bad.txt
};

void PrintTo(const BadRecordCase& c, std::ostream* os) { *os << c.name; }

std::string placedIn(std::string text, const std::string& folder) {
  for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, folder);
  return text;
}

class BadFurviewRecord : public ::testing::TestWithParam<BadRecordCase> {};

TEST_P(BadFurviewRecord, EndsWithItsMessageAndStatusAndWritesNothing) {
  const BadRecordCase& c = GetParam();
  TempFolder folder("furview-record");
  std::vector<std::string> args{shippedDog()};
  for (const std::string& arg : c.args) args.push_back(placedIn(arg, folder.path.string()));
  if (c.moves != nullptr) {
    writeBytes(folder.path / "bad.txt", std::string_view(c.moves));
    args.insert(args.end(), {"--moves", (folder.path / "bad.txt").string()});
  }
  const ProgramRun run = runFurview(args, folder.path.string());
  EXPECT_EQ(run.exitStatus, c.status) << run.err;
  EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), placedIn(c.err, folder.path.string()));
  EXPECT_EQ(run.out, "");
  // Nothing written but the moves file the test wrote.
  EXPECT_EQ(filesIn(folder.path).size(), c.moves != nullptr ? 1u : 0u);
}

const BadRecordCase kBadRecordCases[] = {
    {"UnknownExtension", {"--record", "@/out.mov"}, 2, "furview: --record: \"@/out.mov\" does not end in .mp4, .webm or .gif\n"},
    {"FpsZero", {"--record", "@/out.mp4", "--fps", "0"}, 2, "furview: --fps: \"0\" is not a whole number from 1 to 240\n"},
    {"NegativeSeconds", {"--record", "@/out.gif", "--seconds", "-1"}, 2,
     "furview: --seconds: \"-1\" is not a number of seconds above 0 and up to 3600\n"},
    {"WithScreenshot", {"--record", "@/out.webm", "--screenshot", "@/shot.png"}, 2,
     "furview: --record and --screenshot cannot be combined (a run records a video or takes a picture)\n"},
    {"UnwritableFolder", {"--record", "@/missing/out.mp4"}, 1,
     "furview: @/missing/out.mp4: cannot write the recording (No such file or directory)\n"},
    {"MovesFileMissing", {"--record", "@/out.mp4", "--moves", "@/none.txt"}, 1,
     "furview: @/none.txt: cannot read (No such file or directory)\n"},
    {"MovesWithoutRecord", {"--moves", "@/none.txt"}, 2, "furview: --moves requires --record\n"},
};

const BadRecordCase kBadMovesCases[] = {
    {"UnknownAction", {"--record", "@/out.mp4"}, 2, "furview: @/bad.txt:2: \"spin\" is not wait, drag or key\n",
     "wait 1\nspin 90\n"},
    {"DragWithoutSeconds", {"--record", "@/out.gif"}, 2, "furview: @/bad.txt:1: drag takes DX DY SECONDS\n",
     "drag 10 10\n"},
};

INSTANTIATE_TEST_SUITE_P(MovesFiles, BadFurviewRecord, ::testing::ValuesIn(kBadMovesCases),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(CommandLines, BadFurviewRecord, ::testing::ValuesIn(kBadRecordCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Stopped before its end ----

enum class Stop { interrupt, escape, closeButton };

struct StopCase {
  const char* name;
  Stop stop;
  int status;
};

class FurviewRecordStopped : public ::testing::TestWithParam<StopCase> {};

TEST_P(FurviewRecordStopped, LeavesAPlayableFileOfTheFramesSoFar) {
  TempFolder folder("furview-record");
  const std::string path = (folder.path / "long.mp4").string();
  RunningFurview viewer({shippedDog(), "--size", "320x160", "--no-panel", "--record", path, "--seconds", "600"},
                        folder.path.string(), "furview - dog.obj");
  ASSERT_NE(viewer.display, nullptr) << "needs an X display";
  ASSERT_NE(viewer.window, 0u) << viewer.run.out << viewer.run.err;
  // The first progress line: frames are being written.
  for (int waited = 0; viewer.run.err.find("furview: recording ") == std::string::npos && !viewer.run.exited &&
                      waited < kFurviewTimeoutMs;
       waited += 50) {
    viewer.wait(50);
  }
  ASSERT_FALSE(viewer.run.exited) << viewer.run.err;
  if (GetParam().stop == Stop::interrupt) {
    ::kill(viewer.run.pid, SIGINT);
  } else if (GetParam().stop == Stop::closeButton) {
    pressCloseButton(viewer.display, viewer.window);
  } else {
    focusWindow(viewer.display, viewer.window);
    sendKey(viewer.display, viewer.window, XK_Escape);
  }
  ASSERT_TRUE(waitForExit(viewer.run, kFurviewTimeoutMs));
  EXPECT_EQ(viewer.run.exitStatus, GetParam().status) << viewer.run.err;
  EXPECT_NE(viewer.run.err.find("furview: recording stopped after "), std::string::npos) << viewer.run.err;
  EXPECT_NE(viewer.run.out.find(path + "\n"), std::string::npos) << viewer.run.out;
  const VideoProbe probe = probeVideo(path);
  EXPECT_GT(probe.frames, 0);
  EXPECT_LT(probe.frames, 18000);
  EXPECT_NE(viewer.run.out.find("recorded " + std::to_string(probe.frames) + " frames"), std::string::npos)
      << viewer.run.out;
  EXPECT_EQ(probe.width, kWidth);
  EXPECT_EQ(filesIn(folder.path), std::set<std::string>{"long.mp4"});
}

INSTANTIATE_TEST_SUITE_P(Ways, FurviewRecordStopped,
                         ::testing::Values(StopCase{"Interrupt", Stop::interrupt, 130},
                                           StopCase{"Escape", Stop::escape, 0},
                                           StopCase{"CloseButton", Stop::closeButton, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The panel's Record button ----

// The panel's rows are this far apart: the Record button is three rows
// above Save (the button, the "Settings file" header, the file field).
constexpr int kPanelRowPitch = 23;

// Waits, keeping the program's pipes drained, until ready() or the
// program's end; true when ready.
bool waitUntil(RunningFurview& viewer, const std::function<bool()>& ready) {
  for (int waited = 0; waited < kFurviewTimeoutMs && !viewer.run.exited; waited += 100) {
    if (ready()) return true;
    viewer.wait(100);
  }
  return ready();
}

TEST(FurviewPanelRecord, RecordThenStopWritesTheWindowsFrames) {
  TempFolder folder("furview-record");
  RunningFurview viewer({shippedDog()}, folder.path.string(), "furview - dog.obj");
  ASSERT_NE(viewer.display, nullptr) << "needs an X display";
  ASSERT_NE(viewer.window, 0u) << viewer.run.out << viewer.run.err;
  const std::optional<ButtonPair> buttons = waitForFileButtons(viewer);
  ASSERT_TRUE(buttons.has_value()) << "the panel's file buttons";
  const int recordX = buttons->saveX, recordY = buttons->y - 3 * kPanelRowPitch;

  FrameCounter frames;
  ASSERT_TRUE(startCountingFrames(frames, viewer.window)) << "the X server cannot report frames";
  viewer.click(recordX, recordY);
  // The recording runs under its temporary name while frames are drawn.
  const fs::path unfinished = folder.path / ".furview.mp4.unfinished";
  ASSERT_TRUE(waitUntil(viewer, [&] { return fs::exists(unfinished); })) << viewer.run.err;
  ASSERT_TRUE(waitForFrames(frames, 20, kFurviewTimeoutMs, viewer.run));
  viewer.click(recordX, recordY);  // Stop
  const fs::path clip = folder.path / "furview.mp4";
  ASSERT_TRUE(waitUntil(viewer, [&] { return fs::exists(clip); })) << viewer.run.err;
  EXPECT_FALSE(fs::exists(unfinished));

  focusWindow(viewer.display, viewer.window);
  sendKey(viewer.display, viewer.window, XK_Escape);
  ASSERT_TRUE(waitForExit(viewer.run, kFurviewTimeoutMs));
  EXPECT_EQ(viewer.run.exitStatus, 0) << viewer.run.err;
  const VideoProbe probe = probeVideo(clip.string());
  EXPECT_GE(probe.frames, 10);
  EXPECT_EQ(probe.width, kDefaultWindowWidth);
  EXPECT_EQ(probe.height, kDefaultWindowHeight);
  EXPECT_NEAR(probe.fps, kDefaultRecordFps, 0.01);
}

}  // namespace
