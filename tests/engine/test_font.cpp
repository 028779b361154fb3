// Cutting, measuring and drawing the bitmap font.
#include <gtest/gtest.h>

#include "engine/font.h"
#include "video_fixture.h"

namespace {

constexpr int kCols = 16, kRows = 7, kCellW = 26, kCellH = 40;

// The shell's layout: 16 x 7 cells of 26 x 40 on opaque black.
class font_test : public video_fixture {
 protected:
  // Starts as opaque black, which has no blue in it, so each cell counts as blank until a test
  // inks it.
  font_test() : Pixels(kCols * kCellW * kRows * kCellH, 0xFF000000) {}
  // Turns a cell number into a place in the picture: cell 18 is column 2 of row 1 and starts at
  // pixel (52, 40).
  void Ink(int cell, int x, int y, uint32_t argb = 0xFFFFFFFF) {
    const int cx = (cell % kCols) * kCellW, cy = (cell / kCols) * kCellH;
    Pixels[(cy + y) * kCols * kCellW + cx + x] = argb;
  }
  void InkColumns(int cell, int from, int to) {
    for (int x = from; x <= to; ++x)
      for (int y = 5; y < 30; ++y) Ink(cell, x, y);
  }
  std::string Write() { return WriteTga("font.tga", kCols * kCellW, kRows * kCellH, Pixels, 24); }
  // The order assigns characters to cells: 96 from 0x20 to 0x7F, 7 letters and 9 more codes make
  // 112, exactly 16 x 7. The text at the end is surplus, to show that cutting stops with the grid.
  static std::u16string Characters() {
    std::u16string s;
    for (char16_t c = 0x20; c < 0x80; ++c) s += c;
    s += u"ÄäÜüÖöß";
    for (char16_t c = 0x87; c <= 0x8F; ++c) s += c;
    s += u"and more that is never used";
    return s;
  }
  std::vector<uint32_t> Pixels;
};

TEST_F(font_test, InkWidthsFollowTheBlueChannel) {
  InkColumns(1, 0, 0);         // '!' only column 0
  InkColumns(2, 3, 20);        // '"' columns 3 to 20
  Ink(3, 25, 10);              // '#' only the last column ...
  Ink(3, 10, 39);              // ... and the last row
  Ink(4, 12, 12, 0xFFFF0000);  // '$' pure red
  Ink(5, 2, 0, 0xFF0000FF);    // '%' a blue pixel in row 0 ...
  Ink(5, 24, 38, 0xFF000001);  // ... and the faintest blue at the last counted place
  font f;
  const std::u16string chars = Characters();
  ASSERT_EQ(f.CreateSymbols(Write().c_str(), nullptr, kCols, kRows, kCellW, kCellH, chars.c_str()), 0);
  ASSERT_EQ(f.Symbols.Size(), 112u);
  // The width runs from the first to the last inked column: 3 to 20 gives 18, 2 to 24 gives 23.
  // The last column and the last row are not looked at, and red does not count, so '#' and '$' are
  // blank. A blank cell gets half the cell width, 13.
  const struct {
    char16_t Code;
    int32_t Width;
  } cases[] = {{u' ', 13}, {u'!', 1}, {u'"', 18}, {u'#', 13}, {u'$', 13}, {u'%', 23}, {u'ß', 13}, {0x8F, 13}};
  for (const auto& c : cases) {
    const font_symbol* s = f.FindSymbol(c.Code);
    ASSERT_NE(s, nullptr) << int(c.Code);
    EXPECT_EQ(s->Width, c.Width) << int(c.Code);
    EXPECT_EQ(s->Height, 40);
    // The texture keeps the whole cell; the ink width affects just the measure.
    EXPECT_EQ(s->Texture->Width(), 26);
  }
  // The index is the distance from 0x20: 0x61 - 0x20 = 0x41.
  EXPECT_EQ(f.FindSymbol(u'a'), &f.Symbols[0x41]);
  EXPECT_EQ(f.FindSymbol(u'Ж'), nullptr);
  EXPECT_EQ(f.FindSymbol(u'n'), &f.Symbols[0x4E]) << "characters past the 112 cells are not used";
}

TEST_F(font_test, MeasuringAndDrawingAdvanceAlike) {
  InkColumns(2, 3, 20);  // '"' 18 wide
  font f;
  const std::u16string chars = Characters();
  ASSERT_EQ(f.CreateSymbols(Write().c_str(), nullptr, kCols, kRows, kCellW, kCellH, chars.c_str()), 0);
  recording_sprite rec;
  // The sprite is shared by the whole program while rec is a local, so it must be taken out again
  // before the test ends.
  Video().Sprite = &rec;
  const std::u16string text = u"\" Ж\" ";
  for (float scale : {1.0f, 0.5f, 0.75f}) {
    rec.Draws.clear();
    int32_t w = -1, h = -1;
    f.GetTextExtent(text.c_str(), scale, &w, &h);
    ASSERT_EQ(f.Draw(text.c_str(), 100, 50, scale, 0xC0FFFFFF), 0);
    ASSERT_EQ(rec.Draws.size(), 4u) << "the Cyrillic letter draws nothing";
    // A symbol advances by its width plus 2, so 18 gives 20 and 13 gives 15. Each advance is
    // scaled and cut to a whole number by itself: at 0.5 the text measures 10 + 7 + 10 + 7 = 34,
    // while scaling the sum of 70 would give 35. Measuring and drawing must round alike, or
    // centred text drifts.
    const int32_t quote = static_cast<int32_t>(20 * scale), blank = static_cast<int32_t>(15 * scale);
    const float expected[4] = {100.0f, 100.0f + quote, 100.0f + quote + blank, 100.0f + 2 * quote + blank};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(rec.Draws[i].Translation.X, expected[i]) << scale << " " << i;
      EXPECT_EQ(rec.Draws[i].Translation.Y, 50.0f);
      EXPECT_EQ(rec.Draws[i].Scaling.X, scale);
      EXPECT_EQ(rec.Draws[i].Colour, 0xC0FFFFFFu);
      EXPECT_FALSE(rec.Draws[i].HasSource);
      EXPECT_EQ(rec.Draws[i].Rotation, 0.0f);
    }
    EXPECT_EQ(w, 2 * quote + 2 * blank) << scale;
    EXPECT_EQ(h, static_cast<int32_t>(40 * scale));
  }
  // Each Draw opens and closes the sprite once, for the three scales; measuring does not touch it.
  EXPECT_EQ(rec.Begins, 3);
  EXPECT_EQ(rec.Ends, 3);
  // A blank advances 15 at full size and 7 at half.
  int32_t w = 0, h = 0;
  f.GetTextExtent(u" ", 0.5f, &w, &h);
  EXPECT_EQ(w, 7);
  // Characters without a symbol add neither width nor height, so a text made of nothing else
  // measures like an empty one.
  f.GetTextExtent(u"ЖЖ", 1.0f, &w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  f.GetTextExtent(u"", 1.0f, &w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  Video().Sprite = nullptr;
}

TEST_F(font_test, FailuresReturnTheirCodes) {
  font f;
  const std::u16string chars = Characters();
  // A picture that cannot be opened gives 5, while a cell that cannot be cut gives 255 further
  // down.
  EXPECT_EQ(f.CreateSymbols((Folder + "/none.tga").c_str(), nullptr, 16, 7, 26, 40, chars.c_str()), 5);
  EXPECT_TRUE(f.Symbols.Empty());
  // A picture of only one row: the first row is cut, the second fails.
  const std::string small = WriteTga("small.tga", 416, 40, std::vector<uint32_t>(416 * 40, 0xFF000000), 24);
  const int32_t before = Video().Device->TextureCount();
  // The picture is 416 x 40, which is 16 cells of 26 in a single row, so the seventeenth cell lies
  // outside it.
  EXPECT_EQ(f.CreateSymbols(small.c_str(), nullptr, 16, 7, 26, 40, chars.c_str()), 255);
  EXPECT_EQ(f.Symbols.Size(), 16u) << "cells cut before stay";
  EXPECT_EQ(Video().Device->TextureCount(), before + 16) << "the failing cell's texture is not kept";
  // A string shorter than the grid ends the cutting without reading past it.
  font g;
  EXPECT_EQ(g.CreateSymbols(small.c_str(), nullptr, 16, 1, 26, 40, u"abc"), 0);
  EXPECT_EQ(g.Symbols.Size(), 3u);
  // No rows: nothing is cut.
  font e;
  EXPECT_EQ(e.CreateSymbols(small.c_str(), nullptr, 16, 0, 26, 40, chars.c_str()), 0);
  EXPECT_TRUE(e.Symbols.Empty());
}

}  // namespace
