// The pictures in the generated "game.dat": every file of the image table is
// a member holding all its rectangles; opaque black (the colour key) marks
// exactly the transparent parts; the font and the cursor follow the shell's
// layout.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game_data_reader.h"
#include "shell/asset_table.h"

namespace {

constexpr uint32_t KEY = 0xff000000;

const game_data::archive& Package() {
  static const game_data::archive a(game_data::GamePackagePath());
  return a;
}

const game_data::picture& Picture(const std::string& name) {
  static std::map<std::string, game_data::picture> cache;
  auto it = cache.find(name);
  if (it == cache.end()) it = cache.emplace(name, game_data::DecodeTga(Package().Read(name))).first;
  return it->second;
}

bool Transparent(uint32_t argb, bool keyed) { return (keyed && argb == KEY) || (argb >> 24) == 0; }

}  // namespace

TEST(GamePictures, PackageIsAPlainZipOfStoredAndDeflatedMembers) {
  const game_data::archive& a = Package();
  ASSERT_TRUE(a.Valid) << game_data::GamePackagePath();
  for (const std::string& name : a.Order) {
    const game_data::member& m = a.Members.at(name);
    EXPECT_TRUE(m.Method == 0 || m.Method == 8) << name;
    EXPECT_EQ(m.Flags & 8, 0u) << name << " uses a data descriptor";
    EXPECT_EQ(m.LocalFlags & 8, 0u) << name;
    EXPECT_EQ(m.LocalCrc, m.Crc) << name;
    EXPECT_EQ(m.LocalSize, m.Size) << name;
    EXPECT_EQ(m.LocalCompressedSize, m.CompressedSize) << name;
    EXPECT_EQ(name.find('\\'), std::string::npos) << name;
    bool ok = false;
    a.Read(name, &ok);
    EXPECT_TRUE(ok) << name << " does not read back with its CRC";
  }
}

TEST(GamePictures, EveryRectangleLiesInsideItsFile) {
  for (size_t i = 0; i < g_image_entry_count; ++i) {
    const image_entry& e = g_image_entries[i];
    const game_data::picture& p = Picture(e.File);
    ASSERT_TRUE(p.Valid) << e.File << " is missing or not a 32-bit TGA";
    EXPECT_LE(e.Rect.Right, p.Width) << "entry " << int(e.Index) << " in " << e.File;
    EXPECT_LE(e.Rect.Bottom, p.Height) << "entry " << int(e.Index) << " in " << e.File;
  }
  for (const char* name : {FONT_FILE, CURSOR_FILE}) EXPECT_TRUE(Picture(name).Valid) << name;
  EXPECT_GE(Picture(FONT_FILE).Width, FONT_COLUMNS * FONT_CELL_WIDTH);
  EXPECT_GE(Picture(FONT_FILE).Height, FONT_ROWS * FONT_CELL_HEIGHT);
  EXPECT_EQ(Picture(CURSOR_FILE).Width, CURSOR_SIZE);
  EXPECT_EQ(Picture(CURSOR_FILE).Height, CURSOR_SIZE);
}

TEST(GamePictures, KeyedFilesMarkTransparencyOnlyWithTheKey) {
  // Fully transparent pixels are written as the key; nothing else is fully
  // transparent, so the key alone tells where the pictures are clear.
  std::map<std::string, bool> keyed;
  for (size_t i = 0; i < g_image_entry_count; ++i) keyed[g_image_entries[i].File] = g_image_entries[i].ColourKey;
  keyed[FONT_FILE] = true;
  keyed[CURSOR_FILE] = true;
  for (const auto& f : keyed) {
    const game_data::picture& p = Picture(f.first);
    ASSERT_TRUE(p.Valid) << f.first;
    size_t clear = 0, key = 0;
    for (uint32_t px : p.Pixels) {
      clear += (px >> 24) == 0;
      key += px == KEY;
    }
    if (f.second) {
      EXPECT_EQ(clear, 0u) << f.first;
      EXPECT_GT(key, 0u) << f.first;
    } else {
      EXPECT_EQ(key + clear, 0u) << f.first << ": pictures without a key are opaque and avoid pure black";
    }
  }
}

TEST(GamePictures, UnkeyedEntriesAreOpaqueEverywhere) {
  for (size_t i = 0; i < g_image_entry_count; ++i) {
    const image_entry& e = g_image_entries[i];
    if (e.ColourKey) continue;
    const game_data::picture& p = Picture(e.File);
    ASSERT_TRUE(p.Valid);
    for (int y = e.Rect.Top; y < e.Rect.Bottom; ++y)
      for (int x = e.Rect.Left; x < e.Rect.Right; ++x)
        ASSERT_EQ(p.At(x, y) >> 24, 0xffu) << "entry " << int(e.Index) << " at " << x << "," << y;
  }
}

