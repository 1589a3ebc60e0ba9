// Texture creation: TGA files become mipmapped GL textures in the slots of a
// texture table. Needs a current GL context.
#pragma once

#include <cstdint>
#include <optional>

#include "common/report.h"
#include "image/tgaimage.h"

inline constexpr int kTextureTableSize = 20;

// Reads path and makes a mipmapped texture of it in table[slot] (left bound to
// GL_TEXTURE_2D). A null path does nothing. Returns the failure when the image
// cannot be read; nothing is created then.
std::optional<Failure> loadTextureSlot(const char* path, uint32_t* table, int slot);

// The eleven named textures into slots 1 to 11, in slot order; stops at the
// first failure.
std::optional<Failure> loadTextureTable(uint32_t* table);

// averageTgaColour of the image at path, or the failure reading it.
struct MeanColourResult {
  RgbColour colour;
  std::optional<Failure> failure;
};
MeanColourResult averageTgaColourOfFile(const char* path);
