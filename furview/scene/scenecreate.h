// furview's scene made from a model and settings, for furview, the
// benchmark and the tests: the viewer made on the current GL context, then
// the scene started on it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "furview/scene/furscene.h"
#include "furview/startprogress.h"

// What createViewer takes for the settings and a model read already.
ViewerConfig furviewViewerConfig(const FurPreset& settings, std::unique_ptr<ObjModel> model,
                                 const std::filesystem::path& root, bool everyFace);

struct SceneStart {
  std::unique_ptr<FurScene> scene;   // empty on failure
  std::optional<Failure> failure;    // the caller ends the process with it
  std::vector<Message> warnings;     // for standard error; the run goes on
};

// The start-up warning when the settings ask for the spring solver and it
// cannot drive the mesh (reason as solverUnavailableReason gives it).
std::string solverFallbackWarning(const std::string& reason);

// The viewer made on the current GL context from the settings and the
// model read by readUserModel (every face furred when no material is),
// then the scene started on it. Settings that ask for the spring solver
// where it cannot drive the mesh start with the hair step and a warning
// saying why. progress, when given, shows each long step as it runs.
SceneStart startFurScene(const FurPreset& settings, std::unique_ptr<ObjModel> model, const std::filesystem::path& root,
                         ErrorNotice notice, StartProgress* progress = nullptr);
