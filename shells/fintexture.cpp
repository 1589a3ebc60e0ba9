// Uploading the fin texture, coloured by the skin texture's mean colour.
#include <epoxy/gl.h>

#include <vector>

#include "image/textures.h"
#include "shells/finimage.h"
#include "shells/furtextureupload.h"
#include "shells/shelllimits.h"
#include "shells/shellset.h"

GlTexture makeFinTexture(const ShellSet& set, RgbColour colour) {
  if (checkShellSetLimits(set)) return {};
  std::vector<uint8_t> staging;
  fillFinImage(set, colour, staging);
  GlTexture texture = makeGlTexture();
  uploadFurTexture(texture.get(), set.growth.textureSize, GL_LINEAR, staging);
  return texture;
}

std::optional<Failure> createFinTexture(ShellSet& set, const std::string& skinFile) {
  if (auto failure = checkShellSetLimits(set)) return failure;
  // The colour is read first, so a missing skin file leaves no texture behind.
  RgbColour colour = kNeutralFinColour;
  if (!skinFile.empty()) {
    MeanColourResult mean = averageTgaColourOfFile(skinFile.c_str());
    if (mean.failure) return mean.failure;
    colour = mean.colour;
  }
  set.finColour = colour;
  set.finTexture = makeFinTexture(set, colour);
  return std::nullopt;
}
