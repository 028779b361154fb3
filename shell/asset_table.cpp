/*
 * Holds the fixed numbering of the game's pictures, sounds and font characters as constant tables,
 * with small searches over them. Picture numbers run from 0 to 234, and each is either a row of
 * the image table, giving a file and a rectangle in it, or a member of the icon list, never both.
 * Separate order lists hold these same numbers in the sequence for loading, so a change to a table
 * has to be carried into its order list as well. Sounds are numbered by their position in the file
 * list. The font text is built at compile time, and the position of a character in it matters.
 */
#include "shell/asset_table.h"

// The image table, entry by entry.
const image_entry g_image_entries[] = {
    {1, "MetalBoxes2.tga", {335, 266, 369, 280}, true},
    {3, "MetalBoxes2.tga", {383, 264, 417, 282}, true},
    {5, "MetalBoxes2.tga", {435, 264, 469, 282}, true},
    {7, "MetalBoxes2.tga", {383, 293, 417, 307}, true},
    {9, "MetalBoxes2.tga", {434, 293, 468, 307}, true},
    {11, "MetalBoxes2.tga", {383, 320, 417, 334}, true},
    {13, "MetalBoxes2.tga", {434, 320, 468, 334}, true},
    {15, "MetalBoxes05_000000.tga", {334, 320, 370, 334}, true},
    {16, "MetalBoxes05_000001.tga", {334, 320, 370, 334}, true},
    {17, "MetalBoxes05_000002.tga", {334, 320, 370, 334}, true},
    {18, "MetalBoxes05_000003.tga", {334, 320, 370, 334}, true},
    {20, "MetalBoxes05_000000.tga", {382, 319, 418, 335}, true},
    {21, "MetalBoxes05_000001.tga", {382, 319, 418, 335}, true},
    {23, "MetalBoxes2.tga", {334, 216, 370, 252}, true},
    {25, "MetalBoxes2.tga", {382, 216, 418, 252}, true},
    {27, "MetalBoxes2.tga", {434, 216, 470, 252}, true},
    {29, "MetalBoxes2.tga", {335, 291, 369, 309}, true},
    {31, "MetalBoxes4.tga", {334, 344, 370, 366}, true},
    {33, "MetalBoxes4.tga", {377, 348, 423, 362}, true},
    {35, "MetalBoxes05_000000.tga", {334, 344, 370, 366}, true},
    {36, "MetalBoxes05_000001.tga", {334, 344, 370, 366}, true},
    {37, "MetalBoxes05_000002.tga", {334, 344, 370, 366}, true},
    {39, "MetalBoxes05_000000.tga", {377, 348, 423, 362}, true},
    {40, "MetalBoxes05_000001.tga", {377, 348, 423, 362}, true},
    {42, "MetalBoxes05_000000.tga", {378, 262, 422, 282}, true},
    {43, "MetalBoxes05_000001.tga", {378, 262, 422, 282}, true},
    {44, "MetalBoxes05_000002.tga", {378, 262, 422, 282}, true},
    {46, "MetalBoxes05_000000.tga", {433, 317, 475, 337}, true},
    {47, "MetalBoxes05_000001.tga", {433, 317, 475, 337}, true},
    {48, "MetalBoxes05_000002.tga", {433, 317, 475, 337}, true},
    {50, "MetalBoxes05_000000.tga", {380, 292, 420, 308}, true},
    {52, "MetalBoxes05_000000.tga", {432, 292, 472, 308}, true},
    {53, "MetalBoxes05_000001.tga", {432, 292, 472, 308}, true},
    {54, "MetalBoxes05_000002.tga", {432, 292, 472, 308}, true},
    {56, "MetalBoxes3.tga", {335, 321, 369, 335}, true},
    {58, "MetalBoxes3.tga", {383, 321, 417, 335}, true},
    {60, "MetalBoxes3.tga", {435, 321, 469, 335}, true},
    {62, "MetalBoxes3.tga", {434, 347, 470, 383}, true},
    {64, "MetalBoxes3.tga", {334, 344, 370, 366}, true},
    {66, "MetalBoxes3.tga", {376, 394, 424, 408}, true},
    {68, "MetalBoxes3.tga", {381, 346, 419, 384}, true},
    {70, "Storages.tga", {428, 211, 468, 251}, true},
    {72, "Storages.tga", {385, 251, 423, 281}, true},
    {74, "bomb.tga", {381, 281, 419, 319}, true},
    {76, "scouts.tga", {407, 293, 427, 307}, true},
    {78, "scouts.tga", {376, 293, 396, 307}, true},
    {80, "scouts.tga", {434, 274, 492, 326}, true},
    {82, "scouts.tga", {434, 329, 492, 381}, true},
    {83, "fragments.tga", {0, 16, 4, 20}, true},
    {84, "fragments.tga", {0, 0, 12, 12}, true},
    {85, "fragments.tga", {11, 0, 23, 12}, true},
    {86, "fragments.tga", {22, 0, 34, 12}, true},
    {87, "fragments.tga", {33, 0, 45, 12}, true},
    {88, "fragments.tga", {1, 21, 55, 75}, true},
    {89, "explosion1.tga", {0, 0, 50, 50}, true},
    {90, "explosion2.tga", {0, 0, 50, 50}, true},
    {92, "flare1.tga", {0, 0, 50, 50}, true},
    {94, "flare2.tga", {0, 0, 50, 50}, true},
    {96, "flare3.tga", {0, 0, 50, 50}, true},
    {98, "flare4.tga", {0, 0, 50, 50}, true},
    {99, "flare5.tga", {0, 0, 50, 50}, true},
    {100, "flare6.tga", {0, 0, 50, 50}, true},
    {102, "flare7.tga", {0, 0, 50, 50}, true},
    {103, "fragments.tga", {0, 80, 24, 104}, true},
    {104, "fragments.tga", {24, 80, 48, 104}, true},
    {105, "fragments.tga", {48, 80, 72, 104}, true},
    {106, "fragments.tga", {48, 0, 64, 16}, true},
    {108, "smoke1.tga", {0, 0, 50, 50}, true},
    {110, "smoke2.tga", {0, 0, 50, 50}, true},
    {112, "planet01.tga", {0, 0, 100, 100}, true},
    {114, "planet02.tga", {0, 0, 100, 100}, true},
    {116, "planet03.tga", {0, 0, 100, 100}, true},
    {118, "planet04.tga", {0, 0, 100, 100}, true},
    {120, "planet05.tga", {0, 0, 100, 100}, true},
    {122, "planet06.tga", {0, 0, 100, 100}, true},
    {124, "asteroid01.tga", {0, 0, 100, 100}, true},
    {126, "asteroid02.tga", {0, 0, 100, 100}, true},
    {128, "bigstar01.tga", {0, 0, 100, 100}, true},
    {130, "bigstar02.tga", {0, 0, 100, 100}, true},
    {132, "bigstar03.tga", {0, 0, 100, 100}, true},
    {134, "bigstar04.tga", {0, 0, 100, 100}, true},
    {136, "bigstar05.tga", {0, 0, 100, 100}, true},
    {138, "bigstar06.tga", {0, 0, 100, 100}, true},
    {140, "fog01.tga", {0, 0, 100, 100}, true},
    {142, "fog02.tga", {0, 0, 100, 100}, true},
    {144, "fog03.tga", {0, 0, 100, 100}, true},
    {146, "fog04.tga", {0, 0, 100, 100}, true},
    {147, "fragments.tga", {64, 0, 88, 24}, true},
    {148, "modifiers.tga", {35, 0, 71, 36}, true},
    {149, "modifiers.tga", {0, 0, 36, 36}, true},
    {150, "modifiers.tga", {70, 0, 106, 36}, true},
    {151, "modifiers.tga", {105, 0, 141, 36}, true},
    {152, "modifiers.tga", {0, 35, 36, 71}, true},
    {153, "modifiers.tga", {35, 35, 71, 71}, true},
    {154, "modifiers.tga", {70, 35, 106, 71}, true},
    {155, "modifiers.tga", {105, 35, 141, 71}, true},
    {156, "modifiers.tga", {0, 105, 36, 141}, true},
    {157, "modifiers.tga", {0, 70, 36, 106}, true},
    {158, "modifiers.tga", {35, 70, 71, 106}, true},
    {159, "modifiers.tga", {70, 70, 106, 106}, true},
    {160, "modifiers.tga", {105, 70, 141, 106}, true},
    {161, "ball.tga", {385, 285, 415, 315}, true},
    {162, "ball.tga", {412, 285, 442, 315}, true},
    {163, "ball.tga", {347, 285, 377, 315}, true},
    {164, "ball.tga", {385, 312, 415, 342}, true},
    {165, "ball.tga", {385, 251, 415, 281}, true},
    {166, "bat0004.tga", {322, 313, 472, 335}, true},
    {167, "bat0003.tga", {322, 313, 472, 335}, true},
    {168, "bat0000.tga", {322, 313, 472, 335}, true},
    {169, "bat0001.tga", {322, 313, 472, 335}, true},
    {170, "bat0002.tga", {322, 313, 472, 335}, true},
    {171, "bat0000.tga", {374, 281, 392, 309}, true},
    {172, "bat0000.tga", {380, 273, 386, 279}, true},
    {173, "bat0000.tga", {341, 282, 359, 308}, true},
    {174, "bat0000.tga", {413, 281, 425, 307}, true},
    {175, "star1.tga", {25, 25, 75, 75}, true},
    {176, "star2.tga", {25, 25, 75, 75}, true},
    {177, "star3.tga", {25, 25, 75, 75}, true},
    {178, "MetalBoxes05_000000.tga", {447, 349, 459, 361}, true},
    {179, "icons.tga", {0, 0, 16, 48}, true},
    {180, "icons.tga", {16, 0, 32, 48}, true},
    {181, "icons.tga", {32, 0, 48, 16}, true},
    {182, "icons.tga", {48, 0, 64, 16}, true},
    {183, "icons.tga", {48, 16, 64, 32}, true},
    {184, "icons.tga", {64, 0, 80, 16}, true},
    {185, "logo.tga", {0, 0, 100, 100}, true},
    {186, "menu.tga", {0, 0, 40, 40}, true},
    {187, "menu.tga", {40, 4, 82, 22}, true},
    {188, "menu.tga", {82, 0, 122, 40}, true},
    {189, "menu.tga", {4, 40, 22, 82}, true},
    {190, "menu.tga", {100, 40, 118, 82}, true},
    {191, "menu.tga", {0, 82, 40, 122}, true},
    {192, "menu.tga", {40, 100, 82, 118}, true},
    {193, "menu.tga", {82, 82, 122, 122}, true},
    {194, "fragments.tga", {88, 0, 112, 24}, true},
    {195, "fragments.tga", {112, 0, 136, 24}, true},
    {196, "fragments.tga", {136, 0, 160, 24}, true},
    {197, "fragments.tga", {88, 24, 112, 48}, true},
    {198, "fragments.tga", {112, 24, 136, 48}, true},
    {199, "fragments.tga", {136, 24, 160, 48}, true},
    {200, "fragments.tga", {88, 48, 112, 72}, true},
    {201, "fragments.tga", {112, 48, 136, 72}, true},
    {202, "fragments.tga", {136, 48, 160, 72}, true},
    {203, "fragments.tga", {88, 72, 112, 96}, true},
    {204, "fragments.tga", {112, 72, 136, 96}, true},
    {205, "fragments.tga", {136, 72, 160, 96}, true},
    {207, "Storages.tga", {438, 262, 472, 296}, true},
    {209, "scouts.tga", {391, 313, 427, 341}, true},
    {211, "scouts.tga", {351, 313, 387, 341}, true},
    {212, "modifiers.tga", {35, 105, 71, 141}, true},
    {213, "modifiers.tga", {70, 105, 106, 141}, true},
    {214, "modifiers.tga", {105, 105, 141, 141}, true},
    {215, "bat0004.tga", {322, 348, 472, 370}, true},
    {216, "bat0003.tga", {322, 348, 472, 370}, true},
    {217, "bat0000.tga", {322, 348, 472, 370}, true},
    {218, "bat0001.tga", {322, 348, 472, 370}, true},
    {219, "bat0002.tga", {322, 348, 472, 370}, true},
    {220, "baticon01.tga", {0, 0, 160, 120}, false},
    {221, "baticon02.tga", {0, 0, 160, 120}, false},
    {222, "bat0000.tga", {316, 281, 334, 309}, true},
    {223, "shot01.tga", {0, 0, 256, 192}, false},
    {224, "shot02.tga", {0, 0, 256, 192}, false},
    {225, "shot03.tga", {0, 0, 256, 192}, false},
    {226, "shot04.tga", {0, 0, 256, 192}, false},
    {227, "shot05.tga", {0, 0, 256, 192}, false},
    {228, "shot06.tga", {0, 0, 256, 192}, false},
    {229, "shot07.tga", {0, 0, 256, 192}, false},
    {230, "shot08.tga", {0, 0, 256, 192}, false},
    {231, "dunmoe.tga", {0, 0, 100, 100}, true},
    {232, "tarquel.tga", {0, 0, 100, 100}, true},
    {233, "RovezaR.tga", {0, 0, 128, 192}, true},
    {234, "icons.tga", {64, 16, 80, 32}, true},
};
// Taken from the array itself, so a new row is counted without further change. It is the number of
// rows, 172, and not the highest index, which is 234: the indices have gaps where the icon list
// takes over.
const size_t g_image_entry_count = sizeof(g_image_entries) / sizeof(g_image_entries[0]);

