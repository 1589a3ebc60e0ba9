// Refitting a fur object to new settings: the parts built beside the old
// ones, then swapped in together.
#include "furview/scene/furrefit.h"

#include <epoxy/gl.h>

#include <memory>
#include <utility>

#include "common/runtime_path.h"
#include "image/textures.h"
#include "shells/furtextureupload.h"
#include "shells/shellfootprint.h"
#include "shells/shellheights.h"

namespace {

// A new set from the grown volume with its layers uploaded; its texture
// table is filled at the swap, from the old set.
OwnedShellSet setFromGrown(GrownShells& grown) {
  OwnedShellSet set(grown.volume.release());
  const GLint minFilter = shellSampling(set->growth.withUndercoat).minLinear ? GL_LINEAR : GL_NEAREST;
  for (int layer = 0; layer < set->growth.shellCount; ++layer) {
    set->shellTextures[layer] = makeGlTexture();
    uploadFurTexture(set->shellTextures[layer].get(), set->growth.textureSize, minFilter,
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
  const ShellSet& set = *object.shellSet;
  setShadeParam1f(object.programs.offsetParam, spacing);
  const float height = static_cast<float>(set.growth.shellCount * static_cast<double>(spacing));
  const float ratio = static_cast<float>(static_cast<double>(set.growth.shellCount) / set.growth.textureSize);
  for (FinEdge& edge : object.furMesh->finEdges) {
    edge.height = height;
    edge.shellRatio = ratio;
  }
}

PreparedRefit prepareRefit(const FurObject& object, const FurPreset& preset, const std::string& root,
                           const SettingsChange& change, std::optional<GrownShells> grown) {
  const FurSurface& surface = preset.surface;
  const ShellSet& old = *object.shellSet;
  PreparedRefit prepared;
  RefitParts& parts = prepared.parts;
  // The parts that read files come first: a refusal has uploaded nothing.
  if (change.reloadSkin) {
    parts.newSkin = true;
    parts.finColour = kNeutralFinColour;
    if (surface.useSkinTexture) {
      // One read gives the texture and the fins' colour.
      const std::string skinFile = pathBelowRoot(root, surface.skinTexturePath);
      SkinTextureRead skin = loadSkinTexture(skinFile.c_str());
      if (skin.failure) return refused(RefitPart::skin, std::move(*skin.failure));
      parts.skin = std::move(skin.texture);
      parts.finColour = skin.mean;
    }
  } else {
    parts.finColour = old.finColour;
  }
  if (change.recompileShaders) {
    const ShaderPaths shaders = shaderPathsOf(surface.shaders);
    parts.vertexProgramPath = pathBelowRoot(root, shaders.vertex);
    parts.fragmentProgramPath = pathBelowRoot(root, shaders.fragment);
    const char* vertexPath = object.dynamic ? parts.vertexProgramPath.c_str() : "shader/furv.cg";
    FurProgramsMade made =
        makeFurPrograms(vertexPath, parts.fragmentProgramPath.c_str(), surface.shellSpacing, object.groomShading);
    if (made.failure) return refused(RefitPart::programs, std::move(*made.failure));
    parts.programs = std::move(made.programs);
  }

  const bool newStrands = grown && grown->volume;
  if (newStrands) parts.grownSet = setFromGrown(*grown);
  // Fins are cut from the volume drawn next, in the skin's colour, along the
  // mesh as it is then.
  parts.newFins = grown || change.rebuildFins || change.reloadSkin || change.rebuildMesh;
  parts.newHeights = newStrands || change.rebuildHeights;
  parts.newLists = newStrands || change.rebuildMesh;
  if (parts.newFins && surface.useFins) {
    parts.finTexture = makeFinTexture(parts.grownSet ? *parts.grownSet : old, parts.finColour);
  }
  return prepared;
}

void commitRefit(FurObject& object, PreparedRefit prepared, const FurPreset& preset) {
  RefitParts& parts = prepared.parts;
  // The shell face lists are built from the set on a thread of their own:
  // wait for that build before the set or the mesh changes under it.
  if (parts.newLists) object.shellIndex = ShellFaceIndex{};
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
  if (parts.newSkin) {
    set.skinSlot = parts.skin ? 0 : -1;
    set.textureTable[0] = std::move(parts.skin);
    set.finColour = parts.finColour;
  }
  if (parts.newFins) {
    set.finTexture = std::move(parts.finTexture);
    object.furMesh->finEdges.clear();
    if (preset.surface.useFins) buildFinEdges(*object.furMesh);
  }
  if (parts.programs) {
    object.programs = std::move(*parts.programs);
    object.programsFailure.reset();
    object.vertexProgramPath = std::move(parts.vertexProgramPath);
    object.fragmentProgramPath = std::move(parts.fragmentProgramPath);
  }
  applyShellSpacing(object, preset.surface.shellSpacing);
  if (parts.newHeights) {
    object.shellHeights = buildShellHeights(set.growth.shellCount, preset.surface.shellHeightExponent);
  }
  // New strands or a new mesh: the lists follow.
  if (parts.newLists) buildShellCulling(object);
}

std::optional<RefitFailure> refitFurObject(FurObject& object, const FurPreset& preset, const std::string& root,
                                           const SettingsChange& change, std::optional<GrownShells> grown) {
  PreparedRefit prepared = prepareRefit(object, preset, root, change, std::move(grown));
  if (prepared.failure) return std::move(prepared.failure);
  commitRefit(object, std::move(prepared), preset);
  return std::nullopt;
}

std::string refitFailureText(const RefitFailure& failure) { return failure.failure.text(); }
