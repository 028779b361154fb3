/*
 * Paints the image files and converts canvases to and from the form the game stores.
 * BuildImageFiles sizes each file from the image table, lets whole-file painters go first and
 * blits the entries over them. EncodeTga and AsLoaded share ToByte, so the contact sheet shows the
 * same rounding as the written files.
 */
#include "tools/gen/image_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "shell/asset_table.h"
#include "tools/gen/art.h"

std::map<std::string, canvas> BuildImageFiles() {
  std::map<std::string, std::pair<int, int>> sizes;
  for (size_t i = 0; i < g_image_entry_count; ++i) {
    const image_entry& e = g_image_entries[i];
    // A file first seen here starts at 0 x 0 and grows to the furthest right and bottom edge of
    // its entries.
    auto& s = sizes[e.File];
    s.first = std::max(s.first, int(e.Rect.Right));
    s.second = std::max(s.second, int(e.Rect.Bottom));
  }
  std::map<std::string, canvas> files;
  for (const auto& s : sizes) files[s.first] = canvas(s.second.first, s.second.second);
  for (int i = 0; i < g_file_art_count; ++i) {
    auto it = files.find(g_file_art[i].File);
    if (it != files.end()) g_file_art[i].Paint(it->second);
  }
  for (size_t i = 0; i < g_image_entry_count; ++i) {
    const image_entry& e = g_image_entries[i];
    // Each entry gets its own canvas, so its painter works from (0, 0) and cannot spill into
    // neighbouring entries.
    canvas picture(e.Rect.Width(), e.Rect.Height());
    if (!PaintEntry(e.Index, picture)) continue;  // drawn by its file's painter
    files[e.File].Blit(picture, e.Rect.Left, e.Rect.Top);
  }
  return files;
}

// Clamps before scaling, because a value outside 0..1 would wrap in the byte; 0.5 becomes 128.
static uint8_t ToByte(float v) { return uint8_t(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f)); }

std::vector<uint8_t> EncodeTga(const canvas& c, bool colour_key) {
  std::vector<uint8_t> out(18 + size_t(c.Width()) * c.Height() * 4);
  out[2] = 2;  // uncompressed true colour
  // Sizes are stored low byte first in 16 bits: a width of 300 becomes 44, 1. Larger sides than
  // 65535 do not fit.
  out[12] = uint8_t(c.Width());
  out[13] = uint8_t(c.Width() >> 8);
  out[14] = uint8_t(c.Height());
  out[15] = uint8_t(c.Height() >> 8);
  out[16] = 32;
  out[17] = 0x28;  // 8 alpha bits, first row at the top
  uint8_t* p = out.data() + 18;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x, p += 4) {
      const rgba& px = c.At(x, y);
      uint8_t r = ToByte(px.R), g = ToByte(px.G), b = ToByte(px.B), a = ToByte(px.A);
      // Opaque black is the key, so real black is moved to (1, 1, 1). The test uses the rounded
      // alpha: 0.001 becomes 0 and is keyed out. Partly transparent pixels keep their values.
      if (colour_key) {
        if (a == 0) {
          r = g = b = 0;
          a = 255;  // the key: transparent in the game
        } else if (a == 255 && r == 0 && g == 0 && b == 0) {
          r = g = b = 1;  // opaque black that must stay visible
        }
      }
      // TGA stores the channels as blue, green, red, alpha.
      p[0] = b;
      p[1] = g;
      p[2] = r;
      p[3] = a;
    }
  return out;
}

canvas AsLoaded(const canvas& c, bool colour_key) {
  canvas out(c.Width(), c.Height());
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const rgba& px = c.At(x, y);
      const uint8_t a = ToByte(px.A);
      // Skipped pixels stay at the canvas default, fully clear, and lose any hidden colour.
      if (colour_key && a == 0) continue;
      out.At(x, y) = {ToByte(px.R) / 255.0f, ToByte(px.G) / 255.0f, ToByte(px.B) / 255.0f, a / 255.0f};
    }
  return out;
}

canvas Cut(const canvas& c, int left, int top, int right, int bottom) {
  canvas out(right - left, bottom - top);
  // Parts of the box outside c stay clear, so the result keeps the requested size.
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (x >= 0 && y >= 0 && x < c.Width() && y < c.Height()) out.At(x - left, y - top) = c.At(x, y);
  return out;
}

// The first table entry naming the file decides for all of it, so entries sharing a file need the
// same flag. A file not in the table counts as keyed.
bool FileUsesColourKey(const std::string& file) {
  for (size_t i = 0; i < g_image_entry_count; ++i)
    if (file == g_image_entries[i].File) return g_image_entries[i].ColourKey;
  return true;
}
