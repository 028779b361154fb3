// The generated pictures loaded the way the shell loads them: every entry of
// the image table cut from "game.dat" by the video system (colour key where
// the table has one), the font cut into its 112 glyphs, each measured.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/font.h"
#include "engine/game_system.h"
#include "engine/video_system.h"
#include "game_data_reader.h"
#include "platform/render_device.h"
#include "platform/window.h"
#include "shell/asset_table.h"

namespace {

// Gives each test its own game system and window. A failed assertion in SetUp skips the test body,
// but TearDown still runs.
class game_data_video : public ::testing::Test {
 protected:
  void SetUp() override {
    System = std::make_unique<game_system>();
    g_game_system = System.get();
    ASSERT_EQ(Window.Open("Zarvo", 800, 600, true), 0);
    ASSERT_EQ(System->Video.Init(&Window, 800, 600, 1), 0);
  }
  void TearDown() override {
    // The system goes before the window closes, because its video part was given the window's
    // address; the global pointer is then cleared so that it does not dangle.
    System.reset();
    g_game_system = nullptr;
    Window.Close();
  }
  std::unique_ptr<game_system> System;
  window Window;
  const std::string Package = game_data::GamePackagePath();
};

TEST_F(game_data_video, EveryEntryLoadsAtItsRectangleWithItsKey) {
  const game_data::archive archive(Package);
  ASSERT_TRUE(archive.Valid);
  for (size_t i = 0; i < g_image_entry_count; ++i) {
    const image_entry& e = g_image_entries[i];
    const sprite_rect rect{e.Rect.Left, e.Rect.Top, e.Rect.Right, e.Rect.Bottom};
    texture* t = nullptr;
    ASSERT_EQ(System->Video.LoadTexture(e.File, Package.c_str(), rect, TEXTURE_FORMAT_A8R8G8B8,
                                        e.ColourKey ? 0xFF000000u : 0u, &t),
              0)
        << "entry " << int(e.Index);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Width(), e.Rect.Width());
    EXPECT_EQ(t->Height(), e.Rect.Height());
    // The texture holds the file's pixels, keyed ones cleared.
    const game_data::picture file = game_data::DecodeTga(archive.Read(e.File));
    const uint32_t* px = t->Pixels();
    // Every third pixel in both directions is sampled, which keeps the work small over the whole
    // table.
    for (int y = 0; y < e.Rect.Height(); y += 3)
      for (int x = 0; x < e.Rect.Width(); x += 3) {
        // The file is addressed from the rectangle's corner, the texture from its own origin. For
        // entry 1 at x = 3, y = 3 the file pixel is (338, 269) and the texture index is 3 * 34 + 3
        // = 105.
        const uint32_t want = file.At(e.Rect.Left + x, e.Rect.Top + y);
        const uint32_t got = px[y * e.Rect.Width() + x];
        // For a keyed pixel only the alpha has to be zero; its colour is left open. Pixels that
        // are partly transparent in the file are not compared.
        if (e.ColourKey && want == 0xFF000000u) {
          EXPECT_EQ(got >> 24, 0u) << "entry " << int(e.Index);
        } else if ((want >> 24) == 0xFF) {
          EXPECT_EQ(got, want) << "entry " << int(e.Index) << " at " << x << "," << y;
        }
      }
    video_system::ReleaseTexture(t);
  }
}

TEST_F(game_data_video, FontCutsItsGlyphsAndMeasuresThem) {
  font f;
  ASSERT_EQ(f.CreateSymbols(FONT_FILE, Package.c_str(), FONT_COLUMNS, FONT_ROWS, FONT_CELL_WIDTH, FONT_CELL_HEIGHT,
                            g_font_characters),
            0);
  int32_t w = 0, h = 0;
  f.GetTextExtent(u" ", 1.0f, &w, &h);
  // Half a cell is 13, and two more make 15.
  EXPECT_EQ(w, 15) << "a blank advances by half a cell plus two";
  EXPECT_EQ(h, FONT_CELL_HEIGHT);
  f.GetTextExtent(u"Zarvo", 1.0f, &w, &h);
  EXPECT_GT(w, 60);
  EXPECT_LT(w, 120);
  for (char16_t ch : {u'A', u'W', u'g', char16_t(0xdc), char16_t(0xdf)}) {
    const font_symbol* s = f.FindSymbol(ch);
    ASSERT_NE(s, nullptr);
    EXPECT_GT(s->Width, 4);
    EXPECT_LT(s->Width, FONT_CELL_WIDTH);
  }
  // This character is at place 224 of the list, well past the cells that were cut.
  EXPECT_EQ(f.FindSymbol(0x410), nullptr) << "only the first 112 characters are cut";
}

// Drawn with the generated font, each glyph's ink ends before the next
// glyph's pen, a blank column between them: "!" in "!test!.lev" once
// overlapped the "t" after it.
TEST_F(game_data_video, DrawnLettersKeepAGapBetweenThem) {
  font f;
  ASSERT_EQ(f.CreateSymbols(FONT_FILE, Package.c_str(), FONT_COLUMNS, FONT_ROWS, FONT_CELL_WIDTH, FONT_CELL_HEIGHT,
                            g_font_characters),
            0);
  constexpr int32_t kX = 20, kY = 20, kW = 200, kH = FONT_CELL_HEIGHT;
  // The screen columns that hold ink of `text` drawn at (kX, kY).
  const auto inked_columns = [&](const char16_t* text) {
    std::vector<bool> inked(kW, false);
    EXPECT_EQ(System->Video.BeginFrame(), 0);
    f.Draw(text, kX, kY, 1.0f, 0xFFFFFFFF);
    std::vector<uint32_t> px(static_cast<size_t>(kW) * kH);
    EXPECT_EQ(System->Video.Device->ReadPixels(render_rect{kX, kY, kW, kH}, px.data()), 0);
    EXPECT_EQ(System->Video.EndFrame(), 0);
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x)
        if ((px[static_cast<size_t>(y) * kW + x] & 0xFFFFFF) != 0) inked[x] = true;
    return inked;
  };
  // Every glyph of the printable ASCII and the German letters against a 't':
  // the first glyph's ink, a blank column, then the 't' from its pen on.
  for (int32_t cell = 1; cell < 103; ++cell) {
    const char16_t pair[3] = {g_font_characters[cell], u't', 0};
    const char16_t one[2] = {g_font_characters[cell], 0};
    const std::vector<bool> alone = inked_columns(one);
    int32_t last = -1;
    for (int32_t x = 0; x < kW; ++x)
      if (alone[x]) last = x;
    if (last < 0) continue;  // a blank cell
    const std::vector<bool> both = inked_columns(pair);
    int32_t advance = 0, h = 0;
    f.GetTextExtent(one, 1.0f, &advance, &h);
    EXPECT_LT(last, advance - 1) << "glyph " << cell << " reaches the next glyph's pen";
    ASSERT_LT(advance, kW);
    EXPECT_FALSE(both[advance - 1]) << "no blank column between glyph " << cell << " and the 't' after it";
    EXPECT_TRUE(both[advance]) << "the 't' starts at its pen";
  }
}

}  // namespace
