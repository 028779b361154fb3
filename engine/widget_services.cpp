/*
 * Draws and measures text and looks up glyphs by turning a font index into an entry of the Fonts
 * array and passing the call on to that font.
 */
#include "engine/widget_services.h"

#include "engine/font.h"

const font* font_widget_services::FontAt(uint32_t index) const {
  return Fonts && index < FontCount ? &Fonts[index] : nullptr;
}

// The font draws through the video system's sprite, which is the target's in
// the game.
void font_widget_services::DrawText(draw_context*, uint32_t index, const char16_t* text, int32_t x, int32_t y,
                                    float scale, uint32_t colour) {
  const font* f = FontAt(index);
  if (f && text) f->Draw(text, x, y, scale, colour);
}

void font_widget_services::MeasureText(uint32_t index, const char16_t* text, float scale, int32_t* width,
                                       int32_t* height) {
  // A null font table and an index past its end both give null here, and the size then stays at
  // the zeros written below.
  const font* f = FontAt(index);
  *width = 0;
  *height = 0;
  if (f && text) f->GetTextExtent(text, scale, width, height);
}

bool font_widget_services::HasGlyph(uint32_t index, char16_t code) {
  const font* f = FontAt(index);
  return f && f->FindSymbol(code) != nullptr;
}
