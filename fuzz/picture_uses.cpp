// Arbitrary bytes as a picture file, put to every use the game makes of a
// picture after decoding it: the font's 16 x 7 grid of 26 x 40 cells with
// their inked widths, the 32 x 32 pointer image with its colour key, and an
// episode picture fitted into 160 x 120. Nothing may read or write past a
// buffer, and every result must keep the sizes its user relies on.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/font.h"
#include "engine/picture_fit.h"
#include "platform/image_load.h"
#include "shell/asset_table.h"
#include "shell/episodes.h"

namespace {

void CutFont(const uint8_t* data, size_t size) {
  image picture;
  if (DecodeImage(data, size, &picture) != 0) return;
  std::vector<uint32_t> cell(static_cast<size_t>(FONT_CELL_WIDTH) * FONT_CELL_HEIGHT);
  for (int32_t r = 0; r < FONT_ROWS; ++r) {
    for (int32_t c = 0; c < FONT_COLUMNS; ++c) {
      int32_t width = -1;
      // As the game does, the first cell that cannot be cut ends the font.
      if (CutGlyphCell(picture, c, r, FONT_CELL_WIDTH, FONT_CELL_HEIGHT, cell.data(), &width) != 0) return;
      if (width < 1 || width > FONT_CELL_WIDTH - 1) __builtin_trap();
    }
  }
}

void Fit(const uint8_t* data, size_t size, int32_t width, int32_t height, uint32_t colour_key) {
  std::vector<uint32_t> pixels;
  if (FitPicture(data, size, width, height, colour_key, &pixels) != 0) return;
  if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) __builtin_trap();
  for (const uint32_t p : pixels)
    if (colour_key != 0 && p == colour_key) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CutFont(data, size);
  Fit(data, size, CURSOR_SIZE, CURSOR_SIZE, 0xFF000000);
  Fit(data, size, EPISODE_PICTURE_WIDTH, EPISODE_PICTURE_HEIGHT, 0);
  return 0;
}
