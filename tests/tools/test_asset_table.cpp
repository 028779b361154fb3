// The start-up asset table as data: every entry is loaded or an icon exactly
// once, icons sit below loaded pictures, the load order is complete, and the
// sound and font tables hold what the shell asks for.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/asset_table.h"

// Insertion into the set reports a repeated index at once, and the two sets are then compared over
// the whole index range.
TEST(AssetTable, EveryEntryIsLoadedOrAnIconExactlyOnce) {
  std::set<int> loaded;
  for (size_t i = 0; i < g_image_entry_count; ++i) {
    EXPECT_TRUE(loaded.insert(g_image_entries[i].Index).second) << "entry " << int(g_image_entries[i].Index);
    EXPECT_LT(g_image_entries[i].Index, IMAGE_COUNT);
  }
  std::set<int> icons(g_icon_entries, g_icon_entries + g_icon_entry_count);
  // Repeats collapse in a set, so these sizes count distinct indices: 63 icons and 172 loaded
  // pictures, 235 together.
  EXPECT_EQ(icons.size(), 63u);
  EXPECT_EQ(loaded.size(), 172u);
  for (int i = 0; i < IMAGE_COUNT; ++i) {
    // Comparing the two memberships for inequality is an exclusive or: an index in both sets
    // fails, and so does an index in neither. The next two checks hold the lookup functions to the
    // same sets.
    EXPECT_NE(loaded.count(i) != 0, icons.count(i) != 0) << "entry " << i;
    EXPECT_EQ(IsIconEntry(i), icons.count(i) != 0);
    EXPECT_EQ(FindImageEntry(i) != nullptr, loaded.count(i) != 0);
  }
  // An icon at index i relies on a loaded picture at i + 1, so moving or removing a loaded entry
  // can break the icon before it.
  for (int icon : icons) EXPECT_TRUE(loaded.count(icon + 1)) << "icon " << icon << " has no picture above it";
}

// Checks that hold for the whole table come first, then a sample of entries is compared field by
// field with literal values.
TEST(AssetTable, RectanglesAreNonEmptyAndKeyedAsTheShellLoadsThem) {
  for (size_t i = 0; i < g_image_entry_count; ++i) {
    const image_entry& e = g_image_entries[i];
    EXPECT_GT(e.Rect.Width(), 0) << int(e.Index);
    EXPECT_GT(e.Rect.Height(), 0) << int(e.Index);
    EXPECT_GE(e.Rect.Left, 0);
    EXPECT_GE(e.Rect.Top, 0);
    // The key flag in the table and IsUnkeyedEntry state the same fact twice, so a change to one
    // needs the same change to the other.
    EXPECT_EQ(e.ColourKey, !IsUnkeyedEntry(e.Index)) << int(e.Index);
  }
  // Spot checks against the shell's table.
  struct spot {
    int Index;
    const char* File;
    asset_rect Rect;
  };
  // Rectangles are left, top, right, bottom, with right and bottom exclusive: entry 1 is 369 - 335
  // = 34 wide and 280 - 266 = 14 high.
  const spot spots[] = {{1, "MetalBoxes2.tga", {335, 266, 369, 280}},
                        {18, "MetalBoxes05_000003.tga", {334, 320, 370, 334}},
                        {178, "MetalBoxes05_000000.tga", {447, 349, 459, 361}},
                        {87, "fragments.tga", {33, 0, 45, 12}},
                        {205, "fragments.tga", {136, 72, 160, 96}},
                        {148, "modifiers.tga", {35, 0, 71, 36}},
                        {156, "modifiers.tga", {0, 105, 36, 141}},
                        {146, "fog04.tga", {0, 0, 100, 100}},
                        {166, "bat0004.tga", {322, 313, 472, 335}},
                        {219, "bat0002.tga", {322, 348, 472, 370}},
                        {102, "flare7.tga", {0, 0, 50, 50}},
                        {233, "RovezaR.tga", {0, 0, 128, 192}}};
  for (const spot& s : spots) {
    const image_entry* e = FindImageEntry(s.Index);
    // This must stop the test, because the lines below dereference the entry.
    ASSERT_NE(e, nullptr) << s.Index;
    EXPECT_STREQ(e->File, s.File) << s.Index;
    EXPECT_EQ(e->Rect.Left, s.Rect.Left) << s.Index;
    EXPECT_EQ(e->Rect.Top, s.Rect.Top) << s.Index;
    EXPECT_EQ(e->Rect.Right, s.Rect.Right) << s.Index;
    EXPECT_EQ(e->Rect.Bottom, s.Rect.Bottom) << s.Index;
  }
}

