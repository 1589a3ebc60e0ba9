// Classifying a settings change into the work it asks for.
#include "settings/change.h"

namespace {

// The values the strand growth reads: the undercoat's only while it is on.
bool growsTheSameStrands(const StrandGrowth& a, const StrandGrowth& b) {
  if (a == b) return true;
  if (a.withUndercoat || b.withUndercoat) return false;
  StrandGrowth aMain = a;
  aMain.undercoatBend = b.undercoatBend;
  aMain.undercoatLengthVariation = b.undercoatLengthVariation;
  aMain.undercoatDensity = b.undercoatDensity;
  aMain.undercoatHeight = b.undercoatHeight;
  return aMain == b;
}

// The skin the scene shows: none, or a file.
bool sameSkin(const FurSurface& a, const FurSurface& b) {
  if (a.useSkinTexture != b.useSkinTexture) return false;
  return !b.useSkinTexture || a.skinTexturePath == b.skinTexturePath;
}

}  // namespace

SettingsChange classifySettingsChange(const FurPreset& before, const FurPreset& after) {
  const FurSurface& was = before.surface;
  const FurSurface& is = after.surface;
  SettingsChange c;
  FurDynamics motionBefore = before.dynamics;
  motionBefore.hairDriver = after.dynamics.hairDriver;  // a driver switch is work of its own
  // The shell detail and the shells by screen size are followed by every
  // frame (they also follow the window).
  c.immediate = was.shellSpacing != is.shellSpacing || was.shellDetail != is.shellDetail ||
                was.shellsByScreenSize != is.shellsByScreenSize || motionBefore != after.dynamics ||
                before.display != after.display;
  c.rebuildMesh = was.meshBuild != is.meshBuild;
  c.regrowShells = c.rebuildMesh || !growsTheSameStrands(before.growth, after.growth);
  c.rebuildHeights = before.growth.shellCount != after.growth.shellCount ||
                     was.shellHeightExponent != is.shellHeightExponent;
  c.reloadSkin = !sameSkin(was, is);
  c.recompileShaders = was.shaders != is.shaders;
  c.switchHairDriver = before.dynamics.hairDriver != after.dynamics.hairDriver ||
                       (c.rebuildMesh && after.dynamics.hairDriver == HairDriver::springSolver);
  c.rebuildFins = was.useFins != is.useFins || (is.useFins && (c.regrowShells || c.reloadSkin || c.rebuildMesh));
  return c;
}
