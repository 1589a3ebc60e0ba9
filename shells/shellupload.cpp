// The two shell generators: texture names, strand growth, and one RGBA
// texture per layer uploaded through a single reused staging buffer.
#include <epoxy/gl.h>

#include <vector>

#include "image/textures.h"
#include "shells/furtextureupload.h"
#include "shells/growth.h"
#include "shells/layerimage.h"
#include "shells/shellfootprint.h"
#include "shells/shelllimits.h"
#include "shells/shellset.h"

namespace {

void uploadLayers(ShellSet& set, GLint minFilter) {
  std::vector<uint8_t> staging;
  for (int layer = 0; layer < set.growth.shellCount; ++layer) {
    fillLayerImage(set, layer, staging);
    uploadFurTexture(set.shellTextures[layer].get(), set.growth.textureSize, minFilter, staging);
  }
}

std::optional<Failure> generate(ShellSet& set, RandomSource& random, bool withUndercoat) {
  // Refused before any name is made, so a bad preset leaves the set as it was.
  if (auto failure = checkShellGrowth(set, withUndercoat)) return failure;
  for (int layer = 0; layer < set.growth.shellCount; ++layer) set.shellTextures[layer] = makeGlTexture();
  if (auto failure = growShellVolume(set, random, withUndercoat)) return failure;
  // The face culling reads the same sampling, so the two cannot disagree.
  uploadLayers(set, shellSampling(withUndercoat).minLinear ? GL_LINEAR : GL_NEAREST);
  return std::nullopt;
}

}  // namespace

std::optional<Failure> generateShells(ShellSet& set, RandomSource& random) {
  return generate(set, random, false);
}

std::optional<Failure> generateShellsWithUndercoat(ShellSet& set, RandomSource& random) {
  return generate(set, random, true);
}
