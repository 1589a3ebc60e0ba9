// Refitting a fur object to new settings: the parts built beside the old
// ones, then swapped in together.
#include "furview/furrefit.h"

#include <epoxy/gl.h>

#include <memory>
#include <utility>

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

// A new set from the grown volume with its layers uploaded; its texture
// table is filled at the swap, from the old set.
OwnedShellSet setFromGrown(GrownShells& grown, const FurPreset& preset) {
  OwnedShellSet set(grown.volume.release());
  setPreset(*set, preset);
  const GLint minFilter = shellSampling(preset.withUndercoat).minLinear ? GL_LINEAR : GL_NEAREST;
  for (int layer = 0; layer < set->shellCount; ++layer) {
    set->shellTextures[layer] = makeGlTexture();
    uploadFurTexture(set->shellTextures[layer].get(), set->textureSize, minFilter,
                     grown.layerImages[static_cast<size_t>(layer)]);
  }
  return set;
}

PreparedRefit refused(RefitPart part, Failure failure) {
  PreparedRefit prepared;
  prepared.failure = RefitFailure{part, std::move(failure)};
  return prepared;
}

}  // namespace

void applyShellSpacing(FurObject& object, float spacing) {
  ShellSet& set = *object.shellSet;
  set.shellSpacing = spacing;
  if (set.ownPreset) set.ownPreset->shellSpacing = spacing;
  setShadeParam1f(object.programs.offsetParam, spacing);
  const float height = static_cast<float>(set.shellCount * static_cast<double>(spacing));
  const float ratio = static_cast<float>(static_cast<double>(set.shellCount) / set.textureSize);
  for (FinEdge& edge : object.furMesh->finEdges) {
    edge.height = height;
    edge.shellRatio = ratio;
  }
}

PreparedRefit prepareRefit(const FurObject& object, const FurPreset& preset, const SettingsChange& change,
                           std::optional<GrownShells> grown) {
  const ShellSet& old = *object.shellSet;
  PreparedRefit prepared;
  RefitParts& parts = prepared.parts;
  // The parts that read files come first: a refusal has uploaded nothing.
  if (change.reloadSkin) {
    parts.newSkin = true;
    parts.finColour = kNeutralFinColour;
    if (preset.useSkinTexture) {
      // One read gives the texture and the fins' colour.
      SkinTextureRead skin = loadSkinTexture(preset.skinTexturePath);
      if (skin.failure) return refused(RefitPart::skin, std::move(*skin.failure));
      parts.skin = std::move(skin.texture);
      parts.finColour = skin.mean;
    }
  } else {
    parts.finColour = old.finColour;
  }
  if (change.recompileShaders) {
    const char* vertexPath = object.dynamic ? preset.vertexProgramPath : "shader/furv.cg";
    FurProgramsMade made = makeFurPrograms(vertexPath, preset.fragmentProgramPath, preset.shellSpacing);
    if (made.failure) return refused(RefitPart::programs, std::move(*made.failure));
    parts.programs = std::move(made.programs);
  }

  if (grown && grown->volume) {
    parts.preset = preset;
    parts.grownSet = setFromGrown(*grown, preset);
  } else {
    parts.preset = keepGrowth(preset, *old.preset);
  }
  // Fins are cut from the volume drawn next, in the skin's colour, along the
  // mesh as it is then.
  parts.newFins = grown || change.rebuildFins || change.reloadSkin || change.rebuildMesh;
  if (parts.newFins && preset.useFins) {
    parts.finTexture = makeFinTexture(parts.grownSet ? *parts.grownSet : old, parts.finColour);
  }
  return prepared;
}

void commitRefit(FurObject& object, PreparedRefit prepared, float shellHeightExponent) {
  RefitParts& parts = prepared.parts;
  // The shell face lists are built from the set on a thread of their own:
  // wait for that build before the set changes under it.
  object.shellIndex = ShellFaceIndex{};
  if (parts.grownSet) {
    // The named textures and the skin move over: nothing is read again.
    ShellSet& old = *object.shellSet;
    ShellSet& next = *parts.grownSet;
    for (int slot = 0; slot < kTextureTableSize; ++slot) next.textureTable[slot] = std::move(old.textureTable[slot]);
    next.skinSlot = old.skinSlot;
    next.finColour = old.finColour;
    object.shellSet = std::move(parts.grownSet);
  }
  ShellSet& set = *object.shellSet;
  setPreset(set, parts.preset);
  if (parts.newSkin) {
    set.skinSlot = parts.skin ? 0 : -1;
    set.textureTable[0] = std::move(parts.skin);
    set.finColour = parts.finColour;
  }
  if (parts.newFins) {
    set.finTexture = std::move(parts.finTexture);
    object.furMesh->finEdges.clear();
    if (set.preset->useFins) buildFinEdges(*object.furMesh);
  }
  if (parts.programs) {
    object.programs = std::move(*parts.programs);
    object.programsFailure.reset();
  }
  applyShellSpacing(object, set.shellSpacing);
  object.shellHeights = buildShellHeights(set.shellCount, shellHeightExponent);
  // New strands, a new mesh or other furred faces: the lists follow.
  buildShellCulling(object);
}

std::optional<RefitFailure> refitFurObject(FurObject& object, const FurPreset& preset, float shellHeightExponent,
                                           const SettingsChange& change, std::optional<GrownShells> grown) {
  PreparedRefit prepared = prepareRefit(object, preset, change, std::move(grown));
  if (prepared.failure) return std::move(prepared.failure);
  commitRefit(object, std::move(prepared), shellHeightExponent);
  return std::nullopt;
}

std::string refitFailureText(const RefitFailure& failure) {
  std::string text;
  for (const Message& message : failure.failure.messages) text += message.text;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}
