// Texture creation: an image file (TGA, PNG, JPEG, BMP, ...) becomes a mipmapped GL
// texture owned by its handle, alone or in one slot of the texture table;
// the eleven named textures fill slots 1 to 11.
#include "image/textures.h"

#include <epoxy/gl.h>
#include <GL/glu.h>

#include <string>
#include <utility>
#include <vector>

#include "common/runtime_path.h"
#include "image/imagefile.h"

namespace {

// Nearest power of two (ties go up), no larger than the GL limit.
int powerOfTwoSide(int n, int maxSide) {
  int p = 1;
  while (p < n) p <<= 1;
  if (p > 1 && n - (p >> 1) < p - n) p >>= 1;
  while (p > maxSide && p > 1) p >>= 1;
  return p;
}

// The mipmap chain of a tightly packed image. Sides that are not powers of two
// are rescaled here with gluScaleImage first: gluBuild2DMipmaps' own rescale
// (GLU 9.0.2) garbles such images, e.g. it zeroes the last row when only the
// width needs rescaling.
void buildMipmaps(const TgaImage& image) {
  const GLenum format = image.bytesPerPixel == 4 ? GL_RGBA : GL_RGB;
  GLint maxSide = 1;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  const int width = powerOfTwoSide(image.width, maxSide);
  const int height = powerOfTwoSide(image.height, maxSide);
  if (width == image.width && height == image.height) {
    gluBuild2DMipmaps(GL_TEXTURE_2D, image.bytesPerPixel, width, height, format, GL_UNSIGNED_BYTE,
                      image.pixels.data());
    return;
  }
  // gluScaleImage writes its result with the pack state.
  GLint oldPackAlignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &oldPackAlignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> scaled(static_cast<size_t>(width) * height * image.bytesPerPixel);
  const GLint scaleError = gluScaleImage(format, image.width, image.height, GL_UNSIGNED_BYTE, image.pixels.data(),
                                         width, height, GL_UNSIGNED_BYTE, scaled.data());
  glPixelStorei(GL_PACK_ALIGNMENT, oldPackAlignment);
  if (scaleError == 0) {
    gluBuild2DMipmaps(GL_TEXTURE_2D, image.bytesPerPixel, width, height, format, GL_UNSIGNED_BYTE, scaled.data());
  }
}

}  // namespace

GlTexture makeGlTexture() {
  GLuint name = 0;
  glGenTextures(1, &name);
  return GlTexture(name, [](uint32_t gone) { glDeleteTextures(1, &gone); });
}

GlTexture makeImageTexture(const TgaImage& image) {
  GlTexture texture = makeGlTexture();
  glBindTexture(GL_TEXTURE_2D, texture.get());

  // Rows are tightly packed; with the default alignment of 4 an RGB row whose
  // length is not a multiple of 4 would be read with a padded stride.
  GLint oldAlignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldAlignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // An image without pixels leaves the texture incomplete: it samples as
  // nothing rather than reading from an empty buffer.
  if (!image.pixels.empty()) buildMipmaps(image);
  glPixelStorei(GL_UNPACK_ALIGNMENT, oldAlignment);

  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return texture;
}

TextureRead loadTexture(const char* path) {
  TextureRead result;
  // A .tga file reads exactly as readTgaImage reads it.
  TgaReadResult read = readImageFile(path);
  if (read.failure) {
    result.failure = std::move(read.failure);
    return result;
  }
  result.texture = makeImageTexture(*read.image);
  return result;
}

SkinTextureRead loadSkinTexture(const char* path) {
  SkinTextureRead result;
  if (path == nullptr) {
    result.failure = tgaFailure("(no file name)", "no image file given");
    return result;
  }
  TgaReadResult read = readImageFile(path);
  if (read.failure) {
    result.failure = std::move(read.failure);
    return result;
  }
  result.texture = makeImageTexture(*read.image);
  result.mean = averageTgaColour(*read.image);
  return result;
}

std::optional<Failure> loadTextureSlot(const char* path, GlTexture* table, int slot) {
  if (path == nullptr) return std::nullopt;
  if (table == nullptr || slot < 0 || slot >= kTextureTableSize) {
    return tgaFailure(path, "texture slot " + std::to_string(slot) + " is outside the texture table");
  }
  TextureRead read = loadTexture(path);
  if (read.failure) return read.failure;
  table[slot] = std::move(read.texture);
  return std::nullopt;
}

std::optional<Failure> loadTextureTable(GlTexture* table, const std::string& root) {
  for (int i = 0; i < kNamedTextureCount; ++i) {
    const std::string path = pathBelowRoot(root, kNamedTexturePaths[i]);
    if (auto failure = loadTextureSlot(path.c_str(), table, kFirstNamedSlot + i)) return failure;
  }
  return std::nullopt;
}
