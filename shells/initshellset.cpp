// Filling a shell set from a fur preset: textures, strand volume, shell
// textures and, with fins, the fin texture, in that order.
#include <utility>

#include "common/runtime_path.h"
#include "image/textures.h"
#include "shells/shelllimits.h"
#include "shells/shellset.h"

std::optional<Failure> initShellSet(ShellSet& set, const FurPreset& preset, RandomSource& random,
                                    const std::string& root) {
  set.growth = preset.growth;
  const std::string skinFile =
      preset.surface.useSkinTexture ? pathBelowRoot(root, preset.surface.skinTexturePath) : std::string();
  // A preset that would grow outside the volume is refused before any file is read.
  if (auto failure = checkShellGrowth(set, preset.growth.withUndercoat)) return failure;

  // The skin texture always takes slot 0, before the named textures; its one
  // read gives the fins their colour too.
  set.finColour = kNeutralFinColour;
  if (!skinFile.empty()) {
    SkinTextureRead skin = loadSkinTexture(skinFile.c_str());
    if (skin.failure) return skin.failure;
    set.textureTable[0] = std::move(skin.texture);
    set.finColour = skin.mean;
    set.skinSlot = 0;
  } else {
    set.skinSlot = -1;
  }
  if (auto failure = loadTextureTable(set.textureTable, root)) return failure;

  auto generated =
      preset.growth.withUndercoat ? generateShellsWithUndercoat(set, random) : generateShells(set, random);
  if (generated) return generated;
  if (preset.surface.useFins) set.finTexture = makeFinTexture(set, set.finColour);
  return std::nullopt;
}
