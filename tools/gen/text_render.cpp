/*
 * Text and single characters become canvases through SDL_ttf. Open comes first, as it starts the
 * library and records the path; FontAt then opens a size when first asked and keeps it in Fonts
 * until the destructor. Rendering is done in white, and FromSurface keeps only the alpha and
 * applies the wanted colour. Failures come back as an empty canvas or a height of zero.
 */
#include "tools/gen/text_render.h"

#include <SDL.h>
#include <SDL_ttf.h>

text_renderer::~text_renderer() {
  // Fonts must be closed while the library is still running, so this comes before TTF_Quit.
  for (auto& f : Fonts) TTF_CloseFont(f.second);
  if (Started) TTF_Quit();
}

bool text_renderer::Open(const std::string& path) {
  if (!Started) {
    if (TTF_Init() != 0) return false;
    Started = true;
  }
  Path = path;
  // Opening one size tests whether the file can be read, and that font stays cached.
  return FontAt(12) != nullptr;
}

_TTF_Font* text_renderer::FontAt(int size) {
  auto it = Fonts.find(size);
  if (it != Fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(Path.c_str(), size);
  // A failure is not stored, so the next request for this size tries again.
  if (!f) return nullptr;
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  Fonts[size] = f;
  return f;
}

int text_renderer::LineHeight(int size) {
  TTF_Font* f = FontAt(size);
  return f ? TTF_FontHeight(f) : 0;
}

int text_renderer::Ascent(int size) {
  TTF_Font* f = FontAt(size);
  return f ? TTF_FontAscent(f) : 0;
}

static canvas FromSurface(SDL_Surface* s, const rgba& colour) {
  if (!s) return canvas();
  // Conversion puts alpha in the top byte whatever the source format. This function owns s and
  // frees it even when conversion fails.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!argb) return canvas();
  canvas c(argb->w, argb->h);
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    // Rows are stepped by pitch, in bytes, since a row may be padded beyond its pixels.
    const uint32_t* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      const float a = float(row[x] >> 24) / 255.0f;
      c.At(x, y) = WithAlpha(colour, colour.A * a);
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return c;
}

canvas text_renderer::Render(const std::string& utf8, int size, const rgba& colour) {
  TTF_Font* f = FontAt(size);
  if (!f || utf8.empty()) return canvas();
  return FromSurface(TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255}), colour);
}

canvas text_renderer::RenderGlyph(char16_t ch, int size, const rgba& colour) {
  TTF_Font* f = FontAt(size);
  if (!f || !TTF_GlyphIsProvided(f, ch)) return canvas();
  return FromSurface(TTF_RenderGlyph_Blended(f, ch, SDL_Color{255, 255, 255, 255}), colour);
}

void PaintTextCentred(canvas& c, text_renderer& text, const std::string& utf8, int size, float cx, float cy,
                      const rgba& colour) {
  const canvas t = text.Render(utf8, size, colour);
  if (t.Width() == 0) return;
  const int x = int(cx - t.Width() / 2.0f), y = int(cy - t.Height() / 2.0f);
  canvas shadow(t.Width(), t.Height());
  for (int j = 0; j < t.Height(); ++j)
    for (int i = 0; i < t.Width(); ++i) shadow.At(i, j) = Hex(0x080810, t.At(i, j).A * 0.7f);
  // The shadow, at 70% of the text's alpha, goes down first so that the text covers it.
  c.Blit(shadow, x + 1, y + 2);
  c.Blit(t, x, y);
}
