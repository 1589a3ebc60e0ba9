// Glyph table (capital letters, digits and a little punctuation) and the
// blitter that scales them into a picture.
#include "tools/assetgen/bitmap_font.h"

#include <array>

namespace {

// Each of the kGlyphHeight rows is a string of kGlyphWidth characters, row 0 the top.
struct Glyph {
  char c;
  std::array<const char*, kGlyphHeight> rows;
};

// '#' marks a set pixel.
constexpr Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
};

// A linear search over the table; characters not in it, lower case letters among them, give null
// and so draw blank.
const Glyph* findGlyph(char c) {
  for (const Glyph& g : kGlyphs) {
    if (g.c == c) return &g;
  }
  return nullptr;
}

}  // namespace

bool glyphPixel(char c, int column, int row) {
  const Glyph* g = findGlyph(c);
  // An unknown character or a column or row outside the glyph reads as unset, so callers need not
  // check bounds.
  if (!g || column < 0 || column >= kGlyphWidth || row < 0 || row >= kGlyphHeight) return false;
  return g->rows[row][column] == '#';
}

int textWidth(const std::string& text, int scale) {
  if (text.empty()) return 0;
  // Each glyph takes kGlyphWidth + 1 columns and the last gap is dropped: "HI" at scale 2 gives 2
  // * 6 * 2 - 2 = 22 pixels.
  return static_cast<int>(text.size()) * (kGlyphWidth + 1) * scale - scale;
}

void drawText(Picture& picture, const std::string& text, int left, int top, int scale, Rgba colour) {
  for (size_t i = 0; i < text.size(); ++i) {
    // Glyphs advance by the same width plus one blank column used in textWidth, so text measured
    // there fits exactly.
    int glyphLeft = left + static_cast<int>(i) * (kGlyphWidth + 1) * scale;
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int col = 0; col < kGlyphWidth; ++col) {
        if (!glyphPixel(text[i], col, row)) continue;
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) {
            int x = glyphLeft + col * scale + dx;
            int yFromTop = top + row * scale + dy;
            // Turns the downward y used by callers into the picture's row, counted from the
            // bottom.
            int y = picture.height - 1 - yFromTop;  // pictures keep the bottom row first
            // Each pixel is clipped on its own, so text partly outside the picture draws its
            // visible part.
            if (x >= 0 && x < picture.width && y >= 0 && y < picture.height) setPixel(picture, x, y, colour);
          }
        }
      }
    }
  }
}