// Fills exactly the gaps in the image table: 0 and 2 are here, 1 and 3 are there. An index added
// here must not also get a row in the image table, and every value has to fit in a byte.
const uint8_t g_icon_entries[] = {
    0,   2,   4,   6,   8,   10,  12,  14,  19,  22,  24,  26,  28,  30,  32,  34,  38,  41,  45,  49,  51,
    55,  57,  59,  61,  63,  65,  67,  69,  71,  73,  75,  77,  79,  81,  91,  93,  95,  97,  101, 107, 109,
    111, 113, 115, 117, 119, 121, 123, 125, 127, 129, 131, 133, 135, 137, 139, 141, 143, 145, 206, 208, 210,
};
// The elements are single bytes, so the size in bytes is also the count. Widening the element type
// would break this and need a division, as in the image table's count.
const size_t g_icon_entry_count = sizeof(g_icon_entries);

// Names every row of the image table once, by its Index and not by its position. The order is
// mostly ascending, with some later numbers pulled forward: 207 follows 70 and 72, which are cut
// from the same Storages.tga, and 209 and 211 follow 76 and 78 from scouts.tga. A new image row
// needs a place here too.
const uint8_t g_image_load_order[] = {
    1,   3,   5,   7,   9,   11,  13,  15,  16,  17,  18,  20,  21,  23,  25,  27,  29,  31,  33,  35,  36,  37,
    39,  40,  42,  43,  44,  46,  47,  48,  50,  52,  53,  54,  56,  58,  60,  62,  64,  66,  68,  70,  72,  207,
    74,  76,  78,  209, 211, 80,  82,  83,  84,  85,  86,  87,  88,  89,  90,  92,  94,  96,  98,  99,  100, 102,
    103, 104, 105, 106, 108, 110, 112, 114, 116, 118, 120, 122, 124, 126, 128, 130, 132, 134, 136, 138, 140, 142,
    144, 146, 147, 149, 148, 150, 151, 152, 153, 154, 155, 157, 158, 159, 160, 156, 212, 213, 214, 161, 162, 163,
    164, 165, 166, 167, 168, 169, 170, 215, 216, 217, 218, 219, 171, 172, 173, 174, 222, 175, 176, 177, 178, 179,
    180, 181, 182, 183, 184, 234, 185, 231, 232, 233, 186, 188, 191, 193, 187, 192, 189, 190, 194, 195, 196, 197,
    198, 199, 200, 201, 202, 203, 204, 205, 220, 221, 223, 224, 225, 226, 227, 228, 229, 230,
};
// Again one byte for each element, so the size is the count. It equals the image table's count of
// 172, as each row is listed once.
const size_t g_image_load_order_count = sizeof(g_image_load_order);

