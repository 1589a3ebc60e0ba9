// Releasing a shell set: the GL textures it made, then the set itself.
#include <epoxy/gl.h>

#include <algorithm>
#include <iterator>

#include "shells/shellset.h"

void releaseShellSetTextures(ShellSet& set) {
  // Name 0 and names already gone are ignored by GL.
  glDeleteTextures(kMaxShells, set.shellTextures);
  glDeleteTextures(static_cast<GLsizei>(std::size(set.textureTable)), set.textureTable);
  glDeleteTextures(1, &set.finTexture);
  std::fill(std::begin(set.shellTextures), std::end(set.shellTextures), 0u);
  std::fill(std::begin(set.textureTable), std::end(set.textureTable), 0u);
  set.finTexture = 0;
}

void ShellSetRelease::operator()(ShellSet* set) const {
  if (set == nullptr) return;
  releaseShellSetTextures(*set);
  delete set;
}
