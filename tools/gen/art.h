#pragma once
// The pictures of the game, one painter per kind of picture. An entry painter
// draws one image-table entry into a canvas of its rectangle's size; a file
// painter draws a whole file whose entries share one drawing (the menu frame).
// `variant` is the entry's position in its run of entries (wear state, size
// level, colour), so one painter serves a family.

#include <cstdint>

#include "tools/gen/canvas.h"

class text_renderer;
// The font the painters letter with (set before painting; may be null, then
// pictures carry no lettering).
extern text_renderer* g_art_text;

using entry_painter = void (*)(canvas& c, int variant);

struct art_row {
  int First, Last;  // image entries First..Last
  entry_painter Paint;
  int Variant;  // variant of entry First; the next entries count up
};

// Every loaded entry has exactly one row.
extern const art_row g_art_rows[];
extern const int g_art_row_count;

// Paints entry `index` into c (sized to its rectangle); false when no painter.
bool PaintEntry(int index, canvas& c);

// Whole-file painters: run on the file before its entries are placed; the
// entries of such a file have no entry painter.
using file_painter = void (*)(canvas& c);
struct file_art {
  const char* File;
  file_painter Paint;
};
extern const file_art g_file_art[];
extern const int g_file_art_count;

// Families (art_*.cpp).
void PaintColourBrick(canvas& c, int variant);
void PaintSquareBrick(canvas& c, int variant);
void PaintBodyBrick(canvas& c, int variant);
void PaintFourHitBrick(canvas& c, int variant);
void PaintTwoHitBrick(canvas& c, int variant);
void PaintMovingBrickY(canvas& c, int variant);
void PaintMovingBrickX(canvas& c, int variant);
void PaintMovingBrickY3(canvas& c, int variant);
void PaintMovingBrickX2(canvas& c, int variant);
void PaintPendulumCentre(canvas& c, int variant);
void PaintPendulumSide(canvas& c, int variant);
void PaintLongBrick(canvas& c, int variant);
void PaintLongBrick3(canvas& c, int variant);
void PaintJointMarker(canvas& c, int variant);
void PaintHardBrick(canvas& c, int variant);
void PaintHardSquare(canvas& c, int variant);
void PaintHardMovingY(canvas& c, int variant);
void PaintHardMovingX(canvas& c, int variant);
void PaintHardSphere(canvas& c, int variant);
void PaintStorageSphere(canvas& c, int variant);
void PaintStorageCrate(canvas& c, int variant);
void PaintStorageTowed(canvas& c, int variant);
void PaintBomb(canvas& c, int variant);
void PaintScout(canvas& c, int variant);
void PaintCarrier(canvas& c, int variant);
void PaintFighter(canvas& c, int variant);
void PaintSpark(canvas& c, int variant);
void PaintDebris(canvas& c, int variant);
void PaintSmokePuff(canvas& c, int variant);
void PaintFlame(canvas& c, int variant);
void PaintSparkle(canvas& c, int variant);
void PaintBurst(canvas& c, int variant);
void PaintFxCell(canvas& c, int variant);
void PaintExplosion(canvas& c, int variant);
void PaintFlare(canvas& c, int variant);
void PaintSmoke(canvas& c, int variant);
void PaintPlanet(canvas& c, int variant);
void PaintAsteroid(canvas& c, int variant);
void PaintBigStar(canvas& c, int variant);
void PaintFog(canvas& c, int variant);
void PaintCapsule(canvas& c, int variant);
void PaintBall(canvas& c, int variant);
void PaintFlatBat(canvas& c, int variant);
void PaintCurvedBat(canvas& c, int variant);
void PaintCannon(canvas& c, int variant);
void PaintShot(canvas& c, int variant);
void PaintLauncher(canvas& c, int variant);
void PaintRocket(canvas& c, int variant);
void PaintFlamethrower(canvas& c, int variant);
void PaintStar(canvas& c, int variant);
void PaintEditorIcon(canvas& c, int variant);
void PaintLogo(canvas& c, int variant);
void PaintBatPicture(canvas& c, int variant);
void PaintScreenshot(canvas& c, int variant);
void PaintEmblem(canvas& c, int variant);
void PaintBadge(canvas& c, int variant);
void PaintMenuFrame(canvas& c);

// The font sheet (16 x 7 cells of 26 x 40, white glyphs) and the cursor.
canvas BuildFontSheet(text_renderer& text);
canvas BuildCursor();
// An opaque starry space background, shared by the scene pictures.
void PaintSpaceBackground(canvas& c, uint32_t seed);

// The look of a capsule's effect (variant = effect number - 1) and the ball
// kinds, shared with the scene painters.
void PaintCapsuleAt(canvas& c, float cx, float cy, int effect, float scale = 1.0f);
// A ball of kind 1..6 (normal, small, big, cube, blade, comet) centred there.
void PaintBallAt(canvas& c, float cx, float cy, int kind);
// A flat (curved false) or curved bat of size level -2..2 centred there.
void PaintBatAt(canvas& c, float cx, float cy, int level, bool curved);
