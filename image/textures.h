// Texture creation: image files (TGA, PNG, JPEG: readImageFile) become
// mipmapped GL textures, each owned by its handle, alone or in the slots of
// a texture table. Needs a current GL context.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/report.h"
#include "image/gltexture.h"
#include "image/tgaimage.h"

inline constexpr int kTextureTableSize = 20;

// The eleven named textures: slot 1 + i holds kNamedTexturePaths[i]. Slot 2's
// file is the ground's too (kGroundTexturePath); the scene holds the ground
// in a texture of its own. Paths are relative to the working directory.
inline constexpr int kFirstNamedSlot = 1;
inline constexpr int kNamedTextureCount = 11;
inline constexpr const char* kNamedTexturePaths[kNamedTextureCount] = {
    "textures/shakeit2.tga",         "textures/quad5.tga",          "textures/fur/feld.tga",
    "textures/fur/carpet.tga",       "textures/fur/pelbrine.tga",   "textures/fur/teppich1.tga",
    "textures/fur/multicolorFell.tga", "textures/fur/fur2.tga",     "textures/fur/sfell.tga",
    "textures/fur/zebra.tga",        "textures/fur/taverikwiese.tga",
};
inline constexpr const char* kGroundTexturePath = kNamedTexturePaths[1];

// A new texture name, deleted by its handle.
GlTexture makeGlTexture();

// A mipmapped texture of an image read already (left bound to GL_TEXTURE_2D).
GlTexture makeImageTexture(const TgaImage& image);

// The texture of the image file at path (left bound), or the failure
// reading it; nothing is created then.
struct TextureRead {
  GlTexture texture;
  std::optional<Failure> failure;
};
TextureRead loadTexture(const char* path);

// A skin from one read of its file: the texture and the mean colour the
// fins are cut in.
struct SkinTextureRead {
  GlTexture texture;
  RgbColour mean;
  std::optional<Failure> failure;
};
SkinTextureRead loadSkinTexture(const char* path);

// Reads path and makes a mipmapped texture of it in table[slot] (left bound to
// GL_TEXTURE_2D); a texture held there before is deleted. A null path does
// nothing. Returns the failure when the image cannot be read or slot lies
// outside the table; the slot is left as it was then.
std::optional<Failure> loadTextureSlot(const char* path, GlTexture* table, int slot);

// The eleven named textures into slots 1 to 11, in slot order; stops at the
// first failure. The paths are taken below root; "" or "." leaves them as
// they are (and so do the messages naming them).
std::optional<Failure> loadTextureTable(GlTexture* table, const std::string& root = {});

// averageTgaColour of the image file at path (any kind readImageFile reads),
// or the failure reading it.
struct MeanColourResult {
  RgbColour colour;
  std::optional<Failure> failure;
};
MeanColourResult averageTgaColourOfFile(const char* path);
