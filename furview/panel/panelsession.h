// The panel's side of a furview window: the draft of the settings being
// edited, what the panel keeps between frames, where it stood, and the
// lines it shows for its own files. The panel is drawn over the scene and
// applies what it returns to it (runPanel); the scene never reads this.
#pragma once

#include <string>

#include "furview/framing.h"
#include "furview/panel/settingspanel.h"
#include "furview/scene/furscene.h"
#include "furview/scene/scenesettings.h"

struct PanelSession {
  FurPreset edited;  // the panel's draft, being edited
  bool shown = true;  // false with --no-panel
  PanelState state;
  // Where the panel stood in the last frame.
  PanelPlacement placement;
  std::string fileMessage;   // the settings file's last save or load, or a regrowth's failure
  std::string groomMessage;  // the groom file's last save or load, or a mask's
};

// The draft after a key the scene took (applySceneKey): the switches and
// gravity it changed, and what the scene made of them.
void followSceneKey(PanelSession& panel, const FurScene& scene, const SceneKey& key);

// The panel's Load: the settings file brought into the scene and the draft;
// the line it shows.
void loadPanelSettings(PanelSession& panel, FurScene& scene);

// What the panel did this frame.
struct PanelApplied {
  bool changed = false;        // settings, materials, a file, the frame or the clip changed
  bool recordToggled = false;  // Record or Stop: the caller's recording starts or stops
};

// Draws the panel into the ImGui frame under way, with what context says
// of the frame (its rate and any recording) and the rest read from the
// scene, and applies its edits to the scene at once: settings, materials'
// fur switches, the clip's controls, Save and Load, the groom's buttons and
// "Frame model". The panel's place this frame goes to placement.
PanelApplied runPanel(PanelSession& panel, FurScene& scene, PanelContext context);