// Repeats in code what the last field of the image table says: these ten indices are the rows
// marked false. 222 lies between the two groups but is marked true, which is why the test is not
// one range from 220 to 230. Keep both places in step.
bool IsUnkeyedEntry(int index) { return index == 220 || index == 221 || (index >= 223 && index <= 230); }

// Searches the whole list, as membership follows no simple rule: 14 and 19 are in it while 15 to
// 18 are not. The bytes are widened to int for the comparison, so a negative index or one above
// 255 matches nothing instead of wrapping round to a listed value.
bool IsIconEntry(int index) {
  for (size_t i = 0; i < g_icon_entry_count; ++i)
    if (g_icon_entries[i] == index) return true;
  return false;
}

// Searches by the Index field because the row's position differs from it: index 15 sits at
// position 7. The pointer leads into the constant table, so it stays valid for the whole run and
// must not be freed.
const image_entry* FindImageEntry(int index) {
  for (size_t i = 0; i < g_image_entry_count; ++i)
    if (g_image_entries[i].Index == index) return &g_image_entries[i];
  // Reached for icon indices, negative numbers and anything above 234, so a caller with an
  // unchecked index has to test for null.
  return nullptr;
}

// The position is the sound's number, so inserting a name in the middle renumbers all that follow
// and makes the load order below point at other files. Positions 31 to 35 are the music tracks,
// with click.wav at 36 and flamethrow1.wav at 37 after them. The doubled backslash is one
// backslash in the string, which only Windows takes as a folder separator. Fewer names than
// SOUND_COUNT would leave null pointers at the end.
const char* const g_sound_files[SOUND_COUNT] = {
    "hit1.wav",         "hit2.wav",         "mhit1.wav",        "mhit2.wav",        "mhit3.wav",
    "explosion1.wav",   "explosion2.wav",   "shot1.wav",        "launch1.wav",      "effect1.wav",
    "effect2.wav",      "effect3.wav",      "effect4.wav",      "effect5.wav",      "effect6.wav",
    "effect7.wav",      "effect8.wav",      "effect9.wav",      "effect10.wav",     "effect11.wav",
    "effect12.wav",     "effect13.wav",     "effect14.wav",     "effect15.wav",     "effect16.wav",
    "effect17.wav",     "distort1.wav",     "distort2.wav",     "distort3.wav",     "distort4.wav",
    "distort5.wav",     "Music\\back1.ogg", "Music\\back2.ogg", "Music\\back3.ogg", "Music\\back4.ogg",
    "Music\\back5.ogg", "click.wav",        "flamethrow1.wav"};

