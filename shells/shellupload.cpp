// The two shell generators: texture names, strand growth, and one RGBA
// texture per layer uploaded through a single reused staging buffer.
#include <epoxy/gl.h>

#include <vector>

#include "shells/growth.h"
#include "shells/layerimage.h"
#include "shells/shelllimits.h"
#include "shells/shellset.h"

namespace {

void uploadLayers(const ShellSet& set, GLint minFilter) {
  std::vector<uint8_t> staging;
  for (int layer = 0; layer < set.shellCount; ++layer) {
    fillLayerImage(set, layer, staging);
    glBindTexture(GL_TEXTURE_2D, set.shellTextures[layer]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Level 0 only: the minifying filters used here need no mipmaps.
    glTexImage2D(GL_TEXTURE_2D, 0, 4, set.textureSize, set.textureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 staging.data());
  }
}

std::optional<Failure> generate(ShellSet& set, RandomSource& random, bool withUndercoat, GLint minFilter) {
  // Refused before any name is made, so a bad preset leaves the set as it was.
  if (auto failure = checkShellGrowth(set, withUndercoat)) return failure;
  glGenTextures(set.shellCount, set.shellTextures);
  if (auto failure = growShellVolume(set, random, withUndercoat)) return failure;
  uploadLayers(set, minFilter);
  return std::nullopt;
}

}  // namespace

std::optional<Failure> generateShells(ShellSet& set, RandomSource& random) {
  return generate(set, random, false, GL_LINEAR);
}

std::optional<Failure> generateShellsWithUndercoat(ShellSet& set, RandomSource& random) {
  return generate(set, random, true, GL_NEAREST);
}
