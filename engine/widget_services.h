#pragma once
// What the stock widget procs need from the game shell: its interface fonts
// (text widgets name one by index), its click sound and its count of world
// steps (the edit field's caret blinks on it). The shell backs this and hands
// it to the widget system at start-up; until then, and in a widget system
// without services, text draws nothing and measures 0 x 0, no click is heard
// and the step count reads 0.
#include <cstdint>

class draw_context;

class widget_services {
 public:
  virtual ~widget_services() = default;
  // Draws zero-terminated `text` with font `font`, its first glyph's top left
  // at (x, y), glyphs scaled by `scale` and modulated by `colour` (ARGB).
  // An unknown font draws nothing.
  virtual void DrawText(draw_context* target, uint32_t font, const char16_t* text, int32_t x,
                        int32_t y, float scale, uint32_t colour) = 0;
  // The size in pixels that DrawText covers; 0 x 0 for an unknown font.
  virtual void MeasureText(uint32_t font, const char16_t* text, float scale, int32_t* width,
                           int32_t* height) = 0;
  // Whether font `font` has a glyph for `code`.
  virtual bool HasGlyph(uint32_t font, char16_t code) = 0;
  // Plays the interface click ("click.wav", the shell's sound slot 36) through
  // the audio system, unpositioned, with the repeat value 1.
  virtual void PlayClickSound() = 0;
  // World steps since start-up (wraps at 2^32).
  virtual uint32_t TickCount() = 0;
};
