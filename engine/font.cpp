/*
 * Turns a picture of glyphs into one texture per character, and draws or measures text with them.
 * CreateSymbols decodes the file once, has CutGlyphCell copy and measure each cell, and appends a
 * symbol for it. Draw and GetTextExtent look characters up with FindSymbol and step by the same
 * Advance, so drawn and measured widths agree. Textures and drawing both need the video system of
 * g_game_system, so glyphs can be made only while that pointer is set.
 */
#include "engine/font.h"

#include <vector>

#include "engine/game_system.h"
#include "engine/video_system.h"
#include "engine/whole_file.h"
#include "platform/image_load.h"

namespace {
// The pen advance of one glyph.
int32_t Advance(const font_symbol& s, float scale) { return static_cast<int32_t>((s.Width + 2) * scale); }

// Inked width of a w x h cell: columns 0..w-2 over rows 0..h-2 with any blue.
int32_t InkWidth(const uint32_t* px, int32_t w, int32_t h) {
  // The start values mark "no ink yet": in a blank cell 16 wide, left stays 15 and right 0, so the
  // result is the fallback 8. Ink in columns 3 to 9 gives 7.
  int32_t left = w - 1, right = 0;
  for (int32_t x = 0; x <= w - 2; ++x) {
    for (int32_t y = 0; y <= h - 2; ++y) {
      if (px[static_cast<size_t>(y) * w + x] & 0xFF) {
        if (x <= left) left = x;
        right = x;
        break;
      }
    }
  }
  return right >= left ? right - left + 1 : w / 2;
}
}  // namespace

uint8_t CutGlyphCell(const image& picture, int32_t column, int32_t row, int32_t w, int32_t h, uint32_t* cell,
                     int32_t* ink_width) {
  // Cell corners in 64 bits: a grid far beyond the picture must not wrap back into it.
  const int64_t left = static_cast<int64_t>(column) * w, top = static_cast<int64_t>(row) * h;
  if (w <= 0 || h <= 0 || column < 0 || row < 0 || left + w > picture.Width || top + h > picture.Height) return 255;
  const image_rect rect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(left + w),
                        static_cast<int32_t>(top + h)};
  if (CutImage(picture, &rect, 0xFF000000, cell) != 0) return 255;
  *ink_width = InkWidth(cell, w, h);
  return 0;
}

font::~font() {
  for (font_symbol& s : Symbols) video_system::ReleaseTexture(s.Texture);
  Symbols.FreeBuffer();
}

uint8_t font::CreateSymbols(const char* name, const char* package_path, int32_t columns, int32_t rows, int32_t w,
                            int32_t h, const char16_t* characters) {
  whole_file file;
  const uint8_t read = file.Read(name, package_path);
  if (read != 0) return read;
  if (!g_game_system) return 255;
  video_system& video = g_game_system->Video;
  // The check works on copies and its answers are only logged; the textures below are made with w,
  // h, one level and A8R8G8B8 regardless.
  int32_t cw = w, ch = h;
  uint32_t levels = 1, format = TEXTURE_FORMAT_A8R8G8B8;
  if (video.CheckTextureRequirements(&cw, &ch, &levels, 0, &format, TEXTURE_POOL_MANAGED) == 0)
    g_game_system->Console.Print(1, "Info: font::CreateSymbols() : Texture Format = %d, MipLevels = %d",
                                 static_cast<int>(format), static_cast<int>(levels));
  // Every cell is cut from the same picture: decode it once.
  image picture;
  // A failed decode is reported at the first cell, so a call whose character string is empty still
  // returns 0.
  const bool decoded = DecodeImage(file.Data(), file.Size(), &picture) == 0;
  std::vector<uint32_t> cell;
  // For a size of 0 or less the buffer stays empty; CutGlyphCell refuses such sizes before it
  // writes.
  if (w > 0 && h > 0) cell.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      // With 16 columns, row 2 and column 3 show characters[35].
      const int64_t i = static_cast<int64_t>(r) * columns + c;
      if (!characters || characters[i] == 0) return 0;  // the string names no more cells
      texture* t = nullptr;
      if (video.CreateTexture(w, h, 1, 0, TEXTURE_FORMAT_A8R8G8B8, TEXTURE_POOL_MANAGED, &t) != 0) return 255;
      font_symbol s;
      if (!decoded || CutGlyphCell(picture, c, r, w, h, cell.data(), &s.Width) != 0 ||
          video.Device->UpdateTexture(t, cell.data()) != 0) {
        // Until PushBack succeeds no symbol owns the texture, so each failure on the way has to
        // release it here; the destructor would not find it.
        video_system::ReleaseTexture(t);
        return 255;
      }
      s.Texture = t;
      s.Code = static_cast<uint16_t>(characters[i]);
      s.Height = h;
      if (!Symbols.PushBack(s)) {
        video_system::ReleaseTexture(t);
        return 255;
      }
    }
  }
  return 0;
}

const font_symbol* font::FindSymbol(uint16_t code) const {
  for (const font_symbol& s : Symbols)
    if (s.Code == code) return &s;
  return nullptr;
}

uint8_t font::Draw(const char16_t* text, int32_t x, int32_t y, float scale, uint32_t colour) const {
  sprite* out = g_game_system ? g_game_system->Video.Sprite : nullptr;
  // Leaving before Begin keeps Begin and End paired.
  if (!out || !text) return 0;
  const sprite_vector origin{0, 0};
  out->Begin();
  for (const char16_t* p = text; *p; ++p) {
    const font_symbol* s = FindSymbol(static_cast<uint16_t>(*p));
    if (!s) continue;
    out->Draw(s->Texture, nullptr, sprite_vector{scale, scale}, &origin, 0.0f,
              sprite_vector{static_cast<float>(x), static_cast<float>(y)}, colour);
    // The fraction is dropped glyph by glyph: at scale 1.5 an inked width of 5 moves the pen by
    // 10, not 10.5.
    x += Advance(*s, scale);
  }
  out->End();
  return 0;
}

void font::GetTextExtent(const char16_t* text, float scale, int32_t* width, int32_t* height) const {
  int32_t w = 0, tallest = 0;
  bool any = false;
  for (const char16_t* p = text; p && *p; ++p) {
    const font_symbol* s = FindSymbol(static_cast<uint16_t>(*p));
    if (!s) continue;
    any = true;
    w += Advance(*s, scale);
    if (s->Height > tallest) tallest = s->Height;
  }
  // Either output may be null. Text without a known glyph measures 0 x 0.
  if (width) *width = any ? w : 0;
  if (height) *height = any ? static_cast<int32_t>(tallest * scale) : 0;
}
