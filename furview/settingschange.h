// What a change of the fur settings asks of the scene: which parts must be
// built again, from the old and the new settings alone. Pure.
#pragma once

#include "settings/settings.h"

// Each flag names work the caller does; several may be set at once. A change
// that only affects how the next frame is drawn or stepped (spacing, view
// flags, gravity and the hair constants) sets only `immediate`.
struct SettingsChange {
  bool immediate = false;         // read again each frame: nothing to build
  bool regrowShells = false;      // strand volume and shell images (a ShellGrowthJob)
  bool rebuildHeights = false;    // the shell height table
  bool reloadSkin = false;        // the skin texture: load the new file, or drop it
  bool recompileShaders = false;  // the shading programs of the new pair
  bool rebuildFins = false;       // fin texture and edges: build them again, or drop them
  bool rebuildMesh = false;       // the fur mesh (its face texture offsets draw from the random sequence)
  bool switchHairDriver = false;  // build the spring system for the solver, or drop it

  // Whether anything at all differs.
  bool any() const {
    return immediate || regrowShells || rebuildHeights || reloadSkin || recompileShaders || rebuildFins ||
           rebuildMesh || switchHairDriver;
  }
  bool operator==(const SettingsChange&) const = default;
};

// The work that takes the scene from before to after. Values that nothing
// reads under the new settings (the undercoat's while it is off, the skin
// file while the skin is untextured) ask for nothing. Implications are
// included: a new mesh draws the face offsets again, so the strands that
// follow them in the sequence are regrown, and a solver-driven mesh needs
// its spring system again; fins are cut from the volume, coloured from the
// skin file and laid along the mesh's edges.
SettingsChange classifySettingsChange(const FurPreset& before, const FurPreset& after);
