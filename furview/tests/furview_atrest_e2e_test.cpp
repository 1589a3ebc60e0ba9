// A still model's screenshot at once: furview lays the hair where the hair
// step comes to rest and takes the picture in the first frames, and that
// picture is the one the stepped hair settles to. On the shipped dog, and on
// the dog groomed (combed, longer and thinner in places) with gravity on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/tests/e2e_support.h"
#include "furview/modelload.h"
#include "furview/scene/scenecreate.h"
#include "furview/settlewatch.h"
#include "furview/tests/furview_e2e_support.h"
#include "groom/groom.h"
#include "settings/settings.h"
#include "testsupport/gl_context.h"
#include "testsupport/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Frames of the stepped run: the dog's hair settles in well under this,
// with the comb and gravity too (the run checks that it did).
constexpr const char* kSteppedFrames = "600";

// The two pictures show one scene; the hair in the stepped one stopped
// where the step's rounding left it (a direction changes by less than 1e-6
// a frame), a hair's breadth from the exact rest. llvmpipe then rounds a
// few strand pixels differently: a handful may part by more than its slack
// of 2 (channel sum), none by a visible 24. (Measured: the dog 10 pixels
// by 1; groomed, 4 pixels, one of them by 9.)
constexpr int kLlvmpipeSlack = 2;
constexpr int kStrandEdgeDifference = 24;
constexpr int kMostEdgePixels = 16;

struct RunResult {
  RgbaPicture picture;
  std::string out;
};

RunResult screenshot(std::vector<std::string> args, const std::string& path) {
  args.insert(args.end(), {"--screenshot", path});
  const ProgramRun run = runFurview(args);
  RunResult result;
  result.out = run.out;
  EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
  EXPECT_TRUE(readPng(path, result.picture)) << path << "\n" << run.out << run.err;
  return result;
}

// The frame the screenshot was taken in, from furview's line; -1 without it.
int screenshotFrame(const std::string& out) {
  std::smatch match;
  if (!std::regex_search(out, match, std::regex("screenshot after ([0-9]+) frames"))) return -1;
  return std::stoi(match[1]);
}

// The dog as furview builds it, with a groom that combs the hair over on
// its upper half, makes it twice as long at the front and thins it to half
// at one side, written for that model's fingerprint.
bool writeDogGroom(const std::string& path, std::string* why) {
  if (!ensureGlContext(why)) return false;
  const fs::path previous = fs::current_path();
  fs::current_path(FUR_RUNTIME_DIR);
  ObjReadResult read = readUserModel(shippedDog());
  if (read.failure) {
    *why = "the dog cannot be read";
    fs::current_path(previous);
    return false;
  }
  SceneStart start = startFurScene(*settingsForPreset("furdog"), std::move(read.model), FUR_RUNTIME_DIR, nullptr);
  bool written = false;
  if (start.scene != nullptr) {
    const FurMesh& mesh = *start.scene->viewer->scene.object->furMesh;
    Groom groom = plainGroom(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const Vec3 offset = mesh.vertices[i].position - mesh.centre;
      GroomVertex& vertex = groom.vertices[i];
      if (offset.y > 0.0f) {
        vertex.combU = 0.7f;
        vertex.combV = 0.4f;
      }
      if (offset.x > 0.0f) vertex.length = 2.0f;
      if (offset.z > 0.0f) vertex.density = 0.5f;
    }
    written = !writeGroomFile(path, groom, start.scene->groom.print).has_value();
    if (!written) *why = "the groom cannot be written";
    // The GL names go while the context is current.
    start.scene.reset();
  } else {
    *why = "furview's scene did not start on the dog";
  }
  fs::current_path(previous);
  return written;
}

struct AtRestCase {
  const char* name;
  // The command line after the model (the folder to write files into).
  std::function<std::vector<std::string>(const TempFolder&)> arguments;
};

class StillModel : public ::testing::TestWithParam<AtRestCase> {};

TEST_P(StillModel, ScreenshotAtOnceIsTheSteppedHairSettled) {
  TempFolder folder("furview-atrest");
  std::vector<std::string> args{shippedDog(), "--no-panel"};
  const std::vector<std::string> more = GetParam().arguments(folder);
  if (HasFailure()) return;
  args.insert(args.end(), more.begin(), more.end());

  const RunResult atOnce = screenshot(args, (folder.path / "at-once.png").string());
  // The hair was laid at its rest, and the picture came long before the
  // stepped hair could have been seen still for a run of frames.
  EXPECT_NE(atOnce.out.find("the hair settled (laid at its rest at once)"), std::string::npos) << atOnce.out;
  const int frame = screenshotFrame(atOnce.out);
  EXPECT_GT(frame, 0) << atOnce.out;
  EXPECT_LT(frame, kSettledFrameRun) << atOnce.out;

  std::vector<std::string> stepped = args;
  stepped.insert(stepped.end(), {"--frames", kSteppedFrames});
  const RunResult settled = screenshot(stepped, (folder.path / "stepped.png").string());
  // Stepped all the way: the hair was seen still over the last frames.
  EXPECT_NE(settled.out.find("the hair settled\n"), std::string::npos) << "not settled yet: " << settled.out;
  ASSERT_FALSE(atOnce.picture.pixels.empty());
  ASSERT_FALSE(settled.picture.pixels.empty());

  const std::string name = std::string("furview-atrest-") + GetParam().name;
  savePicture(atOnce.picture, name + "-at-once");
  savePicture(settled.picture, name + "-stepped");
  savePicture(markDifferences(atOnce.picture, settled.picture, kLlvmpipeSlack), name + "-differences");
  const PictureDifference exact = comparePictures(atOnce.picture, settled.picture, 0);
  const PictureDifference slack = comparePictures(atOnce.picture, settled.picture, kLlvmpipeSlack);
  const PictureDifference edges = comparePictures(atOnce.picture, settled.picture, kStrandEdgeDifference);
  std::printf("%s: %d pixels differ at all, %d by more than %d, %d by more than %d; largest %d\n", GetParam().name,
              exact.differing, slack.differing, kLlvmpipeSlack, edges.differing, kStrandEdgeDifference, exact.largest);
  EXPECT_LE(slack.differing, kMostEdgePixels) << "largest " << slack.largest;
  EXPECT_EQ(edges.differing, 0) << "largest " << edges.largest;
}

const AtRestCase kCases[] = {
    {"dog", [](const TempFolder&) { return std::vector<std::string>{"--preset", "furdog"}; }},
    {"groomed_with_gravity",
     [](const TempFolder& folder) {
       const std::string groom = (folder.path / "dog.groom").string();
       std::string why;
       if (!writeDogGroom(groom, &why)) {
         ADD_FAILURE() << why;
         return std::vector<std::string>{};
       }
       FurPreset settings = *settingsForPreset("furdog");
       settings.dynamics.gravityOn = true;
       const std::string file = folder.write("gravity.toml", formatSettings(settings));
       return std::vector<std::string>{"--settings", file, "--groom", groom};
     }},
};

INSTANTIATE_TEST_SUITE_P(Dog, StillModel, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
