// Bringing a fur object up to new settings without assembling it from
// scratch: the grown shells of a ShellGrowthJob uploaded into a new set, the
// skin texture, the fin texture and edges, the shading programs and the
// shell heights, each only when the change asks for it. The parts that can
// fail are built beside the object's own and swapped in only when all of
// them were made, so a failure leaves the old fur drawing. Main thread, GL
// context current.
#pragma once

#include <optional>
#include <string>

#include "common/report.h"
#include "settings/change.h"
#include "furview/shellgrowthjob.h"
#include "image/gltexture.h"
#include "render/furobject.h"

// The part of a refit that could not be made, and why (the reader's or the
// compiler's text, naming the file and, where the compiler gives one, the
// line).
enum class RefitPart { skin, programs };
struct RefitFailure {
  RefitPart part = RefitPart::programs;
  Failure failure;
};

// What a refit swaps in, made beside the object's own parts.
struct RefitParts {
  OwnedShellSet grownSet;  // the set made from a grown volume (layers uploaded), or null
  bool newSkin = false;   // slot 0 takes skin (empty: no skin)
  GlTexture skin;
  RgbColour finColour = kNeutralFinColour;
  bool newFins = false;   // the fin texture and edges are made again
  GlTexture finTexture;   // empty without fins
  std::optional<FurPrograms> programs;
  std::string vertexProgramPath;  // the files the new programs were made from
  std::string fragmentProgramPath;
  bool newHeights = false;  // the shell height table is built again
  bool newLists = false;    // the shell face lists are built again (new strands or a new mesh)
};

struct PreparedRefit {
  RefitParts parts;
  std::optional<RefitFailure> failure;  // nothing is to be swapped in then
};

// Builds what the change asks for beside the object's parts, reading the
// skin file at most once; the preset's files are read below root. With
// grown, a new set is made from the grown volume; without, the set keeps its
// volume and strand values.
PreparedRefit prepareRefit(const FurObject& object, const FurPreset& preset, const std::string& root,
                           const SettingsChange& change, std::optional<GrownShells> grown);

// Swaps the prepared parts in (the named textures and the skin move over
// from the old set when the set is new) and lays fins, the spacing and,
// where the parts ask for them, heights and shell face lists on whatever
// set and mesh are drawn now. prepared must hold no failure.
void commitRefit(FurObject& object, PreparedRefit prepared, const FurPreset& preset);

// prepareRefit, then commitRefit when nothing failed; a failure is returned
// and the object keeps drawing as before.
std::optional<RefitFailure> refitFurObject(FurObject& object, const FurPreset& preset, const std::string& root,
                                           const SettingsChange& change, std::optional<GrownShells> grown);

// The failure's messages as one text, without its last newline.
std::string refitFailureText(const RefitFailure& failure);

// The spacing of the shells on the drawn set: the programs' offset and the
// fins' height.
void applyShellSpacing(FurObject& object, float spacing);
