// Refitting a fur object to new settings, part by part.
#include "furview/furrefit.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <memory>

#include "common/runtime_path.h"
#include "image/textures.h"
#include "shells/furtextureupload.h"
#include "shells/shellfootprint.h"
#include "shells/shellheights.h"

namespace {

// A new set from the grown volume, its layers uploaded; the old set hands
// over its texture table (named textures and skin), so nothing is read again.
OwnedShellSet setFromGrown(GrownShells& grown, ShellSet& old) {
  OwnedShellSet set(grown.volume.release());
  set->shellSpacing = old.shellSpacing;
  set->useFins = old.useFins;
  set->skinFile = old.skinFile;
  std::copy(std::begin(old.textureTable), std::end(old.textureTable), std::begin(set->textureTable));
  std::fill(std::begin(old.textureTable), std::end(old.textureTable), 0u);
  set->skinSlot = old.skinSlot;
  old.skinSlot = -1;
  const GLint minFilter = shellSampling(set->growth.withUndercoat).minLinear ? GL_LINEAR : GL_NEAREST;
  glGenTextures(set->shellCount, set->shellTextures);
  for (int layer = 0; layer < set->shellCount; ++layer) {
    uploadFurTexture(set->shellTextures[layer], set->textureSize, minFilter,
                     grown.layerImages[static_cast<size_t>(layer)]);
  }
  return set;
}

std::optional<Failure> reloadSkin(ShellSet& set, const std::string& skinFile) {
  glDeleteTextures(1, &set.textureTable[0]);
  set.textureTable[0] = 0;
  set.skinSlot = -1;
  set.skinFile.clear();
  if (skinFile.empty()) return std::nullopt;
  if (auto failure = loadTextureSlot(skinFile.c_str(), set.textureTable, 0)) return failure;
  set.skinSlot = 0;
  set.skinFile = skinFile;
  return std::nullopt;
}

std::optional<Failure> rebuildFins(FurObject& object) {
  ShellSet& set = *object.shellSet;
  glDeleteTextures(1, &set.finTexture);
  set.finTexture = 0;
  object.furMesh->finEdges.clear();
  if (!set.useFins) return std::nullopt;
  buildFinEdges(*object.furMesh);
  applyShellSpacing(object, set.shellSpacing);
  return createFinTexture(set);
}

}  // namespace

void applyShellSpacing(FurObject& object, float spacing) {
  ShellSet& set = *object.shellSet;
  set.shellSpacing = spacing;
  setShadeParam1f(object.offsetParam, spacing);
  const float height = static_cast<float>(set.shellCount * static_cast<double>(spacing));
  const float ratio = static_cast<float>(static_cast<double>(set.shellCount) / set.textureSize);
  for (FinEdge& edge : object.furMesh->finEdges) {
    edge.height = height;
    edge.shellRatio = ratio;
  }
}

std::optional<Failure> refitFurObject(FurObject& object, const FurPreset& preset, const std::string& root,
                                      const SettingsChange& change, std::optional<GrownShells> grown) {
  std::optional<Failure> failure;
  const bool newStrands = grown && grown->volume;
  if (newStrands || change.rebuildMesh) {
    // The shell face lists are built from the set on a thread of their own:
    // wait for that build before the set changes under it.
    object.shellIndex = ShellFaceIndex{};
  }
  if (newStrands) object.shellSet = setFromGrown(*grown, *object.shellSet);
  ShellSet& set = *object.shellSet;
  set.useFins = preset.surface.useFins;
  if (change.reloadSkin) {
    const FurSurface& surface = preset.surface;
    failure = reloadSkin(set, surface.useSkinTexture ? pathBelowRoot(root, surface.skinTexturePath) : std::string());
  }
  if (newStrands || change.rebuildFins || change.reloadSkin || change.rebuildMesh) {
    if (auto finFailure = rebuildFins(object); finFailure && !failure) failure = finFailure;
  }
  if (change.recompileShaders) {
    const ShaderPaths shaders = shaderPathsOf(preset.surface.shaders);
    object.vertexProgramPath = pathBelowRoot(root, shaders.vertex);
    object.fragmentProgramPath = pathBelowRoot(root, shaders.fragment);
    initCgPrograms(object);
  }
  applyShellSpacing(object, preset.surface.shellSpacing);
  if (newStrands || change.rebuildHeights) {
    object.shellHeights = buildShellHeights(set.shellCount, preset.surface.shellHeightExponent);
  }
  // New strands, a new mesh or other furred faces: the lists follow.
  if (newStrands || change.rebuildMesh) buildShellCulling(object);
  return failure;
}
