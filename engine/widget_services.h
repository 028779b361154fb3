#pragma once
// What the stock widget procs need from the game shell: its interface fonts
// (text widgets name one by index), its click sound and its count of world
// steps (the edit field's caret blinks on it). The shell backs this and hands
// it to the widget system at start-up (`widget_system::Services`); until
// then, and in a widget system without services, text draws nothing and
// measures 0 x 0, no click is heard and the step count reads 0.
// `font_widget_services` does the text part over the shell's fonts.
#include <cstdint>

class draw_context;
class sound_segment;

class widget_services {
 public:
  virtual ~widget_services() = default;
  // Draws zero-terminated `text` with font `font`, its first glyph's top left
  // at (x, y), glyphs scaled by `scale` and modulated by `colour` (ARGB).
  // An unknown font draws nothing.
  virtual void DrawText(draw_context* target, uint32_t font, const char16_t* text, int32_t x, int32_t y, float scale,
                        uint32_t colour) = 0;
  // The size in pixels that DrawText covers; 0 x 0 for an unknown font.
  virtual void MeasureText(uint32_t font, const char16_t* text, float scale, int32_t* width, int32_t* height) = 0;
  // Whether font `font` has a glyph for `code`.
  virtual bool HasGlyph(uint32_t font, char16_t code) = 0;
  // The interface click ("click.wav", the shell's sound slot 36), which
  // buttons play through the audio system; null for none.
  virtual sound_segment* ClickSound() = 0;
  // World steps since start-up (wraps at 2^32).
  virtual uint32_t TickCount() = 0;
};

class font;

// The text part of the services over an array of fonts (the shell's Fonts);
// font indices past the array are unknown fonts.
class font_widget_services : public widget_services {
 public:
  void DrawText(draw_context* target, uint32_t font, const char16_t* text, int32_t x, int32_t y, float scale,
                uint32_t colour) override;
  void MeasureText(uint32_t font, const char16_t* text, float scale, int32_t* width, int32_t* height) override;
  bool HasGlyph(uint32_t font, char16_t code) override;

  const class font* Fonts = nullptr;  // not owned
  uint32_t FontCount = 0;

 private:
  const class font* FontAt(uint32_t index) const;
};