// The order is a separate list of indices, so its length and its distinct values are checked
// before single positions.
TEST(AssetTable, LoadOrderCoversEveryLoadedEntryOnceWithItsExceptions) {
  ASSERT_EQ(g_image_load_order_count, g_image_entry_count);
  std::set<int> seen(g_image_load_order, g_image_load_order + g_image_load_order_count);
  EXPECT_EQ(seen.size(), g_image_entry_count);
  // Gives the place of an index in the load order, or -1 when it is absent. Two absent entries do
  // not pass as neighbours, since -1 is not equal to -1 + 1.
  auto position = [](int index) {
    for (size_t i = 0; i < g_image_load_order_count; ++i)
      if (g_image_load_order[i] == index) return int(i);
    return -1;
  };
  // These entries load directly after a partner that is not their predecessor by number; 207, for
  // example, follows 72 and not 206. A list sorted by index would fail here.
  EXPECT_EQ(position(207), position(72) + 1);
  EXPECT_EQ(position(209), position(78) + 1);
  EXPECT_EQ(position(211), position(209) + 1);
  // This pair is reversed: 149 loads immediately before 148.
  EXPECT_EQ(position(149) + 1, position(148));
  EXPECT_EQ(position(156), position(160) + 1);
  EXPECT_EQ(position(215), position(170) + 1);
  EXPECT_EQ(position(222), position(174) + 1);
  EXPECT_EQ(position(231), position(185) + 1);
  // The eight entries must form one unbroken run in this order. Each is compared with the one
  // before it, so if 186 sits at position n, 190 must sit at n + 7.
  const int frame[] = {186, 188, 191, 193, 187, 192, 189, 190};
  for (int k = 1; k < 8; ++k) EXPECT_EQ(position(frame[k]), position(frame[k - 1]) + 1);
  EXPECT_EQ(g_image_load_order[0], 1);
  EXPECT_EQ(g_image_load_order[g_image_load_order_count - 1], 230);
}

// Fixed slots are checked by file name, then the load order is checked for repeats and for its one
// tested exception.
TEST(AssetTable, SoundTableAndItsLoadOrder) {
  EXPECT_STREQ(g_sound_files[0], "hit1.wav");
  EXPECT_STREQ(g_sound_files[19], "effect11.wav");
  EXPECT_STREQ(g_sound_files[31], "Music\\back1.ogg");
  EXPECT_STREQ(g_sound_files[36], "click.wav");
  EXPECT_STREQ(g_sound_files[37], "flamethrow1.wav");
  // SOUND_COUNT items that give SOUND_COUNT distinct values leave no room for a sound loaded
  // twice.
  std::set<int> order(g_sound_load_order, g_sound_load_order + SOUND_COUNT);
  EXPECT_EQ(order.size(), size_t(SOUND_COUNT));
  // Slot 37 is pulled forward to position 9, which leaves slot 9 to load one place later, at
  // position 10.
  EXPECT_EQ(g_sound_load_order[9], 37);
  EXPECT_EQ(g_sound_load_order[10], 9);
}

