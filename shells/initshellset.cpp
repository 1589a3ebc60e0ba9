// Filling a shell set from a fur preset: textures, strand volume, shell
// textures and, with fins, the fin texture, in that order.
#include <utility>

#include "image/textures.h"
#include "shells/shelllimits.h"
#include "shells/shellset.h"

std::optional<Failure> initShellSet(ShellSet& set, const FurPreset& values, RandomSource& random,
                                    const std::string& root) {
  // The set keeps its own copy: the caller's values may be a temporary.
  set.ownPreset = std::make_unique<FurPreset>(values);
  attachPreset(set, set.ownPreset.get());
  // A preset that would grow outside the volume is refused before any file is read.
  if (auto failure = checkShellGrowth(set, values.withUndercoat)) return failure;

  // The skin texture always takes slot 0, before the named textures; its one
  // read gives the fins their colour too.
  set.finColour = kNeutralFinColour;
  if (values.useSkinTexture) {
    SkinTextureRead skin = loadSkinTexture(values.skinTexturePath);
    if (skin.failure) return skin.failure;
    set.textureTable[0] = std::move(skin.texture);
    set.finColour = skin.mean;
    set.skinSlot = 0;
  } else {
    set.skinSlot = -1;
  }
  if (auto failure = loadTextureTable(set.textureTable, root)) return failure;

  auto generated = values.withUndercoat ? generateShellsWithUndercoat(set, random) : generateShells(set, random);
  if (generated) return generated;
  if (values.useFins) set.finTexture = makeFinTexture(set, set.finColour);
  return std::nullopt;
}
