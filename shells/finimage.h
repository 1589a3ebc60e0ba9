// The fin image: a side view of the fur cut from a slab of volume columns,
// coloured with one colour and fading with depth. Pure; the upload is in
// fintexture.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "image/tgaimage.h"
#include "shells/shellset.h"

// The slab of volume columns the fin shows.
inline constexpr int kFinFirstColumn = 20;
inline constexpr int kFinLastColumn = 39;

// Alpha of a strand texel in the given column: trunc(255 / (column + 1)^0.3).
uint8_t finAlpha(int column);

// Fills rgba (resized to textureSize^2 * 4): image row y is volume layer y,
// image column x is volume row x; a pixel takes (colour, finAlpha(c)) of the
// deepest slab column c where a strand passes. Rows >= shellCount and pixels
// without a strand stay (0, 0, 0, 0). Slab columns at or beyond textureSize
// lie outside the grown region and are skipped.
void fillFinImage(const ShellSet& set, RgbColour colour, std::vector<uint8_t>& rgba);