// Ties the slot constants to the file table, so that reordering the files without renumbering the
// constants fails.
TEST(AssetTable, EachNamedSoundSlotHoldsTheFileItsNameSays) {
  struct named_slot {
    int32_t Slot;
    const char* File;
  };
  const named_slot slots[] = {
      {SOUND_HIT1, "hit1.wav"},
      {SOUND_HIT2, "hit2.wav"},
      {SOUND_METAL_HIT1, "mhit1.wav"},
      {SOUND_METAL_HIT2, "mhit2.wav"},
      {SOUND_METAL_HIT3, "mhit3.wav"},
      {SOUND_EXPLOSION1, "explosion1.wav"},
      {SOUND_EXPLOSION2, "explosion2.wav"},
      {SOUND_SHOT, "shot1.wav"},
      {SOUND_LAUNCH, "launch1.wav"},
      {SOUND_EFFECT1, "effect1.wav"},
      {SOUND_EFFECT2, "effect2.wav"},
      {SOUND_EFFECT3, "effect3.wav"},
      {SOUND_EFFECT4, "effect4.wav"},
      {SOUND_EFFECT5, "effect5.wav"},
      {SOUND_EFFECT6, "effect6.wav"},
      {SOUND_EFFECT7, "effect7.wav"},
      {SOUND_EFFECT8, "effect8.wav"},
      {SOUND_EFFECT9, "effect9.wav"},
      {SOUND_EFFECT10, "effect10.wav"},
      {SOUND_EFFECT11, "effect11.wav"},
      {SOUND_EFFECT12, "effect12.wav"},
      {SOUND_EFFECT13, "effect13.wav"},
      {SOUND_EFFECT14, "effect14.wav"},
      {SOUND_EFFECT15, "effect15.wav"},
      {SOUND_EFFECT16, "effect16.wav"},
      {SOUND_EFFECT17, "effect17.wav"},
      {SOUND_DISTORT1, "distort1.wav"},
      {SOUND_DISTORT2, "distort2.wav"},
      {SOUND_DISTORT3, "distort3.wav"},
      {SOUND_DISTORT4, "distort4.wav"},
      {SOUND_DISTORT5, "distort5.wav"},
      {SOUND_MUSIC1, "Music\\back1.ogg"},
      {SOUND_MUSIC2, "Music\\back2.ogg"},
      {SOUND_MUSIC3, "Music\\back3.ogg"},
      {SOUND_MUSIC4, "Music\\back4.ogg"},
      {SOUND_MUSIC5, "Music\\back5.ogg"},
      {SOUND_CLICK, "click.wav"},
      {SOUND_FLAMETHROWER, "flamethrow1.wav"},
      // By their use.
      {SOUND_SERVE, "effect11.wav"},
      {SOUND_RELEASE, "effect12.wav"},
      {SOUND_MENU_MUSIC, "Music\\back1.ogg"},
      {SOUND_GET_READY_MUSIC, "Music\\back2.ogg"},
      {SOUND_GAME_OVER_MUSIC, "Music\\back4.ogg"},
      {SOUND_LEVEL_COMPLETED_MUSIC, "Music\\back5.ogg"},
  };
  // A set is used because names given by use may share a slot with a name given by file; a shared
  // slot counts once.
  std::set<int32_t> named;
  for (const named_slot& s : slots) {
    // The range is asserted before the slot is used as an array index below.
    ASSERT_GE(s.Slot, 0);
    ASSERT_LT(s.Slot, SOUND_COUNT);
    EXPECT_STREQ(g_sound_files[s.Slot], s.File) << "slot " << s.Slot;
    named.insert(s.Slot);
  }
  EXPECT_EQ(named.size(), size_t(SOUND_COUNT));  // every slot has a name
}

// A character's place in this list is also its cell number in the font picture, so the order
// matters as much as the content.
TEST(AssetTable, FontCharacterSet) {
  ASSERT_EQ(g_font_character_count, 288u);
  // The list is closed by a zero just past its 288 characters.
  EXPECT_EQ(g_font_characters[288], 0);
  EXPECT_EQ(g_font_characters[0], u' ');
  // The first 96 places run from the space to 0x7f: 0x20 + 95 = 0x7f.
  EXPECT_EQ(g_font_characters[95], 0x7f);
  const char16_t german[] = {0xc4, 0xe4, 0xdc, 0xfc, 0xd6, 0xf6, 0xdf};
  // Seven German letters take places 96 to 102, ahead of the range that starts at place 103.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(g_font_characters[96 + i], german[i]);
  EXPECT_EQ(g_font_characters[103], 0x87);
  // The places keep step with the codes: 111 - 103 = 8 and 0x8f - 0x87 = 8, and likewise 0xff
  // falls at place 223.
  EXPECT_EQ(g_font_characters[111], 0x8f);
  EXPECT_EQ(g_font_characters[223], 0xff);
  // The last 64 places hold the Cyrillic letters from 0x410 to 0x44f.
  EXPECT_EQ(g_font_characters[224], 0x410);
  EXPECT_EQ(g_font_characters[287], 0x44f);
}