TEST(GamePictures, SpritesAreClearAtTheirCornersAndSolidInside) {
  // Every keyed entry but the menu frame's edge tiles (which run on to the
  // next tile) is clear at its four corners.
  for (size_t i = 0; i < g_image_entry_count; ++i) {
    const image_entry& e = g_image_entries[i];
    if (!e.ColourKey || e.Index == 187 || e.Index == 189 || e.Index == 190 || e.Index == 192) continue;
    const game_data::picture& p = Picture(e.File);
    const int xs[] = {e.Rect.Left, e.Rect.Right - 1}, ys[] = {e.Rect.Top, e.Rect.Bottom - 1};
    for (int x : xs)
      for (int y : ys)
        EXPECT_TRUE(Transparent(p.At(x, y), true)) << "entry " << int(e.Index) << " corner " << x << "," << y;
  }
  // Solid pictures hold no key pixel inside: an inset box of each must be
  // entirely visible (a stray opaque black would punch a hole there).
  struct solid {
    int First, Last, InsetX, InsetY;
  };
  const solid solids[] = {
      {1, 1, 3, 3},     {3, 3, 3, 3},      {5, 5, 3, 3},      {7, 7, 3, 3},       {9, 9, 3, 3},     {11, 11, 3, 3},
      {13, 13, 3, 3},   {15, 17, 3, 3},    {20, 21, 3, 3},    {23, 23, 3, 3},     {25, 25, 3, 3},   {27, 27, 3, 3},
      {29, 29, 3, 3},   {31, 31, 3, 6},    {33, 33, 8, 3},    {35, 37, 3, 6},     {39, 40, 8, 3},   {42, 44, 4, 4},
      {46, 48, 4, 4},   {50, 50, 3, 3},    {52, 54, 3, 3},    {56, 56, 3, 3},     {58, 58, 3, 3},   {60, 60, 4, 4},
      {62, 62, 3, 3},   {64, 64, 3, 6},    {66, 66, 9, 3},    {68, 68, 10, 10},   {70, 70, 10, 10}, {72, 72, 3, 3},
      {74, 74, 12, 12}, {148, 160, 6, 11}, {212, 214, 6, 11}, {161, 161, 10, 10}, {163, 163, 6, 6}, {164, 164, 10, 10},
      {168, 168, 42, 5}};
  for (const solid& s : solids)
    for (int index = s.First; index <= s.Last; ++index) {
      const image_entry* e = FindImageEntry(index);
      ASSERT_NE(e, nullptr) << index;
      const game_data::picture& p = Picture(e->File);
      for (int y = e->Rect.Top + s.InsetY; y < e->Rect.Bottom - s.InsetY; ++y)
        for (int x = e->Rect.Left + s.InsetX; x < e->Rect.Right - s.InsetX; ++x)
          ASSERT_NE(p.At(x, y), KEY) << "entry " << index << " has a hole at " << x << "," << y;
    }
}

namespace {
// The font's width scan: inked columns are those with a nonzero blue byte
// in rows 0 to h-2 of columns 0 to w-2 (key pixels load as clear black).
int InkWidth(const game_data::picture& font, int cell) {
  const int cx = (cell % FONT_COLUMNS) * FONT_CELL_WIDTH, cy = (cell / FONT_COLUMNS) * FONT_CELL_HEIGHT;
  int left = FONT_CELL_WIDTH - 1, right = 0;
  for (int x = 0; x < FONT_CELL_WIDTH - 1; ++x)
    for (int y = 0; y < FONT_CELL_HEIGHT - 1; ++y) {
      const uint32_t px = font.At(cx + x, cy + y);
      if (px != KEY && (px & 0xff) != 0) {
        if (x <= left) left = x;
        right = x;
        break;
      }
    }
  return right >= left ? right - left + 1 : FONT_CELL_WIDTH / 2;
}
}  // namespace

TEST(GamePictures, FontCellsHoldTheirGlyphsInsideTheScannedArea) {
  const game_data::picture& font = Picture(FONT_FILE);
  ASSERT_TRUE(font.Valid);
  auto cell_of = [](char16_t ch) {
    for (int i = 0; i < FONT_COLUMNS * FONT_ROWS; ++i)
      if (g_font_characters[i] == ch) return i;
    return -1;
  };
  EXPECT_EQ(InkWidth(font, cell_of(u' ')), 13);            // a blank cell gets half the cell
  EXPECT_EQ(InkWidth(font, cell_of(char16_t(0x87))), 13);  // a control code's cell is blank too
  for (char16_t ch : {u'A', u'g', u'0', u'?', char16_t(0xc4), char16_t(0xdf)}) {
    const int w = InkWidth(font, cell_of(ch));
    EXPECT_GE(w, 4) << char(ch);
    EXPECT_LE(w, FONT_CELL_WIDTH - 1) << char(ch);
  }
  EXPECT_GT(InkWidth(font, cell_of(u'W')), InkWidth(font, cell_of(u'i')) + 6);
  // Nothing in any cell's last column or last row: the scan never sees them.
  for (int cell = 0; cell < FONT_COLUMNS * FONT_ROWS; ++cell) {
    const int cx = (cell % FONT_COLUMNS) * FONT_CELL_WIDTH, cy = (cell / FONT_COLUMNS) * FONT_CELL_HEIGHT;
    for (int y = 0; y < FONT_CELL_HEIGHT; ++y) EXPECT_EQ(font.At(cx + FONT_CELL_WIDTH - 1, cy + y), KEY) << cell;
    for (int x = 0; x < FONT_CELL_WIDTH; ++x) EXPECT_EQ(font.At(cx + x, cy + FONT_CELL_HEIGHT - 1), KEY) << cell;
  }
}

TEST(GamePictures, CursorPointsFromItsTopLeftPixel) {
  const game_data::picture& cursor = Picture(CURSOR_FILE);
  ASSERT_TRUE(cursor.Valid);
  EXPECT_NE(cursor.At(1, 2), KEY);
  EXPECT_EQ(cursor.At(1, 2) >> 24, 0xffu);
  EXPECT_EQ(cursor.At(CURSOR_SIZE - 1, 0), KEY);
  EXPECT_EQ(cursor.At(CURSOR_SIZE - 1, CURSOR_SIZE - 1), KEY);
}
