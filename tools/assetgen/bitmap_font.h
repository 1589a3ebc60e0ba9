// A tiny 5 x 7 bitmap font of our own, enough for banner lettering.
#pragma once

#include <string>

#include "tools/assetgen/picture.h"

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;

// Whether pixel (column, row) of the glyph for c is set; row 0 is the top.
// Characters without a glyph are blank.
bool glyphPixel(char c, int column, int row);

// Width in pixels of text drawn at the given scale (one blank column between
// glyphs).
int textWidth(const std::string& text, int scale);

// Draws text with its top-left corner at (left, top), y counted downwards
// from the top of the picture, each font pixel a scale x scale block.
void drawText(Picture& picture, const std::string& text, int left, int top, int scale, Rgba colour);
