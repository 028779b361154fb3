#pragma once
// Text from a TrueType font (rendered at build time with SDL_ttf), as
// canvases of white coverage that the painters tint. Only the generator
// uses it; the game reads the rendered glyphs from "font.tga".

#include <map>
#include <string>

#include "tools/gen/canvas.h"

struct _TTF_Font;

class text_renderer {
 public:
  text_renderer() = default;
  ~text_renderer();
  text_renderer(const text_renderer&) = delete;
  text_renderer& operator=(const text_renderer&) = delete;

  // Opens the font file; false when it cannot be read.
  bool Open(const std::string& path);
  // The text in `colour` at `size` points; an empty canvas on failure.
  canvas Render(const std::string& utf8, int size, const rgba& colour);
  // One character in `colour`, in a box of the font's line height whose
  // width is the glyph's advance; empty when the font has no such glyph.
  canvas RenderGlyph(char16_t ch, int size, const rgba& colour);
  // The font's line height and ascent at that size.
  int LineHeight(int size);
  int Ascent(int size);

 private:
  _TTF_Font* FontAt(int size);
  std::string Path;
  std::map<int, _TTF_Font*> Fonts;
  bool Started = false;
};

// Paints text centred at (cx, cy) with a soft dark shadow.
void PaintTextCentred(canvas& c, text_renderer& text, const std::string& utf8, int size, float cx, float cy,
                      const rgba& colour);
