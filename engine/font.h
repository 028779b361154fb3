#pragma once
// A bitmap font: one picture holds the glyphs in a grid of equal cells, each
// cut into a texture of its own. A glyph's inked width (columns whose pixels
// have any blue, the cell's last column and row not looked at) sets the pen
// advance: trunc((width + 2) x scale) per glyph, in drawing and measuring
// alike; the whole cell is drawn at the pen. Characters the font lacks draw
// nothing and take no space. The font owns its glyph textures.
#include <cstdint>

#include "engine/containers.h"

class texture;
struct image;

struct font_symbol {
  texture* Texture = nullptr;  // the cell, owned by the font
  uint16_t Code = 0;           // the UTF-16 character the cell shows
  int32_t Width = 0;           // inked width in pixels (half the cell when blank)
  int32_t Height = 0;          // cell height in pixels
};

// Cuts the cell at `column`, `row` of a grid of cell_width x cell_height
// cells out of `picture` into `cell` (that many 0xAARRGGBB values, opaque
// black turned transparent) and measures its inked width into `*ink_width`.
// 0, or 255 when the cell does not lie wholly inside the picture.
uint8_t CutGlyphCell(const image& picture, int32_t column, int32_t row, int32_t cell_width, int32_t cell_height,
                     uint32_t* cell, int32_t* ink_width);

class font {
 public:
  font() = default;
  ~font();
  font(const font&) = delete;
  font& operator=(const font&) = delete;

  // Cuts `columns` x `rows` cells of cell_width x cell_height from the picture
  // file `name` (plain file first, then the package), row by row, the i-th cell
  // showing characters[i]. 0; 5 when the file cannot be opened; 255 when it
  // cannot be read or a texture cannot be made or filled (cells cut before stay).
  // Cutting stops early where `characters` ends.
  uint8_t CreateSymbols(const char* name, const char* package_path, int32_t columns, int32_t rows, int32_t cell_width,
                        int32_t cell_height, const char16_t* characters);
  // The first glyph of that code, or null.
  const font_symbol* FindSymbol(uint16_t code) const;
  // Draws the zero-terminated `text` with its first glyph's top left at (x, y)
  // through the video system's sprite, modulated by `colour`. 0.
  uint8_t Draw(const char16_t* text, int32_t x, int32_t y, float scale, uint32_t colour) const;
  // The size Draw covers: the sum of the advances and trunc(tallest cell x scale).
  void GetTextExtent(const char16_t* text, float scale, int32_t* width, int32_t* height) const;

  growable_array<font_symbol, 10> Symbols;
};
