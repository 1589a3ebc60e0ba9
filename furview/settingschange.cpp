// Classifying a settings change into the work it asks for.
#include "furview/settingschange.h"

namespace {

// The values the strand growth reads for these settings.
bool sameGrowth(const FurSettings& a, const FurSettings& b) {
  // Any difference in the values the growth always reads, including whether the undercoat is on at
  // all, asks for a regrowth.
  if (a.shellCount != b.shellCount || a.textureSize != b.textureSize || a.strandDensity != b.strandDensity ||
      a.strandBend != b.strandBend || a.strandLengthVariation != b.strandLengthVariation ||
      a.withUndercoat != b.withUndercoat) {
    return false;
  }
  // With the undercoat off in the new settings, its four values are not read, so editing them asks
  // for nothing. For example, an undercoat height going from 3 to 5 while withUndercoat stays
  // false still counts as the same growth.
  if (!b.withUndercoat) return true;
  return a.undercoatHeight == b.undercoatHeight && a.undercoatDensity == b.undercoatDensity &&
         a.undercoatBend == b.undercoatBend && a.undercoatLengthVariation == b.undercoatLengthVariation;
}

// The skin the scene shows: none, or a file.
bool sameSkin(const FurSettings& a, const FurSettings& b) {
  if (a.useSkinTexture != b.useSkinTexture) return false;
  // The file path matters only when the new settings use a skin texture; switching the texture on
  // or off always counts.
  return !b.useSkinTexture || a.skinTexturePath == b.skinTexturePath;
}

bool sameFrameValues(const FurSettings& a, const FurSettings& b) {
  return a.shellSpacing == b.shellSpacing && a.gravityOn == b.gravityOn && a.gravityStrength == b.gravityStrength &&
         a.hairSpring == b.hairSpring && a.hairDamping == b.hairDamping && a.renderFur == b.renderFur &&
         a.showNormals == b.showNormals && a.showHairDirections == b.showHairDirections &&
         a.showWireframe == b.showWireframe;
}

}  // namespace

SettingsChange classifySettingsChange(const FurSettings& before, const FurSettings& after) {
  SettingsChange c;
  c.immediate = !sameFrameValues(before, after);
  c.rebuildMesh = before.meshBuild != after.meshBuild;
  // A new mesh draws its face offsets from the random sequence, so the strands drawn after them
  // change too.
  c.regrowShells = c.rebuildMesh || !sameGrowth(before, after);
  // A shell count change therefore sets both this flag and regrowShells.
  c.rebuildHeights =
      before.shellCount != after.shellCount || before.shellHeightExponent != after.shellHeightExponent;
  c.reloadSkin = !sameSkin(before, after);
  c.recompileShaders = before.shaders != after.shaders;
  // The solver's spring system is built from the mesh, so a new mesh needs it again even when the
  // driver stays the same.
  c.switchHairDriver = before.hairDriver != after.hairDriver ||
                       (c.rebuildMesh && after.hairDriver == HairDriver::springSolver);
  // Fins follow any toggle. While fins are on, they also follow any change to their volume, skin
  // or mesh.
  c.rebuildFins = before.useFins != after.useFins ||
                  (after.useFins && (c.regrowShells || c.reloadSkin || c.rebuildMesh));
  return c;
}
