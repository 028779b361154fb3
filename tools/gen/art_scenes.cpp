// Opaque scene pictures made from the game's own sprites: the bat menu's two
// bat pictures and the exit screen's eight views of play.

#include <cmath>

#include "tools/gen/art.h"
#include "tools/gen/shading.h"

void PaintSpaceBackground(canvas& c, uint32_t seed) {
  const float w = c.Width(), h = c.Height();
  c.Paint([&](float x, float y) {
    const float n = Fbm(x * 0.012f * 256 / w, y * 0.012f * 256 / w, 5, seed);
    const float m = Fbm(x * 0.02f + 7, y * 0.02f, 4, seed + 3);
    rgba col = Mix(Hex(0x04060e), Hex(0x0e1430), y / h);
    const float neb = Smooth(0.45f, 0.8f, n);
    col = AddLight(col, Mix(Hex(0x5a2a8a), Hex(0x1a6a9a), m), neb * 0.55f);
    col.A = 1;
    return col;
  });
  random_source rnd(seed);
  const int stars = int(w * h / 180);
  for (int i = 0; i < stars; ++i) {
    const float x = rnd.Range(0, w), y = rnd.Range(0, h), b = rnd.Range(0.2f, 1.0f);
    PaintGlow(c, x, y, 1 + 2 * b * b, Hex(b > 0.85f ? 0xfff0d0 : 0xd0e0ff, b), 1.5f);
  }
}

namespace {
canvas Sprite(int w, int h, entry_painter paint, int variant) {
  canvas s(w, h);
  paint(s, variant);
  return s;
}
}  // namespace

void PaintBatPicture(canvas& c, int variant) {
  PaintSpaceBackground(c, 1200 + variant);
  canvas planet = Sprite(100, 100, PaintPlanet, variant ? 5 : 0);
  c.BlitScaled(planet, variant ? 8 : 96, 6, 0.6f);
  const bool curved = variant == 1;
  canvas bat(150, 22);
  PaintBatAt(bat, 75, 11, 1, curved);
  c.Blit(bat, 5, 82);
  PaintBallAt(c, 80, 58, 1);
  // A light trail of the ball coming down to the bat.
  for (int i = 1; i < 6; ++i) PaintGlow(c, 80 - i * 7.0f, 58 - i * 6.0f, 5 - i * 0.6f, Hex(0x80c0ff, 0.5f - i * 0.07f));
  if (curved) {
    canvas spark(24, 24);
    PaintFxCell(spark, 3);
    c.Blit(spark, 22, 72);
    c.Blit(spark, 116, 72);
  }
}

void PaintScreenshot(canvas& c, int variant) {
  random_source rnd(1300 + variant);
  PaintSpaceBackground(c, 1300 + variant);
  // A backdrop behind the field.
  canvas back(100, 100);
  switch (variant % 4) {
    case 0: PaintPlanet(back, variant % 6); break;
    case 1: PaintFog(back, variant % 4); break;
    case 2: PaintBigStar(back, variant % 6); break;
    default: PaintAsteroid(back, variant % 2); break;
  }
  c.BlitScaled(back, rnd.Range(120, 170), rnd.Range(10, 60), 0.8f);
  // Walls at the sides and top.
  c.Paint([&](float x, float y) {
    const bool wall = x < 8 || x > c.Width() - 8 || y < 8;
    if (!wall) return rgba{};
    return Shade(Hex(0x4a5468), 0.8f + 0.3f * Noise(x * 0.3f, y * 0.3f, 5));
  });
  // Rows of bricks in a pattern of the level.
  static const entry_painter bricks[] = {PaintColourBrick, PaintFourHitBrick, PaintHardBrick, PaintLongBrick3};
  const int rows = 3 + variant % 3;
  for (int r = 0; r < rows; ++r)
    for (int k = 0; k < 6; ++k) {
      if (((k + r + variant) % 5) == 4) continue;
      const int family = (r + variant) % 4;
      canvas b(34, 14);
      bricks[family](b, family == 0 ? (r + k + variant) % 7 : family == 2 ? (k % 2) : (k + r) % 3);
      c.Blit(b, 20 + k * 37, 22 + r * 16);
    }
  // A capsule falling, the ball, sparks and the bat.
  canvas capsule(36, 36);
  PaintCapsule(capsule, (variant * 5) % 16);
  c.BlitScaled(capsule, rnd.Range(30, 190), rnd.Range(100, 130), 0.7f);
  const float bx = rnd.Range(40, 210), by = rnd.Range(110, 150);
  PaintBallAt(c, bx, by, 1 + variant % 6);
  canvas flare(50, 50);
  PaintFlare(flare, variant % 7);
  c.BlitScaled(flare, bx - 12, by - 40, 0.5f);
  canvas bat(150, 22);
  PaintBatAt(bat, 75, 11, variant % 5 - 2, variant % 2 == 1);
  c.Blit(bat, int(rnd.Range(10, 100)), 166);
  // Everything in the view is opaque.
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) c.At(x, y).A = 1;
}
