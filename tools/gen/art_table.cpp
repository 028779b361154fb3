// Which painter draws which image entry. Entries that share a painter differ
// by variant: a colour, a wear state, a side, a size level or an effect.

#include "shell/asset_table.h"
#include "tools/gen/art.h"

// clang-format off
const art_row g_art_rows[] = {
    {1, 1, PaintColourBrick, 0},      {3, 3, PaintColourBrick, 1},      {5, 5, PaintColourBrick, 2},
    {7, 7, PaintColourBrick, 3},      {9, 9, PaintColourBrick, 4},      {11, 11, PaintColourBrick, 5},
    {13, 13, PaintColourBrick, 6},    {15, 18, PaintFourHitBrick, 0},   {20, 21, PaintTwoHitBrick, 0},
    {23, 23, PaintSquareBrick, 0},    {25, 25, PaintSquareBrick, 1},    {27, 27, PaintSquareBrick, 2},
    {29, 29, PaintBodyBrick, 0},      {31, 31, PaintMovingBrickY, 0},   {33, 33, PaintMovingBrickX, 0},
    {35, 37, PaintMovingBrickY3, 0},  {39, 40, PaintMovingBrickX2, 0},  {42, 44, PaintPendulumCentre, 0},
    {46, 48, PaintPendulumSide, 0},   {50, 50, PaintLongBrick, 0},      {52, 54, PaintLongBrick3, 0},
    {56, 56, PaintHardBrick, 0},      {58, 58, PaintHardBrick, 1},      {60, 60, PaintHardBrick, 2},
    {62, 62, PaintHardSquare, 0},     {64, 64, PaintHardMovingY, 0},    {66, 66, PaintHardMovingX, 0},
    {68, 68, PaintHardSphere, 0},     {70, 70, PaintStorageSphere, 0},  {72, 72, PaintStorageCrate, 0},
    {207, 207, PaintStorageTowed, 0}, {74, 74, PaintBomb, 0},           {76, 76, PaintScout, 0},
    {78, 78, PaintScout, 1},          {80, 80, PaintCarrier, 0},        {82, 82, PaintCarrier, 1},
    {209, 209, PaintFighter, 0},      {211, 211, PaintFighter, 1},      {83, 83, PaintSpark, 0},
    {84, 87, PaintDebris, 0},         {88, 88, PaintSmokePuff, 0},      {103, 105, PaintFlame, 0},
    {106, 106, PaintSparkle, 0},      {147, 147, PaintBurst, 0},        {194, 205, PaintFxCell, 0},
    {89, 90, PaintExplosion, 0},      {92, 92, PaintFlare, 0},          {94, 94, PaintFlare, 1},
    {96, 96, PaintFlare, 2},          {98, 98, PaintFlare, 3},          {99, 100, PaintFlare, 4},
    {102, 102, PaintFlare, 6},        {108, 108, PaintSmoke, 0},        {110, 110, PaintSmoke, 1},
    {112, 112, PaintPlanet, 0},       {114, 114, PaintPlanet, 1},       {116, 116, PaintPlanet, 2},
    {118, 118, PaintPlanet, 3},       {120, 120, PaintPlanet, 4},       {122, 122, PaintPlanet, 5},
    {124, 124, PaintAsteroid, 0},     {126, 126, PaintAsteroid, 1},     {128, 128, PaintBigStar, 0},
    {130, 130, PaintBigStar, 1},      {132, 132, PaintBigStar, 2},      {134, 134, PaintBigStar, 3},
    {136, 136, PaintBigStar, 4},      {138, 138, PaintBigStar, 5},      {140, 140, PaintFog, 0},
    {142, 142, PaintFog, 1},          {144, 144, PaintFog, 2},          {146, 146, PaintFog, 3},
    // Capsules by effect number - 1 (the kinds do not follow the effects).
    {148, 155, PaintCapsule, 0},      {156, 156, PaintCapsule, 8},      {157, 160, PaintCapsule, 9},
    {212, 214, PaintCapsule, 13},     {161, 165, PaintBall, 0},         {166, 170, PaintFlatBat, 0},
    {215, 219, PaintCurvedBat, 0},    {171, 171, PaintCannon, 0},       {172, 172, PaintShot, 0},
    {173, 173, PaintLauncher, 0},     {174, 174, PaintRocket, 0},       {222, 222, PaintFlamethrower, 0},
    {175, 177, PaintStar, 0},         {178, 178, PaintJointMarker, 0},  {179, 184, PaintEditorIcon, 0},
    {185, 185, PaintLogo, 0},         {220, 221, PaintBatPicture, 0},   {223, 230, PaintScreenshot, 0},
    {231, 232, PaintEmblem, 0},       {233, 233, PaintBadge, 0},        {234, 234, PaintEditorIcon, 6},
};
// clang-format on
const int g_art_row_count = int(sizeof(g_art_rows) / sizeof(g_art_rows[0]));

// Painters for whole files, matched by file name rather than entry index. BuildImageFiles runs
// them before it blits the entries, so a frame painted here lies under any entry picture of the
// same file. A name that no image-table entry uses is skipped there.
const file_art g_file_art[] = {{"menu.tga", PaintMenuFrame}};
// Taken from the array itself, so a new row is picked up by the loop in BuildImageFiles without
// another edit.
const int g_file_art_count = int(sizeof(g_file_art) / sizeof(g_file_art[0]));

// Paints entry index onto c through the row whose First..Last range holds it. False means no row
// matched and c was left untouched: BuildImageFiles then keeps what the file's own painter drew,
// and PaintLevelPreview falls back to a clear 1 x 1 picture.
bool PaintEntry(int index, canvas& c) {
  // The rows are not sorted by index (207 follows 72), so the scan cannot stop early or become a
  // binary search. The first match wins; a row overlapping an earlier one would be ignored for the
  // shared indices.
  for (int i = 0; i < g_art_row_count; ++i) {
    const art_row& r = g_art_rows[i];
    if (index >= r.First && index <= r.Last) {
      // The painter gets the row's variant plus the offset into its range. Entry 158 lies in {157,
      // 160, PaintCapsule, 9}, giving 9 + 158 - 157 = 10. The capsule rows thus join into one run
      // of variants: 148..155 give 0..7, 156 gives 8, 157..160 give 9..12 and 212..214 give
      // 13..15.
      r.Paint(c, r.Variant + index - r.First);
      return true;
    }
  }
  // The ranges have gaps, such as 2 and 19, so reaching this point is a normal result and not an
  // error.
  return false;
}
