// furview's settings panel: one Dear ImGui window that edits the fur
// settings, lists the model's materials with a fur switch each, shows the
// frame time and the regrowth's progress, asks for a settings file to be
// saved or loaded or for the model to be framed again, and says where its
// window stands (the scene is framed beside it). It only draws and reports:
// the caller applies the change, does the file work and hands back what to
// show. Needs a current ImGui context inside a frame; no OpenGL.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "furview/animationplay.h"
#include "furview/framing.h"
#include "furview/loop/drawnrate.h"
#include "furview/panel/groompanel.h"
#include "settings/change.h"
#include "settings/settings.h"

inline constexpr const char* kSettingsPanelTitle = "Fur settings";
// Where the panel first stands (until the user moves or resizes it).
inline constexpr ScreenRect kPanelFirstRect{10.0, 10.0, 360.0, 640.0};

// The widget IDs, in the window's own ID scope: a setting's widget has the
// ID of "###" + its key in the settings file ("###shells.count"), each option
// of a choice "###" + key + "." + option ("###surface.mesh.separate"). The
// rest: "###preset", "###view.frame", "###file.path", "###file.save", "###file.load" and,
// under PushID(material index), "###fur".

struct MaterialRow {
  std::string_view name;
  bool furred = false;
};

struct AnimationPanelView {
  std::span<const std::string> clipLabels;
  float durationSeconds = 0.0f;  // of the clip shown
  AnimationControls controls;
};

// What the caller knows and the panel shows.
struct PanelContext {
  std::span<const MaterialRow> materials;
  FrameRateShown frameRate;          // the frame rate the overlay shows too
  bool showRegrowProgress = false;   // a regrowth is running and has taken long enough to show
  float regrowProgress = 0.0f;       // 0 to 1
  std::string_view solverUnavailable;  // why the mass-spring solver cannot drive this mesh; empty when it can
  std::string_view skinMessage;        // why the skin file could not be used; empty when it could
  std::string_view shaderMessage;      // why the shader pair could not be used; empty when it could
  std::string_view fileMessage;        // the outcome of the last save or load; empty for none
  // A recording under way: whether one is, the clip's length so far (its
  // own clock: frames / fps), and whether the panel may stop it (one the
  // command line asked for ends with its length or ESC).
  bool recording = false;
  bool recordingStoppable = true;
  std::string_view recordingPath;  // the file being written, shown in the Record field meanwhile
  double recordedSeconds = 0.0;
  int64_t recordedFrames = 0;
  std::string_view recordMessage;  // the outcome of the last recording; empty for none
  const AnimationPanelView* animation = nullptr;  // null: the model does not move
  GroomPanelContext groom;
};

// What the panel keeps between frames.
struct PanelState {
  std::string settingsPath = "furview.toml";  // the file field of Save and Load
  std::string recordPath = "furview.mp4";     // the file field of Record
  std::string skinPathDraft;                  // the skin file being typed, applied when the field is left
  bool skinPathTyping = false;                // the skin file field was active at the end of the last frame
  std::string refused;                        // why the last edit was not taken ("key: problem"), or empty
  GroomPanelState groom;                      // the Groom section's brush and file
};

struct MaterialToggle {
  size_t index = 0;  // into PanelContext::materials
  bool furred = false;
};

struct PanelResult {
  // The work the edit of this frame asks for; nothing when no edit was taken.
  SettingsChange change;
  std::vector<MaterialToggle> materialToggles;
  bool saveRequested = false;  // save the settings to state.settingsPath
  bool loadRequested = false;  // load them from state.settingsPath
  bool frameRequested = false;  // "Frame model": fit the model into the free part again
  bool recordToggled = false;   // Record (start one to state.recordPath) or Stop pressed
  std::optional<AnimationControls> animation;  // the clip's controls, when one was changed
  GroomPanelResult groom;       // the Groom section's buttons
  // Where the panel's window stood this frame (shown, collapsed or not): the
  // scene is framed in the part it leaves free.
  PanelPlacement placement;
};

// Draws the window for edited and takes an edit into it only when the edited
// settings pass validateSettings (numbers are kept within their limits first;
// a refused edit leaves edited as it was and shows why).
PanelResult drawSettingsPanel(PanelState& state, FurPreset& edited, const PanelContext& context);
