// Refitting a fur object to new settings, part by part.
#include "furview/furrefit.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <memory>

#include "image/textures.h"
#include "shells/furtextureupload.h"
#include "shells/shellfootprint.h"
#include "shells/shellheights.h"

namespace {

// The preset a set keeps while its volume stays: the new values, but the
// growth values the volume was grown with.
FurPreset keepGrowth(const FurPreset& next, const FurPreset& grownWith) {
  FurPreset kept = next;
  kept.textureSize = grownWith.textureSize;
  kept.shellCount = grownWith.shellCount;
  kept.strandBend = grownWith.strandBend;
  kept.strandLengthVariation = grownWith.strandLengthVariation;
  kept.strandDensity = grownWith.strandDensity;
  kept.withUndercoat = grownWith.withUndercoat;
  kept.undercoatBend = grownWith.undercoatBend;
  kept.undercoatLengthVariation = grownWith.undercoatLengthVariation;
  kept.undercoatDensity = grownWith.undercoatDensity;
  kept.undercoatHeight = grownWith.undercoatHeight;
  return kept;
}

void setPreset(ShellSet& set, const FurPreset& preset) {
  set.ownPreset = std::make_unique<FurPreset>(preset);
  attachPreset(set, set.ownPreset.get());
}

// A new set from the grown volume, its layers uploaded; the old set hands
// over its texture table (named textures and skin), so nothing is read again.
OwnedShellSet setFromGrown(GrownShells& grown, ShellSet& old, const FurPreset& preset) {
  OwnedShellSet set(grown.volume.release());
  setPreset(*set, preset);
  std::copy(std::begin(old.textureTable), std::end(old.textureTable), std::begin(set->textureTable));
  std::fill(std::begin(old.textureTable), std::end(old.textureTable), 0u);
  set->skinSlot = old.skinSlot;
  old.skinSlot = -1;
  const GLint minFilter = shellSampling(preset.withUndercoat).minLinear ? GL_LINEAR : GL_NEAREST;
  glGenTextures(set->shellCount, set->shellTextures);
  for (int layer = 0; layer < set->shellCount; ++layer) {
    uploadFurTexture(set->shellTextures[layer], set->textureSize, minFilter,
                     grown.layerImages[static_cast<size_t>(layer)]);
  }
  return set;
}

std::optional<Failure> reloadSkin(ShellSet& set) {
  glDeleteTextures(1, &set.textureTable[0]);
  set.textureTable[0] = 0;
  set.skinSlot = -1;
  if (!set.preset->useSkinTexture) return std::nullopt;
  if (auto failure = loadTextureSlot(set.preset->skinTexturePath, set.textureTable, 0)) return failure;
  set.skinSlot = 0;
  return std::nullopt;
}

std::optional<Failure> rebuildFins(FurObject& object) {
  ShellSet& set = *object.shellSet;
  glDeleteTextures(1, &set.finTexture);
  set.finTexture = 0;
  object.furMesh->finEdges.clear();
  if (!set.preset->useFins) return std::nullopt;
  buildFinEdges(*object.furMesh);
  applyShellSpacing(object, set.shellSpacing);
  return createFinTexture(set);
}

}  // namespace

void applyShellSpacing(FurObject& object, float spacing) {
  ShellSet& set = *object.shellSet;
  set.shellSpacing = spacing;
  if (set.ownPreset) set.ownPreset->shellSpacing = spacing;
  setShadeParam1f(object.offsetParam, spacing);
  const float height = static_cast<float>(set.shellCount * static_cast<double>(spacing));
  const float ratio = static_cast<float>(static_cast<double>(set.shellCount) / set.textureSize);
  for (FinEdge& edge : object.furMesh->finEdges) {
    edge.height = height;
    edge.shellRatio = ratio;
  }
}

std::optional<Failure> refitFurObject(FurObject& object, const FurPreset& preset, float shellHeightExponent,
                                      const SettingsChange& change, std::optional<GrownShells> grown) {
  std::optional<Failure> failure;
  // The shell face lists are built from the set on a thread of their own:
  // wait for that build before the set changes under it.
  object.shellIndex = ShellFaceIndex{};
  if (grown && grown->volume) {
    object.shellSet = setFromGrown(*grown, *object.shellSet, preset);
  } else {
    setPreset(*object.shellSet, keepGrowth(preset, *object.shellSet->preset));
  }
  if (change.reloadSkin) {
    failure = reloadSkin(*object.shellSet);
    // A skin that cannot be read is left off, everywhere the set looks.
    if (failure) object.shellSet->ownPreset->useSkinTexture = false;
  }
  if (grown || change.rebuildFins || change.reloadSkin || change.rebuildMesh) {
    if (auto finFailure = rebuildFins(object); finFailure && !failure) failure = finFailure;
  }
  if (change.recompileShaders) initCgPrograms(object);
  applyShellSpacing(object, object.shellSet->shellSpacing);
  object.shellHeights = buildShellHeights(object.shellSet->shellCount, shellHeightExponent);
  // New strands, a new mesh or other furred faces: the lists follow.
  buildShellCulling(object);
  return failure;
}
