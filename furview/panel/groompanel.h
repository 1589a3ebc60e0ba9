// The panel's Groom section: the groom mode switch (the left mouse paints
// on the model instead of turning it), the brush's tool, radius, strength
// and mirror, undo and redo, and the groom file's Save and Load. It only
// draws and reports, as the rest of the panel. Widget IDs: "###groom.mode",
// "###groom.tool." + the tool's name in lower case, "###groom.radius",
// "###groom.strength", "###groom.mirror", "###groom.undo", "###groom.redo",
// "###groom.clear", "###groom.path", "###groom.save", "###groom.load",
// "###groom.mask", "###groom.mask.length", "###groom.mask.density".
#pragma once

#include <string>
#include <string_view>

#include "furview/scene/groompaint.h"
#include "groom/groombrush.h"

// The brush (groompaint.h) and the files.
struct GroomPanelState : GroomBrushChoice {
  std::string path = "furview.groom";  // the file field of the groom's Save and Load
  std::string maskPath = "mask.png";   // the mask image field
};

struct GroomPanelContext {
  bool canUndo = false;
  bool canRedo = false;
  std::string_view message;  // the outcome of the last groom save or load; empty for none
};

struct GroomPanelResult {
  bool modeChanged = false;
  bool undo = false;
  bool redo = false;
  bool clear = false;  // every vertex back to plain (one undo step)
  bool save = false;
  bool load = false;
  bool lengthMask = false;   // lay the mask image over the model as lengths
  bool densityMask = false;  // or as densities
};

inline constexpr float kMinBrushShare = 0.01f;
inline constexpr float kMaxBrushShare = 1.0f;

// Draws the section into the current window.
GroomPanelResult drawGroomSection(GroomPanelState& state, const GroomPanelContext& context);
