// One furview window: the viewer with its scene, the settings it shows and
// the panel's copy being edited, the regrowth running on the worker, the
// spring solver when it drives the hair, the materials' fur switches and the
// screenshot to take. Made and released with the window's GL context
// current; everything here runs on the main thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "furview/settingspanel.h"
#include "furview/settlewatch.h"
#include "furview/shellgrowthjob.h"
#include "furview/solverdrive.h"
#include "settings/settings.h"

// How long a regrowth runs before its progress bar shows.
inline constexpr double kShowRegrowProgressAfterSeconds = 0.3;

struct ScreenshotPlan {
  std::string path;
  std::optional<int32_t> frames;  // empty: once the hair has settled
  SettleWatch settle;
  bool taken = false;
  bool written = false;
  uint64_t frame = 0;    // the frame it was taken in, counted from 1
  bool settled = false;  // the hair had settled then
};

struct FurviewSession {
  std::unique_ptr<Viewer> viewer;
  std::filesystem::path runtimeRoot;
  FurSettings applied;  // what the scene shows
  FurSettings edited;   // the panel's copy
  bool showPanel = true;
  PanelState panel;
  std::string skinMessage;
  std::string shaderMessage;  // why the last shader pair could not be used, or ""
  std::string fileMessage;
  std::string solverUnavailable;  // why the solver cannot drive this mesh, or ""
  // Materials: each one's fur switch, and each group's material (groups in
  // the order the mesh numbers them).
  std::vector<std::string> materialNames;
  std::vector<bool> materialFur;
  std::vector<uint32_t> groupMaterial;
  // The regrowth in flight and when it started.
  std::unique_ptr<ShellGrowthJob> growth;
  std::chrono::steady_clock::time_point growthStart;
  std::unique_ptr<SolverDrive> solver;
  // Frame time, smoothed.
  std::chrono::steady_clock::time_point lastFrameStart;
  double frameMilliseconds = 0.0;
  std::optional<ScreenshotPlan> screenshot;
  bool finished = false;  // the screenshot is taken (or failed): the loop ends
  int exitStatus = 0;
};

// After createViewer: takes the settings the viewer was made with, fills
// the material table (every material furred when everyFace), and sets up
// the driver and the dynamics values the settings name.
void startSession(FurviewSession& session, const FurSettings& settings, bool everyFace);

// The settings' fur preset with its paths below the runtime root (the skin
// file resolved as resolveSkinPath does).
std::unique_ptr<RootedPreset> rootedPresetOf(const FurSettings& settings, const std::filesystem::path& root);

// What createViewer takes for the settings and a model read already; the
// configuration's preset points into the rooted preset, which must outlive
// createViewer.
struct FurviewViewerStart {
  ViewerConfig config;
  std::unique_ptr<RootedPreset> preset;
};
FurviewViewerStart furviewViewerStart(const FurSettings& settings, std::unique_ptr<ObjModel> model,
                                      const std::filesystem::path& root, bool everyFace);

// The frame's hair step: the spring solver when it drives the hair, else
// the viewer's own hair step.
void stepSessionHair(FurviewSession& session, Viewer& viewer);

// Brings the scene to next (already valid): immediate values at once, a
// regrowth started on the worker, the rest rebuilt now. A skin file that
// cannot be read (skinMessage) or shaders that do not compile
// (shaderMessage) refuse the change: the scene and the settings stay as
// they were.
void applySettings(FurviewSession& session, const FurSettings& next);

// A material's fur switch: which faces grow fur.
void setMaterialFur(FurviewSession& session, size_t material, bool furred);

// Takes a finished regrowth into the scene; true when one was taken.
bool takeFinishedGrowth(FurviewSession& session);

// One frame of the window: the panel's edits applied, the scene's frame with
// the panel on top, and the screenshot when it is due.
void runSessionFrame(FurviewSession& session);

// The loop: GLUT's events and a frame per pass until ESC or the screenshot.
void runSessionLoop(FurviewSession& session);

// Reads the window's back buffer into a PNG file; false when it cannot be
// written.
bool writeWindowPicture(const std::string& path);
