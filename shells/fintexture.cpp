// Uploading the fin texture, coloured by the skin texture's mean colour.
#include <epoxy/gl.h>

#include <vector>

#include "image/textures.h"
#include "shells/finimage.h"
#include "shells/shelllimits.h"
#include "shells/shellset.h"

std::optional<Failure> createFinTexture(ShellSet& set) {
  if (auto failure = checkShellSetLimits(set)) return failure;
  // The colour is read first, so a missing skin file leaves no texture behind.
  RgbColour colour = kNeutralFinColour;
  if (set.preset->useSkinTexture) {
    MeanColourResult mean = averageTgaColourOfFile(set.preset->skinTexturePath);
    if (mean.failure) return mean.failure;
    colour = mean.colour;
  }
  std::vector<uint8_t> staging;
  fillFinImage(set, colour, staging);
  glGenTextures(1, &set.finTexture);
  glBindTexture(GL_TEXTURE_2D, set.finTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexImage2D(GL_TEXTURE_2D, 0, 4, set.textureSize, set.textureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, staging.data());
  return std::nullopt;
}
