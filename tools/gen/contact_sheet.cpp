/*
 * Cuts the entries out of the painted files, derives the icons from them, then draws each picture
 * centred in a grid cell with its label below. The entries array is indexed by table index, and an
 * entry whose file was not found stays empty and leaves its cell without a picture.
 */
#include "tools/gen/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "shell/asset_table.h"
#include "tools/gen/image_files.h"
#include "tools/gen/text_render.h"

namespace {
// The 18 pixels of a cell below PICTURE_H hold the label.
constexpr int COLUMNS = 13, CELL_W = 132, CELL_H = 122, PICTURE_H = 104;

// The shell's icon: a 48 x 48 clear square holding an opaque black square
// from (2, 2) to (46, 46), the source drawn at (5, 5), at its own size when
// narrower than 60 pixels, else 48 wide.
canvas MakeIcon(const canvas& source) {
  canvas icon(48, 48);
  for (int y = 2; y < 46; ++y)
    for (int x = 2; x < 46; ++x) icon.At(x, y) = Hex(0x000000);
  // A 96-pixel source gives 0.5 and is halved; a 34-pixel one gives about 1.41 and is held at 1,
  // so icons are never enlarged.
  float scale = 48.0f / source.Width();
  if (scale > 0.8f) scale = 1.0f;
  canvas clipped = source;
  icon.BlitScaled(clipped, 5, 5, scale);
  return icon;
}
}  // namespace

canvas BuildContactSheet(const std::map<std::string, canvas>& files, text_renderer* text) {
  // Rounds up, so a partly filled last row still gets its space: 14 entries need 2 rows.
  const int rows = (IMAGE_COUNT + COLUMNS - 1) / COLUMNS;
  canvas sheet(COLUMNS * CELL_W, rows * CELL_H);
  sheet.Paint([](float x, float y) {
    const bool dark = ((int(x) / 8) + (int(y) / 8)) % 2 == 0;
    return Hex(dark ? 0x1c2028 : 0x262b34);
  });
  canvas entries[IMAGE_COUNT];
  for (size_t i = 0; i < g_image_entry_count; ++i) {
    const image_entry& e = g_image_entries[i];
    auto it = files.find(e.File);
    if (it == files.end()) continue;
    entries[e.Index] = AsLoaded(Cut(it->second, e.Rect.Left, e.Rect.Top, e.Rect.Right, e.Rect.Bottom), e.ColourKey);
  }
  // Needs a pass of its own after the cutting, because an icon is made from the entry that follows
  // it.
  for (int i = 0; i < IMAGE_COUNT; ++i)
    if (IsIconEntry(i) && i + 1 < IMAGE_COUNT && entries[i + 1].Width() > 0) entries[i] = MakeIcon(entries[i + 1]);
  for (int i = 0; i < IMAGE_COUNT; ++i) {
    const canvas& e = entries[i];
    const int x0 = (i % COLUMNS) * CELL_W, y0 = (i / COLUMNS) * CELL_H;
    if (e.Width() > 0) {
      // Small pictures are enlarged by whole steps so their pixels show.
      float s = std::min(float(CELL_W - 8) / e.Width(), float(PICTURE_H - 4) / e.Height());
      // A 34 x 14 picture could grow 3.65 times and is drawn at 3. Factors below 1 stay
      // fractional, or the picture would vanish.
      if (s >= 1) s = std::floor(std::min(s, 3.0f));
      const float w = e.Width() * s, h = e.Height() * s;
      sheet.BlitScaled(e, x0 + (CELL_W - w) / 2, y0 + (PICTURE_H - h) / 2, s);
    }
    // Without a text renderer the grid is drawn unlabelled.
    if (text) {
      std::string label = std::to_string(i);
      if (e.Width() > 0) label += "  " + std::to_string(e.Width()) + "x" + std::to_string(e.Height());
      if (IsIconEntry(i)) label += " icon";
      const canvas t = text->Render(label, 11, Hex(IsIconEntry(i) ? 0x8090a0 : 0xe0e8f0));
      sheet.Blit(t, x0 + 4, y0 + PICTURE_H + 2);
    }
  }
  return sheet;
}
