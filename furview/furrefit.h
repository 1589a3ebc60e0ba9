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
#include "furview/settingschange.h"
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
  FurPreset preset;       // what the set takes: with a volume kept, its growth values stay
  OwnedShellSet grownSet;  // the set made from a grown volume (layers uploaded), or null
  bool newSkin = false;   // slot 0 takes skin (empty: no skin)
  GlTexture skin;
  RgbColour finColour = kNeutralFinColour;
  bool newFins = false;   // the fin texture and edges are made again
  GlTexture finTexture;   // empty without fins
  std::optional<FurPrograms> programs;
};

struct PreparedRefit {
  RefitParts parts;
  std::optional<RefitFailure> failure;  // nothing is to be swapped in then
};

// Builds what the change asks for beside the object's parts, reading the
// skin file at most once. preset is the new one with its paths below the
// runtime root, and must outlive the object once committed (it points into
// the caller's strings). With grown, a new set is made from the grown
// volume; without, the set keeps its volume and strand values.
PreparedRefit prepareRefit(const FurObject& object, const FurPreset& preset, const SettingsChange& change,
                           std::optional<GrownShells> grown);

// Swaps the prepared parts in (the named textures and the skin move over
// from the old set when the set is new) and lays fins, heights, spacing and
// shell face lists on whatever set and mesh are drawn now. prepared must
// hold no failure.
void commitRefit(FurObject& object, PreparedRefit prepared, float shellHeightExponent);

// prepareRefit, then commitRefit when nothing failed; a failure is returned
// and the object keeps drawing as before.
std::optional<RefitFailure> refitFurObject(FurObject& object, const FurPreset& preset, float shellHeightExponent,
                                           const SettingsChange& change, std::optional<GrownShells> grown);

// The failure's messages as one text, without its last newline.
std::string refitFailureText(const RefitFailure& failure);

// The spacing of the shells on the drawn set: the programs' offset and the
// fins' height.
void applyShellSpacing(FurObject& object, float spacing);