// Positions in g_sound_files, each used once. The order is ascending but for 37, flamethrow1.wav,
// which is moved up between 8, launch1.wav, and 9, effect1.wav. If SOUND_COUNT grows without a new
// number here, the missing places become 0 and name hit1.wav again.
const uint8_t g_sound_load_order[SOUND_COUNT] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  37, 9,  10, 11,
                                                 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                                                 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};

// U+0020-U+007F, the German letters, U+0087-U+00FF, then Cyrillic
// U+0410-U+044F; the font cuts only the first 112.
static constexpr size_t FONT_CHARACTER_TOTAL = 96 + 7 + 121 + 64;

namespace {
// Builds the character list in its constructor so that the compiler runs the loops and the
// finished text is constant data. The four runs written there must add up to FONT_CHARACTER_TOTAL,
// which is 96 + 7 + 121 + 64 = 288.
struct font_characters {
  // One element more than the total, for the closing zero.
  char16_t Text[FONT_CHARACTER_TOTAL + 1];
  // `Text()` zeroes the array first; before C++20 a constexpr constructor has to initialise every
  // member.
  constexpr font_characters() : Text() {
    size_t n = 0;
    for (char16_t c = 0x20; c <= 0x7f; ++c) Text[n++] = c;
    // These seven take positions 96 to 102, ahead of their place in code order, which brings them
    // within the first 112. They come again in the next run, so U+00C4 stands at 96 and at 164,
    // and a search from the front finds the early one.
    const char16_t german[] = {0xc4, 0xe4, 0xdc, 0xfc, 0xd6, 0xf6, 0xdf};
    for (char16_t c : german) Text[n++] = c;
    // Starts at position 103, so only its first nine characters, U+0087 to U+008F, fall within the
    // first 112.
    for (char16_t c = 0x87; c <= 0xff; ++c) Text[n++] = c;
    // Cyrillic takes positions 224 to 287, from U+0410 to U+044F.
    for (char16_t c = 0x410; c <= 0x44f; ++c) Text[n++] = c;
    // Here n is 288, the last element. If a run were lengthened without raising the total, this
    // write would pass the end of the array, which stops the build because the object is
    // constexpr. A shortened run would still build and leave zeros inside the counted length.
    Text[n] = 0;
  }
};
// As a compile-time constant it needs no start-up code, so the text is ready even for initialisers
// that run before main.
constexpr font_characters g_font_text;
}  // namespace

const char16_t* const g_font_characters = g_font_text.Text;
// Leaves out the closing zero, so a loop up to this count sees characters only.
const size_t g_font_character_count = FONT_CHARACTER_TOTAL;
