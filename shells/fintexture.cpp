// Uploading the fin texture, coloured by the skin texture's mean colour.
#include <epoxy/gl.h>

#include <vector>

#include "image/textures.h"
#include "shells/finimage.h"
#include "shells/furtextureupload.h"
#include "shells/shelllimits.h"
#include "shells/shellset.h"

std::optional<Failure> createFinTexture(ShellSet& set) {
  if (auto failure = checkShellSetLimits(set)) return failure;
  // The colour is read first, so a missing skin file leaves no texture behind.
  RgbColour colour = kNeutralFinColour;
  if (!set.skinFile.empty()) {
    MeanColourResult mean = averageTgaColourOfFile(set.skinFile.c_str());
    if (mean.failure) return mean.failure;
    colour = mean.colour;
  }
  std::vector<uint8_t> staging;
  fillFinImage(set, colour, staging);
  glGenTextures(1, &set.finTexture);
  uploadFurTexture(set.finTexture, set.textureSize, GL_LINEAR, staging);
  return std::nullopt;
}
