#pragma once
// The start-up asset tables as plain data: which TGA file and source rectangle
// every entry of the shell's image table is cut from, which entries are icons
// rendered from the entry above them, the order the shell loads them in, the
// sound and music files, the font's grid and character set and the cursor.
// The shell loads from these tables and the data generator draws the files
// they name, so a rectangle can never lie outside the picture it is cut from.
// Invariant: every entry 0..IMAGE_COUNT-1 is either an icon entry or appears
// exactly once in g_image_entries.

#include <cstddef>
#include <cstdint>

#include "world/sound_slots.h"

// Size of the shell's image table: the 234 pictures objects may show, then
// the editor's button for giving a static object its body again.
constexpr int IMAGE_COUNT = 235;

// A source rectangle in pixels; right and bottom are exclusive.
struct asset_rect {
  int16_t Left, Top, Right, Bottom;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

// One loaded image entry: cut from File (a member of "game.dat").
struct image_entry {
  uint8_t Index;     // entry in the image table
  const char* File;  // member name, as the shell opens it
  asset_rect Rect;   // source rectangle inside the file
  bool ColourKey;    // opaque black becomes transparent when true
};

// Every loaded (non-icon) entry, in the order of the entry numbers.
extern const image_entry g_image_entries[];
extern const size_t g_image_entry_count;

// The entries that hold a 48-by-48 icon of the entry one above them.
extern const uint8_t g_icon_entries[];
extern const size_t g_icon_entry_count;

// The order in which the shell loads the loaded entries (each followed by its
// icon where the entry one below is an icon entry).
extern const uint8_t g_image_load_order[];
extern const size_t g_image_load_order_count;

// The entries whose black pixels stay opaque.
bool IsUnkeyedEntry(int index);
// True when the entry is rendered as an icon of the entry above it.
bool IsIconEntry(int index);
// The loaded entry of that index, or null for icon entries and out-of-range.
const image_entry* FindImageEntry(int index);

// Sound table entry i's file name (slot i of sound_slots.h), as the shell
// passes it to the loader (music names carry the "Music\" folder with a
// backslash).
extern const char* const g_sound_files[SOUND_COUNT];
// The order in which the shell loads the sound entries.
extern const uint8_t g_sound_load_order[SOUND_COUNT];

// The font: a grid of FONT_COLUMNS x FONT_ROWS cells of FONT_CELL_WIDTH x
// FONT_CELL_HEIGHT pixels in "font.tga"; cell i shows g_font_characters[i].
constexpr const char* FONT_FILE = "font.tga";
constexpr int FONT_COLUMNS = 16;
constexpr int FONT_ROWS = 7;
constexpr int FONT_CELL_WIDTH = 26;
constexpr int FONT_CELL_HEIGHT = 40;
// The character string handed to the font; only its first 112 are cut.
extern const char16_t* const g_font_characters;  // zero-terminated
extern const size_t g_font_character_count;      // 288

// The cursor picture: 32 x 32, opaque black transparent, hot spot (0, 0).
constexpr const char* CURSOR_FILE = "NormalCursor.tga";
constexpr int CURSOR_SIZE = 32;

// The package that holds the pictures, font and cursor.
constexpr const char* GAME_PACKAGE = "game.dat";
