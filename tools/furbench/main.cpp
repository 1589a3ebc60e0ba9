// furbench: frame benchmark of the fur viewer. Without a case it runs the
// four deliverables and the fur-ball scale case, each in a process of its own.
//
//   furbench [--preset NAME | --scale | --model PATH [--settings FILE.toml] [--animation CLIP]
//             | --tube VERTICES] [--rounds N] [--slices N --stacks N] [--runtime DIR]
//   furbench --compare-preset NAME [--model PATH.obj] [--look-model PATH.obj]... [--look-only]
//
// Needs a display: run it as  tools/with-display.sh <build>/runtime/furbench
#include <getopt.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "animation/skinnedtube.h"
#include "common/report.h"
#include "furview/startsettings.h"
#include "presets/presets.h"
#include "app/application.h"
#include "tools/furbench/ball_model.h"
#include "tools/furbench/compare_case.h"
#include "tools/furbench/run_case.h"
#include "tools/furbench/timing.h"

namespace {

// Deliverable names fill both the no-case line and the --preset line; furdog's name is the default
// preset for --model.
void usage() {
  const std::string names = deliverableNames();
  std::printf(
      "usage: furbench [--preset NAME | --scale | --model PATH [--settings FILE.toml] [--animation CLIP]\n"
      "                 | --tube VERTICES] [--rounds N] [--slices N] [--stacks N] [--runtime DIR]\n"
      "  no case: %s and --scale, one process each\n"
      "  --preset NAME   one deliverable (%s)\n"
      "  --model PATH    any model furview reads, set up as furview sets it up: the %s preset\n"
      "                  (or --preset's) with furview's defaults (automatic shell detail)\n"
      "  --settings FILE with --model: furview's settings file; the scene is set up\n"
      "                  and the hair driven (hair step or spring solver) as furview does\n"
      "  --animation CLIP with --model: the model plays the clip (name or number); the\n"
      "                  posing time per frame is reported beside the frame time\n"
      "  --tube N        a generated skinned glTF tube of about N vertices, bending\n"
      "  --scale         a generated fur ball (default 320 x 160: 101,760 triangles)\n"
      "  --rounds N      interleaved rounds per case (default 3)\n"
      "  --runtime DIR   folder with objects/, textures/, shader/ (default: furbench's own)\n"
      "  --compare-preset NAME  the model (default: a generated 202,240-triangle ball) with\n"
      "                  furview's defaults against the program NAME: first frames (a process\n"
      "                  each); frames interleaved in one process in two views, each with\n"
      "                  the ratio and each picture's covered pixels: the model at the\n"
      "                  programs' eye against the program, then the model and the\n"
      "                  program's model both in furview's first view; and the look\n"
      "                  check of the automatic detail against every face on the model,\n"
      "                  a generated 70,144-triangle ball, the program's model, a generated\n"
      "                  ball with thin legs and each --look-model; the pictures (full |\n"
      "                  automatic) go to the folder furbench started in\n"
      "  --look-only     with --compare-preset: the look check alone, no frames timed\n"
      "  --first-frame-only  stop after the start-up report\n"
      "Run with a display, e.g. tools/with-display.sh build/runtime/furbench\n",
      names.c_str(), names.c_str(), furdogDeliverable.name);
}

std::string selfPath() {
  char buffer[PATH_MAX] = {};
  // readlink writes no terminating zero, so one byte is kept free and the length it returns builds
  // the string; failure gives an empty path.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

std::string absolute(const std::string& path) {
  char buffer[PATH_MAX] = {};
  // realpath resolves against the current folder, so it has to run before the chdir into the
  // runtime folder; an unresolvable path is returned unchanged.
  return realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : path;
}

// In a forked child: furbench again with the arguments, or exit 127.
[[noreturn]] void execSelf(const std::string& self, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The child's argv[0] is the executable's own path, followed by the arguments and the
  // terminating null execv needs.
  argv.push_back(const_cast<char*>(self.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(self.c_str(), argv.data());
  // Reached only when execv fails; _exit skips the parent's inherited stdio buffers and atexit
  // handlers.
  _exit(127);
}

// Runs furbench again with the arguments and waits for it.
int runChild(const std::vector<std::string>& args) {
  const std::string self = selfPath();
  // Flushed before fork so text still buffered here is not written a second time by the child.
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) execSelf(self, args);
  int status = 0;
  // A failed fork, a failed wait or a child ended by a signal all count as status 1; a failed exec
  // shows as 127.
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return 1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// Runs furbench again with the arguments, its standard output echoed and
// kept; empty when it failed.
std::string runChildOutput(const std::vector<std::string>& args) {
  const std::string self = selfPath();
  std::fflush(stdout);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    // The child writes its standard output into the pipe; both original ends are closed so only
    // the duplicate stays open.
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execSelf(self, args);
  }
  // The parent drops its write end, so read returns 0 once the child exits instead of blocking
  // forever.
  close(pipeEnds[1]);
  std::string output;
  char buffer[4096];
  ssize_t n;
  // Each chunk is both kept for parsing and echoed, so the child's report still appears on the
  // console; a failed fork skips reading.
  while (pid > 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
    output.append(buffer, static_cast<size_t>(n));
    std::fwrite(buffer, 1, static_cast<size_t>(n), stdout);
  }
  close(pipeEnds[0]);
  int status = 0;
  // Any non-zero exit gives an empty string, which reportedFirstFrame turns into -1.
  if (pid < 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return output;
}

// The first frame's time a child reported, or a negative number.
double reportedFirstFrame(const std::string& output) {
  const size_t at = output.find("FIRST_FRAME ms=");
  // 15 is the length of "FIRST_FRAME ms="; the number after it is parsed, so "FIRST_FRAME
  // ms=412.5" gives 412.5.
  return at == std::string::npos ? -1.0 : std::atof(output.c_str() + at + 15);
}

// A generated ball as an OBJ of its own name in the folder.
std::string writeBallModel(const std::string& folder, int slices, int stacks) {
  // A subfolder per slices x stacks keeps two balls written into one scratch folder apart.
  const std::string directory = folder + "/" + std::to_string(slices) + "x" + std::to_string(stacks);
  std::filesystem::create_directories(directory);
  const BallModel ball = writeFurBall(directory, slices, stacks);
  // The file is renamed to carry writeFurBall's triangle count, so pictures and reports name the
  // ball by its size.
  const std::string named = directory + "/ball" + std::to_string(ball.triangles) + ".obj";
  std::filesystem::rename(ball.objPath, named);
  return named;
}

// The comparison: the two first frames in processes of their own, then the
// frames and the look checks here (the look checks alone with lookOnly).
int compare(int argc, char** argv, CompareOptions options, const std::string& scratch) {
  // Without --model the comparison uses a generated 640 x 159 ball.
  if (options.modelPath.empty()) options.modelPath = writeBallModel(scratch, 640, 159);
  // By now the process is in the runtime folder, so a relative model path in the program's config
  // resolves from there.
  options.programModelPath = absolute(viewerConfig(*options.program).modelPath);
  const std::string legged = scratch + "/legged";
  std::filesystem::create_directories(legged);
  // The look models are, in order: the compared model, a 256 x 138 ball, the program's model and
  // the legged ball, then each --look-model.
  std::vector<std::string> looks{options.modelPath, writeBallModel(scratch, 256, 138), options.programModelPath,
                                 writeLeggedBall(legged).objPath};
  looks.insert(looks.end(), options.lookModels.begin(), options.lookModels.end());
  options.lookModels = looks;
  // The look check alone skips both first-frame child processes.
  if (options.lookOnly) return runComparison(argc, argv, options);
  // Each first frame is measured in a fresh process so no earlier start-up warms it; a failed
  // child gives -1.
  const double programFirst =
      reportedFirstFrame(runChildOutput({"--preset", options.program->name, "--first-frame-only"}));
  const double modelFirst = reportedFirstFrame(runChildOutput({"--model", options.modelPath, "--first-frame-only"}));
  // The ratio is model over program, e.g. 500 ms against 200 ms prints 2.50 x; a failed program
  // measurement prints 0.
  std::printf("first frame: %s %.0f ms, model %.0f ms: %.2f x\n", options.program->name, programFirst, modelFirst,
              programFirst > 0 ? modelFirst / programFirst : 0.0);
  // The RESULT line repeats the figures in a fixed key=value form for scripts.
  std::printf("RESULT first_frame program_ms=%.1f model_ms=%.1f ratio=%.3f\n", programFirst, modelFirst,
              programFirst > 0 ? modelFirst / programFirst : 0.0);
  return runComparison(argc, argv, options);
}

}  // namespace

int main(int argc, char** argv) {
  // Taken before any argument handling, so the case's start-up report covers everything from here
  // on.
  const double mainStart = nowMs();

  std::string preset, model, settingsPath, runtime, comparePreset;
  std::vector<std::string> lookModels;
  std::optional<std::string> animation;
  long tubeVertices = 0;
  bool scale = false, firstFrameOnly = false, lookOnly = false;
  int rounds = 3, slices = 320, stacks = 160;
  static const option longOptions[] = {
      {"preset", required_argument, nullptr, 'p'}, {"model", required_argument, nullptr, 'm'},
      {"settings", required_argument, nullptr, 'o'},
      {"animation", required_argument, nullptr, 'a'}, {"tube", required_argument, nullptr, 't'},
      {"scale", no_argument, nullptr, 's'},        {"rounds", required_argument, nullptr, 'r'},
      {"slices", required_argument, nullptr, 'x'}, {"stacks", required_argument, nullptr, 'y'},
      {"runtime", required_argument, nullptr, 'd'}, {"help", no_argument, nullptr, 'h'},
      {"compare-preset", required_argument, nullptr, 'c'}, {"look-model", required_argument, nullptr, 'l'},
      {"first-frame-only", no_argument, nullptr, 'f'}, {"look-only", no_argument, nullptr, 'k'},
      {nullptr, 0, nullptr, 0}};
  // GLUT gets the arguments after ours (none by default).
  int c;
  // The "+" stops parsing at the first non-option, and optind then marks where GLUT's arguments
  // begin.
  while ((c = getopt_long(argc, argv, "+", longOptions, nullptr)) != -1) {
    switch (c) {
      case 'p': preset = optarg; break;
      case 'm': model = absolute(optarg); break;
      case 'o': settingsPath = optarg; break;
      case 'a': animation = optarg; break;
      // Values are clamped from below, so a non-numeric value, which atol and atoi read as 0,
      // becomes the smallest allowed.
      case 't': tubeVertices = std::max(12L, std::atol(optarg)); break;
      case 's': scale = true; break;
      case 'r': rounds = std::max(1, std::atoi(optarg)); break;
      case 'x': slices = std::max(3, std::atoi(optarg)); break;
      case 'y': stacks = std::max(2, std::atoi(optarg)); break;
      case 'd': runtime = optarg; break;
      case 'c': comparePreset = optarg; break;
      case 'l': lookModels.push_back(absolute(optarg)); break;
      case 'f': firstFrameOnly = true; break;
      case 'k': lookOnly = true; break;
      case 'h': usage(); return 0;
      default: usage(); return 2;
    }
  }
  // The tube is written before anything else: it is then a model like any.
  std::string scratch;  // a generated model's folder, removed after the run
  std::string tubeLabel;
  // The tube has 200 segments and tubeVertices / 200 rings, at least 2: --tube 50000 gives 250
  // rings and the label tube50000.
  if (tubeVertices > 0) {
    char directory[] = "/tmp/furbench-XXXXXX";
    if (mkdtemp(directory) == nullptr) {
      std::fprintf(stderr, "furbench: cannot make a temporary folder\n");
      return 2;
    }
    scratch = directory;
    SkinnedTubeShape shape;
    shape.segments = 200;
    shape.rings = static_cast<uint32_t>(std::max(2L, tubeVertices / shape.segments));
    model = scratch + "/tube.gltf";
    std::FILE* file = std::fopen(model.c_str(), "wb");
    const std::string text = skinnedTubeGltf(shape);
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0) {
      std::fprintf(stderr, "furbench: cannot write %s\n", model.c_str());
      return 2;
    }
    // A tube without --animation plays clip "0", so it always bends.
    if (!animation) animation = "0";
    tubeLabel = "tube" + std::to_string(size_t{shape.rings} * shape.segments);
  }
  // Checked after the tube is written, since --tube also sets the model.
  if (animation && model.empty()) {
    std::fprintf(stderr, "furbench: --animation needs --model\n");
    return 2;
  }
  // Saved before the chdir below; the comparison's pictures are written here.
  const std::string startFolder = std::filesystem::current_path().string();
  // furview's settings are read as furview reads them, from where furbench
  // was started; a bad file ends the run with the reader's message.
  std::optional<FurPreset> settings;
  std::vector<MaterialFur> materialFur;
  // --settings is read here while still in the start folder, so a relative settings path resolves
  // as the user typed it.
  if (!settingsPath.empty()) {
    if (model.empty() || !preset.empty() || scale) {
      std::fprintf(stderr, "furbench: --settings needs --model and goes without --preset and --scale\n");
      return 2;
    }
    FurviewOptions furviewOptions;
    furviewOptions.modelPath = model;
    furviewOptions.settingsPath = settingsPath;
    StartSettings start = startSettings(furviewOptions);
    if (start.failure) exitWithFailure(*start.failure);
    settings = std::move(start.settings);
    materialFur = std::move(start.materialFur);
  } else if (!model.empty()) {
    // A model of the user's own runs as furview runs it: furview's
    // defaults for the preset (its shell detail among them).
    FurviewOptions furviewOptions;
    furviewOptions.modelPath = model;
    // Without --preset, startSettings picks its own default preset.
    if (!preset.empty()) furviewOptions.presetName = preset;
    StartSettings start = startSettings(furviewOptions);
    if (start.failure) exitWithFailure(*start.failure);
    settings = std::move(start.settings);
  }
  // The default runtime folder is the one holding the furbench executable.
  if (runtime.empty()) {
    const std::string self = selfPath();
    runtime = self.substr(0, self.find_last_of('/'));
  }
  // Every path given by the user is resolved before this point, because everything after it runs
  // relative to the runtime folder.
  if (chdir(runtime.c_str()) != 0) {
    std::fprintf(stderr, "furbench: cannot enter runtime folder %s\n", runtime.c_str());
    return 2;
  }

  // Children get the rounds count as text, already clamped to at least 1.
  const std::string roundsArg = std::to_string(rounds);
  if (!comparePreset.empty()) {
    CompareOptions compareOptions;
    compareOptions.program = findDeliverable(comparePreset);
    // An unknown program name gives a null program and is rejected together with the options the
    // comparison does not combine with.
    if (compareOptions.program == nullptr || !preset.empty() || scale || !settingsPath.empty()) {
      std::fprintf(stderr, "furbench: --compare-preset needs a program's name and goes without --preset, "
                           "--scale and --settings\n");
      return 2;
    }
    compareOptions.modelPath = model;
    compareOptions.lookModels = lookModels;
    compareOptions.pictureFolder = startFolder;
    compareOptions.rounds = rounds;
    compareOptions.lookOnly = lookOnly;
    // The comparison's own scratch folder holds the generated balls; it is removed after the run
    // and a removal error is ignored.
    char directory[] = "/tmp/furbench-XXXXXX";
    if (mkdtemp(directory) == nullptr) {
      std::fprintf(stderr, "furbench: cannot make a temporary folder\n");
      return 2;
    }
    // GLUT sees the program name followed by whatever getopt left unparsed.
    int glutArgc = 1 + (argc - optind);
    std::vector<char*> glutArgv{argv[0]};
    for (int i = optind; i < argc; ++i) glutArgv.push_back(argv[i]);
    glutArgv.push_back(nullptr);
    const int status = compare(glutArgc, glutArgv.data(), compareOptions, directory);
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
    return status;
  }
  // Each deliverable and then the scale ball run in a child of their own; the run fails if any
  // child exits non-zero.
  if (preset.empty() && model.empty() && !scale) {
    int failures = 0;
    for (int i = 0; i < kDeliverableCount; ++i) {
      failures += runChild({"--preset", allDeliverables()[i]->name, "--rounds", roundsArg}) != 0;
    }
    failures += runChild({"--scale", "--rounds", roundsArg, "--slices", std::to_string(slices), "--stacks",
                          std::to_string(stacks)}) != 0;
    return failures == 0 ? 0 : 1;
  }

  // Without --preset a model runs with furdog's preset.
  const Deliverable* base = preset.empty() ? &furdogDeliverable : findDeliverable(preset);
  if (base == nullptr) {
    std::fprintf(stderr, "furbench: unknown preset %s\n", preset.c_str());
    return 2;
  }
  std::string label = base->name;
  std::string modelPath;
  // The scale ball's label carries its triangle count, e.g. furball101760 for the default 320 x
  // 160.
  if (scale) {
    char directory[] = "/tmp/furbench-XXXXXX";
    if (mkdtemp(directory) == nullptr) {
      std::fprintf(stderr, "furbench: cannot make a temporary folder\n");
      return 2;
    }
    const BallModel ball = writeFurBall(directory, slices, stacks);
    modelPath = ball.objPath;
    scratch = directory;
    label = "furball" + std::to_string(ball.triangles);
  } else if (settings && !settingsPath.empty()) {
    modelPath = model;
    // With settings, a label such as look+dog.obj is built from the settings file's stem and the
    // model's file name.
    label = std::filesystem::path(settingsPath).stem().string() + "+" + model.substr(model.find_last_of('/') + 1);
  } else if (!model.empty()) {
    modelPath = model;
    // With a model the label is the preset's name followed by the model's file name, or by the
    // tube label for a tube.
    label = std::string(base->name) + "+" + (tubeLabel.empty() ? model.substr(model.find_last_of('/') + 1) : tubeLabel);
  }
  CaseOptions options;
  options.deliverable = base;
  options.modelPath = modelPath;
  // settings stays empty for a preset or the scale ball, so only a model is set up through
  // furview's start-up path.
  options.settings = std::move(settings);
  options.materialFur = std::move(materialFur);
  options.label = label;
  options.animation = animation;
  options.rounds = rounds;
  options.mainStartMs = mainStart;
  options.firstFrameOnly = firstFrameOnly;
  int glutArgc = 1 + (argc - optind);
  std::vector<char*> glutArgv{argv[0]};
  for (int i = optind; i < argc; ++i) glutArgv.push_back(argv[i]);
  glutArgv.push_back(nullptr);
  const int status = runBenchmarkCase(glutArgc, glutArgv.data(), options);
  // The scratch folder of a tube or scale ball is removed once the case has ended.
  if (!scratch.empty()) {
    std::error_code ignored;  // a folder left in /tmp is no reason to fail the run
    std::filesystem::remove_all(scratch, ignored);
  }
  return status;
}
