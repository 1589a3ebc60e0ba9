// The panel over the scene: the context it shows read from the scene, and
// its edits, files and buttons applied to the scene.
#include "furview/panel/panelsession.h"

#include <filesystem>

#include "furview/scene/sceneanimation.h"
#include "furview/scene/sceneframing.h"
#include "furview/scene/scenegroom.h"
#include "furview/scene/scenematerials.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long a regrowth runs before its progress bar shows.
constexpr double kShowRegrowProgressAfterSeconds = 0.3;

// The groom file beside a settings file: its name with .groom.
std::string groomBesideSettings(const std::string& settingsPath) {
  // replace_extension swaps or appends the extension. "dir/look.cfg" becomes "dir/look.groom", and
  // "dir/look" also becomes "dir/look.groom".
  return std::filesystem::path(settingsPath).replace_extension(".groom").string();
}

void saveOrLoad(PanelSession& panel, FurScene& scene, const PanelResult& result) {
  const std::string& path = panel.state.settingsPath;
  if (result.saveRequested) {
    // A groom goes into its own file beside the settings, which names it.
    std::string groomName;
    std::optional<Failure> failure;
    // A plain groom writes no groom file and leaves groomName empty, so the settings file names no
    // groom.
    if (!groomIsPlain(scene.groom.groom)) {
      const std::string groomPath = groomBesideSettings(path);
      failure = saveSceneGroom(scene, groomPath);
      // Only the file name is stored, since the groom file sits beside the settings file.
      groomName = std::filesystem::path(groomPath).filename().string();
    }
    // The settings file is written only when the groom file was written or was not needed. On a
    // groom failure the panel shows that failure.
    if (!failure) failure = writeSettingsFile(path, scene.viewer->preset, sceneMaterialFur(scene),
                                              sceneAnimationSetting(scene), groomName);
    panel.fileMessage = failure ? failure->text() : "Saved to " + path;
  }
  // When Save and Load are both requested in one frame, Load runs after the save.
  if (result.loadRequested) loadPanelSettings(panel, scene);
}

// The Groom section's buttons.
void applyGroomButtons(PanelSession& panel, FurScene& scene, const GroomPanelResult& result) {
  if (result.undo) undoSceneGroom(scene);
  if (result.redo) redoSceneGroom(scene);
  if (result.clear) clearSceneGroom(scene);
  const std::string& path = panel.state.groom.path;
  if (result.save) {
    const std::optional<Failure> failure = saveSceneGroom(scene, path);
    panel.groomMessage = failure ? failure->text() : "Saved groom to " + path;
  }
  if (result.load) {
    const std::optional<Failure> failure = loadSceneGroom(scene, path);
    panel.groomMessage = failure ? "Not loaded: " + failure->text() : "Loaded groom " + path;
  }
  if (result.lengthMask || result.densityMask) {
    const std::string& mask = panel.state.groom.maskPath;
    const std::optional<Failure> failure =
        loadSceneMask(scene, mask, result.lengthMask ? MaskChannel::length : MaskChannel::density);
    panel.groomMessage = failure ? "Mask not taken: " + failure->text() : "Took the mask " + mask;
  }
}

}  // namespace

void followSceneKey(PanelSession& panel, const FurScene& scene, const SceneKey& key) {
  // Only the display switches and gravity are copied from the key. The rest of the draft keeps its
  // edits before the scene's outcome is folded in.
  if (key.keyed) {
    panel.edited.display = key.keyed->display;
    panel.edited.dynamics.gravityOn = key.keyed->dynamics.gravityOn;
  }
  followOutcome(panel.edited, scene, key.outcome);
}

void loadPanelSettings(PanelSession& panel, FurScene& scene) {
  const SettingsLoad load = loadSceneSettings(scene, panel.state.settingsPath);
  // The draft is replaced only when the file was read. The line is shown either way.
  if (load.read) {
    panel.edited = *load.read;
    followOutcome(panel.edited, scene, load.outcome);
  }
  panel.fileMessage = load.line;
}

PanelApplied runPanel(PanelSession& panel, FurScene& scene, PanelContext context) {
  std::vector<MaterialRow> rows;
  rows.reserve(scene.materials.size());
  for (const MaterialSwitch& material : scene.materials) rows.push_back(MaterialRow{material.name, material.furred});
  context.materials = rows;
  // Progress shows only while a regrowth runs and after 0.3 s have passed, so quick regrowths
  // never flash a bar.
  if (scene.growth != nullptr) {
    const double running = std::chrono::duration<double>(Clock::now() - scene.growthStart).count();
    context.showRegrowProgress = running > kShowRegrowProgressAfterSeconds;
    context.regrowProgress = scene.growth->progress();
  }
  context.solverUnavailable = scene.solverUnavailable;
  context.skinMessage = scene.skinMessage;
  context.shaderMessage = scene.shaderMessage;
  context.fileMessage = panel.fileMessage;
  std::vector<std::string> clipLabelList;
  AnimationPanelView animation;
  if (scene.playback) {
    clipLabelList = clipLabels(*scene.playback->rig);
    animation.clipLabels = clipLabelList;
    animation.controls = playbackControls(*scene.playback);
    animation.durationSeconds = static_cast<float>(scene.playback->rig->clips[scene.playback->clip].durationSeconds);
    // context gets a pointer to a local. The Animation section is drawn only when the scene has
    // playback.
    context.animation = &animation;
  }
  context.groom.canUndo = !scene.painting.history.undo.empty();
  context.groom.canRedo = !scene.painting.history.redo.empty();
  context.groom.message = panel.groomMessage;
  // drawSettingsPanel may already have taken a valid edit into panel.edited. result.change then
  // says what kind of change it was, and applySettings applies the draft.
  const PanelResult result = drawSettingsPanel(panel.state, panel.edited, context);
  if (result.animation && scene.playback) applyPlaybackControls(*scene.playback, *result.animation);
  if (result.change.any()) followOutcome(panel.edited, scene, applySettings(scene, panel.edited));
  for (const MaterialToggle& toggle : result.materialToggles) setMaterialFur(scene, toggle.index, toggle.furred);
  saveOrLoad(panel, scene, result);
  applyGroomButtons(panel, scene, result.groom);
  // The placement is overwritten every frame from the window drawn this frame.
  panel.placement = result.placement;
  if (result.frameRequested) followOutcome(panel.edited, scene, frameModel(scene));
  const GroomPanelResult& groom = result.groom;
  PanelApplied applied;
  applied.recordToggled = result.recordToggled;
  // The save buttons, Record, and the brush's tool, radius, strength and mirror edits do not count
  // toward changed.
  applied.changed = result.change.any() || !result.materialToggles.empty() || result.loadRequested ||
                    result.frameRequested || result.animation.has_value() || groom.modeChanged || groom.undo ||
                    groom.redo || groom.clear || groom.load || groom.lengthMask || groom.densityMask;
  return applied;
}
