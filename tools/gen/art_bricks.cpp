// Bricks: bevelled metal plates. Colour tells the family, arrows beside the
// plate tell a moving brick's axis, lit pips tell the hits left, and wear
// (scratches, cracks, soot) grows over the damage sheets. Hard bricks are
// riveted tread plate.

#include <cmath>

#include "tools/gen/art.h"
#include "tools/gen/shading.h"

namespace {

// Paints brick pictures onto a canvas by layering shapes described as signed distances, negative
// inside and positive outside. A plate holds the box, shape and finish that the layers share. The
// painters for whole bricks fill in a plate, usually through FullPlate, then pass it to PaintPlate
// for the metal, PaintWear for damage and PaintPips for the hit count, in that order, because
// later layers cover earlier ones and heavy wear cuts holes in what is already there. PaintMover
// and PaintHanging bundle those steps for bricks that move or swing, adding arrows or a hub.
struct plate {
  rgba Base;
  float X0, Y0, X1, Y1;  // plate box in pixels
  float Radius = 2.5f;
  float Bevel = 2.6f;
  uint32_t Seed = 1;
  bool Groove = true;
  bool Tread = false;  // raised diamond pattern (hard metal)
};

// Turns the corner box into the centre and half-size form that SdBox takes. PaintPlate and
// PaintWear both measure from this outline, so scratches and cracks follow the rounded corners
// too.
float PlateSdf(const plate& p, float x, float y) {
  return SdBox(x, y, (p.X0 + p.X1) / 2, (p.Y0 + p.Y1) / 2, (p.X1 - p.X0) / 2, (p.Y1 - p.Y0) / 2, p.Radius);
}

void PaintPlate(canvas& c, const plate& p) {
  const float h = p.Y1 - p.Y0;
  auto sdf = [&](float x, float y) { return PlateSdf(p, x, y); };
  auto colour = [&](float x, float y) {
    const float v = (y - p.Y0) / h;
    // Brightness falls from 1.18 at the top edge (v = 0) to 0.82 at the bottom (v = 1), as if lit
    // from above.
    rgba col = Shade(p.Base, 1.18f - 0.36f * v);
    // Brushed metal: fine streaks along x.
    const float brush = Noise(x * 0.35f, y * 3.1f, p.Seed) - 0.5f;
    // The noise coordinate runs about nine times faster in y than in x (3.1 against 0.35), which
    // is what stretches the grain into horizontal streaks.
    col = Shade(col, 1 + 0.12f * brush);
    // A soft gloss band across the upper third.
    col = AddLight(col, Hex(0xffffff), 0.16f * std::exp(-std::pow((v - 0.28f) / 0.13f, 2)));
    if (p.Groove) {
      // An engraved inner frame: dark on its upper-left side, bright below.
      const float inner =
          SdBox(x, y, (p.X0 + p.X1) / 2, (p.Y0 + p.Y1) / 2, (p.X1 - p.X0) / 2 - 3.2f, (p.Y1 - p.Y0) / 2 - 3.2f, 1.2f);
      // The frame lies 3.2 px inside the plate edge. Its dark line is 1.4 px wide, and the bright
      // band sits just outside it, where inner is 0.7 to 1.5.
      if (std::fabs(inner) < 0.7f)
        col = Shade(col, 0.72f);
      else if (inner > 0.7f && inner < 1.5f)
        col = AddLight(col, Hex(0xffffff), 0.12f);
    }
    if (p.Tread) {
      // Tread plate: rows of small raised diagonal bars.
      const float gx = std::fmod(x + 200, 6.0f) - 3,
                  gy = std::fmod(y + (int(std::floor((x + 200) / 6)) % 2) * 3 + 200, 6.0f) - 3;
      const float bar = SdSegment(gx, gy, -1.3f, 1.3f, 1.3f, -1.3f, 0.7f);
      if (bar < 0.5f) {
        const float k = Cover(bar);
        // Blending by k softens the bar's edge instead of switching abruptly to the lighter metal.
        col = Mix(col, AddLight(col, Hex(0xffffff), 0.22f), k * 0.8f);
      } else if (bar < 1.4f && gx + gy > 0) {
        col = Shade(col, 0.82f);
      }
    }
    return col;
  };
  PaintBevelled(c, sdf, colour, p.Bevel);
}

// Scratches, cracks and soot grow with wear (0 none to 3 heavy).
void PaintWear(canvas& c, const plate& p, int wear) {
  if (wear <= 0) return;
  // Seeding from the plate and the wear level makes the damage repeatable, while each level gets
  // its own scratches rather than adding to those of the level before.
  random_source rnd(p.Seed * 31 + uint32_t(wear));
  // Gives 5, 8 and 11 scratches for wear 1, 2 and 3.
  const int scratches = 2 + wear * 3;
  for (int i = 0; i < scratches; ++i) {
    const float ax = rnd.Range(p.X0 + 2, p.X1 - 2), ay = rnd.Range(p.Y0 + 2, p.Y1 - 2);
    const float ang = rnd.Range(-0.6f, 0.6f), len = rnd.Range(3, 9);
    const float bx = ax + std::cos(ang) * len, by = ay + std::sin(ang) * len;
    // Alternates dark and light scratches, starting with a dark one.
    const bool light = (i & 1) != 0;
    c.Paint([&](float x, float y) {
      // Scratches may run past the box they start in, so they are cut off 1.2 px inside the
      // outline, leaving the rim intact.
      if (PlateSdf(p, x, y) > -1.2f) return rgba{};
      const float d = SdSegment(x, y, ax, ay, bx, by, 0.25f);
      return light ? Hex(0xffffff, 0.35f * Cover(d)) : Hex(0x101010, 0.45f * Cover(d));
    });
  }
  if (wear >= 2) {
    // The half-width of the noise band that counts as a crack: 0.036 at wear 2 and 0.054 at wear
    // 3. The crack noise is seeded without the wear level, so cracks stay in place and widen as
    // damage grows.
    const float width = 0.018f * float(wear);
    c.Paint([&](float x, float y) {
      const float inside = PlateSdf(p, x, y);
      if (inside > -0.8f) return rgba{};
      const float n = Fbm(x * 0.11f, y * 0.11f, 4, p.Seed + 7);
      // Cracks follow the contour where the noise crosses 0.5, which gives thin wandering lines.
      // They are darkest on the contour and fade to nothing at the band's edge.
      const float crack = std::fabs(n - 0.5f);
      const float soot = Fbm(x * 0.2f, y * 0.2f, 3, p.Seed + 11);
      rgba out{};
      if (crack < width)
        out = Hex(0x140c08, 0.9f * (1 - crack / width));
      else if (soot > 0.62f - 0.04f * wear)
        out = Hex(0x20140c, 0.35f * (soot - 0.5f) * float(wear));
      return out;
    });
  }
  if (wear >= 3) {
    // Chipped corners: bites out of the plate's rim.
    for (int i = 0; i < 3; ++i) {
      // The first chip lands anywhere along the top edge, the second at the top-right corner, the
      // third anywhere along the bottom edge.
      const float cx = i == 1 ? p.X1 - 1 : p.X0 + 1 + rnd.Range(0, p.X1 - p.X0 - 2);
      const float cy = i == 2 ? p.Y1 - 1 : p.Y0 + 1;
      const float r = rnd.Range(1.5f, 3.0f);
      for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
          const float d = SdCircle(x + 0.5f, y + 0.5f, cx, cy, r);
          // Scales down the alpha already on the canvas, so it also removes scratches and soot.
          // Anything that must stay whole, such as the pips, has to be painted after the wear.
          if (d < 0.5f) c.At(x, y).A *= 1 - Cover(d);
        }
    }
  }
}

// Lit pips along the right of the plate: `lit` of `count` glow.
void PaintPips(canvas& c, const plate& p, int count, int lit) {
  const float cy = (p.Y0 + p.Y1) / 2;
  for (int i = 0; i < count; ++i) {
    const float cx = p.X1 - 5.5f - i * 3.6f;
    const bool on = i < lit;
    PaintSphere(c, cx, cy, 1.25f, on ? Hex(0x9cff70) : Hex(0x303830), on ? 0.9f : 0.3f, 10);
    if (on) PaintGlow(c, cx, cy, 3.2f, Hex(0x80ff60, 0.6f), 2);
  }
}

// A filled chevron arrow pointing (dx, dy) with its tip at (tx, ty).
void PaintArrow(canvas& c, float tx, float ty, float dx, float dy, float size, const rgba& col) {
  const float px = -dy, py = dx;  // perpendicular
  const float pts[6] = {tx,
                        ty,
                        tx - dx * size + px * size,
                        ty - dy * size + py * size,
                        tx - dx * size - px * size,
                        ty - dy * size - py * size};
  c.Paint([&](float x, float y) {
    const float d = SdPolygon(x, y, pts, 3);
    if (d > 0.5f) return rgba{};
    return WithAlpha(col, col.A * Cover(d));
  });
  PaintGlow(c, tx - dx * size * 0.5f, ty - dy * size * 0.5f, size * 1.1f, WithAlpha(col, 0.35f), 2);
}

// An engraved double-headed arrow on the plate face along the axis.
void PaintAxisMark(canvas& c, const plate& p, bool along_x) {
  const float cx = (p.X0 + p.X1) / 2, cy = (p.Y0 + p.Y1) / 2;
  c.Paint([&](float x, float y) {
    float d;
    if (along_x) {
      d = SdSegment(x, y, cx - 7, cy, cx + 7, cy, 0.6f);
      d = Union(d, SdSegment(x, y, cx - 7, cy, cx - 4.5f, cy - 2.5f, 0.6f));
      d = Union(d, SdSegment(x, y, cx - 7, cy, cx - 4.5f, cy + 2.5f, 0.6f));
      d = Union(d, SdSegment(x, y, cx + 7, cy, cx + 4.5f, cy - 2.5f, 0.6f));
      d = Union(d, SdSegment(x, y, cx + 7, cy, cx + 4.5f, cy + 2.5f, 0.6f));
    } else {
      // Limits the shaft so the arrowheads stay on a low plate. A 14 px high plate allows 7 - 2.5
      // = 4.5, so the cap of 4 applies.
      const float hh = std::min(4.0f, (p.Y1 - p.Y0) / 2 - 2.5f);
      d = SdSegment(x, y, cx, cy - hh, cx, cy + hh, 0.6f);
      d = Union(d, SdSegment(x, y, cx, cy - hh, cx - 2.5f, cy - hh + 2.2f, 0.6f));
      d = Union(d, SdSegment(x, y, cx, cy - hh, cx + 2.5f, cy - hh + 2.2f, 0.6f));
      d = Union(d, SdSegment(x, y, cx, cy + hh, cx - 2.5f, cy + hh - 2.2f, 0.6f));
      d = Union(d, SdSegment(x, y, cx, cy + hh, cx + 2.5f, cy + hh - 2.2f, 0.6f));
    }
    return Hex(0x0c0c10, 0.55f * Cover(d));
  });
}

void PaintHub(canvas& c, float x, float y, float r) {
  PaintSphere(c, x, y, r, Hex(0xb8bcc4), 0.8f, 20);
  c.Paint([&](float px, float py) { return Hex(0x18181c, Cover(SdCircle(px, py, x, y, r * 0.42f))); });
}

// Starts from the default plate shape and insets the box by half a pixel on every side, so the
// outline runs through the centres of the border pixels. Callers change radius, bevel or finish
// afterwards, before painting.
plate FullPlate(const canvas& c, uint32_t rgb, uint32_t seed) {
  plate p;
  p.Base = Hex(rgb);
  p.X0 = 0.5f;
  p.Y0 = 0.5f;
  p.X1 = c.Width() - 0.5f;
  p.Y1 = c.Height() - 0.5f;
  p.Seed = seed;
  return p;
}

}  // namespace

void PaintColourBrick(canvas& c, int variant) {
  static const uint32_t colours[] = {0xc8322a, 0xe07a22, 0xe2c232, 0x3ea846, 0x22a6b4, 0x3464d8, 0x8a44c8};
  // The remainder wraps larger variants round the palette, but a negative variant would index
  // before the table. Adding the variant to the seed gives each colour different streaks.
  plate p = FullPlate(c, colours[variant % 7], 10 + variant);
  PaintPlate(c, p);
}

void PaintSquareBrick(canvas& c, int variant) {
  static const uint32_t colours[] = {0xb83272, 0x2a92c6, 0x86a832};
  plate p = FullPlate(c, colours[variant % 3], 20 + variant);
  p.Radius = 3.5f;
  p.Bevel = 3.2f;
  PaintPlate(c, p);
  const float cx = c.Width() / 2.0f, cy = c.Height() / 2.0f;
  // An emblem stamped into the face: diamond, ring or cross.
  auto emblem = [&](float x, float y) {
    if (variant == 0) {
      const float pts[8] = {cx, cy - 9, cx + 9, cy, cx, cy + 9, cx - 9, cy};
      return SdPolygon(x, y, pts, 4);
    }
    if (variant == 1) return SdRing(x, y, cx, cy, 7, 1.8f);
    return Union(SdBox(x, y, cx, cy, 8, 2, 1), SdBox(x, y, cx, cy, 2, 8, 1));
  };
  PaintBevelled(
      c, emblem, [&](float, float) { return Shade(p.Base, 1.25f); }, 1.6f, 0.8f);
}

void PaintBodyBrick(canvas& c, int) {
  plate p = FullPlate(c, 0x7a8eae, 30);
  PaintPlate(c, p);
  PaintRivet(c, 4, c.Height() / 2.0f, 1.4f, Hex(0xd0d4dc));
  PaintRivet(c, c.Width() - 4.0f, c.Height() / 2.0f, 1.4f, Hex(0xd0d4dc));
}

// The variant is the number of hits taken and also serves as the wear level: variant 3 shows the
// heaviest wear and one lit pip of four.
void PaintFourHitBrick(canvas& c, int variant) {
  plate p = FullPlate(c, 0xd4a432, 40);
  PaintPlate(c, p);
  PaintWear(c, p, variant);
  PaintPips(c, p, 4, 4 - variant);
}

void PaintTwoHitBrick(canvas& c, int variant) {
  plate p = FullPlate(c, 0xc46a3a, 41);
  PaintPlate(c, p);
  // With only two pictures, the damaged one jumps straight to wear 2, so cracks and soot show as
  // well as scratches.
  PaintWear(c, p, variant * 2);
  PaintPips(c, p, 2, 2 - variant);
}

namespace {
// A moving brick: a 34 x 14 plate in the middle with glowing arrows in the
// margin on both ends of its axis.
void PaintMover(canvas& c, uint32_t rgb, uint32_t seed, bool along_x, int wear, int hits, int lit, bool hard) {
  plate p;
  p.Base = Hex(rgb);
  p.Seed = seed;
  p.Tread = hard;
  p.Groove = !hard;
  const float cx = c.Width() / 2.0f, cy = c.Height() / 2.0f;
  // The plate is fixed at 34 px wide or 14 px high along its axis of travel and fills the picture
  // across it, leaving the margins for the arrows.
  const float hw = along_x ? 17 : c.Width() / 2.0f - 0.5f, hh = along_x ? c.Height() / 2.0f - 0.5f : 7;
  p.X0 = cx - hw;
  p.X1 = cx + hw;
  p.Y0 = cy - hh;
  p.Y1 = cy + hh;
  PaintPlate(c, p);
  PaintWear(c, p, wear);
  PaintAxisMark(c, p, along_x);
  // Bricks that take a single hit show no pips.
  if (hits > 1) PaintPips(c, p, hits, lit);
  if (hard) {
    PaintRivet(c, p.X0 + 3, p.Y0 + 3, 1.2f, Hex(0xc8ccd4));
    PaintRivet(c, p.X1 - 3, p.Y1 - 3, 1.2f, Hex(0xc8ccd4));
  }
  const rgba arrow = Hex(0x7ce8ff);
  if (along_x) {
    // The margin beside the plate sets the arrow size. A 48 px wide picture has a margin of 7 and
    // an arrow of 5.8, running from 0.6 to 6.4, just short of the plate. The width must exceed
    // 36.4 px for the size to stay positive.
    const float m = (c.Width() - 34) / 2.0f;
    PaintArrow(c, 0.6f, cy, -1, 0, m - 1.2f, arrow);
    PaintArrow(c, c.Width() - 0.6f, cy, 1, 0, m - 1.2f, arrow);
  } else {
    const float m = (c.Height() - 14) / 2.0f;
    PaintArrow(c, cx, 0.6f, 0, -1, m - 1.0f, arrow);
    PaintArrow(c, cx, c.Height() - 0.6f, 0, 1, m - 1.0f, arrow);
  }
}

// A pendulum brick: a plate with a bright hub where it hangs.
void PaintHanging(canvas& c, uint32_t rgb, uint32_t seed, float hub_dx, int wear, int hits, bool hard) {
  plate p = FullPlate(c, rgb, seed);
  p.X0 = 1.5f;
  p.X1 = c.Width() - 1.5f;
  p.Y0 = 2.5f;
  p.Y1 = c.Height() - 2.5f;
  p.Radius = 4;
  p.Tread = hard;
  p.Groove = !hard;
  PaintPlate(c, p);
  PaintWear(c, p, wear);
  if (hits > 1) {
    // Pips on the side away from the hub.
    plate q = p;
    // Pips are placed from the right edge, so moving that edge in the copy shifts the whole row
    // left. With the hub 14 px right of centre, the first pip lands 0.5 px left of centre, clear
    // of the hub.
    if (hub_dx > 0) q.X1 = c.Width() / 2.0f + 5;
    // Wear doubles as the number of hits taken here.
    PaintPips(c, q, hits, hits - wear);
  }
  PaintHub(c, c.Width() / 2.0f + hub_dx, c.Height() / 2.0f, 3.6f);
}
}  // namespace

void PaintMovingBrickY(canvas& c, int) { PaintMover(c, 0x5a52d4, 50, false, 0, 1, 1, false); }
void PaintMovingBrickX(canvas& c, int) { PaintMover(c, 0x5a52d4, 51, true, 0, 1, 1, false); }
void PaintMovingBrickY3(canvas& c, int v) { PaintMover(c, 0xc44a94, 52, false, v, 3, 3 - v, false); }
void PaintMovingBrickX2(canvas& c, int v) { PaintMover(c, 0x32aa7a, 53, true, v * 2, 2, 2 - v, false); }
void PaintPendulumCentre(canvas& c, int v) { PaintHanging(c, 0x4ea2a6, 60, 0, v, 3, false); }
void PaintPendulumSide(canvas& c, int v) { PaintHanging(c, 0xa8743e, 61, 14, v, 3, false); }

void PaintLongBrick(canvas& c, int) {
  plate p = FullPlate(c, 0x62b4e4, 70);
  PaintPlate(c, p);
}

void PaintLongBrick3(canvas& c, int v) {
  // Wear follows the hits taken directly, so the last of three hits (v = 2) shows cracks and soot
  // but no chipped rim, which needs wear 3.
  plate p = FullPlate(c, 0xb4b442, 71);
  PaintPlate(c, p);
  PaintWear(c, p, v);
  PaintPips(c, p, 3, 3 - v);
}

void PaintJointMarker(canvas& c, int) {
  const float cx = c.Width() / 2.0f, cy = c.Height() / 2.0f;
  PaintGlow(c, cx, cy, 6, Hex(0xffd060, 0.5f));
  PaintSphere(c, cx, cy, 4.2f, Hex(0xd8a840), 0.9f, 16);
  c.Paint([&](float x, float y) { return Hex(0x302010, Cover(SdCircle(x, y, cx, cy, 1.6f))); });
}

void PaintHardBrick(canvas& c, int variant) {
  plate p = FullPlate(c, variant == 0 ? 0x767e88 : variant == 1 ? 0x5c6270 : 0x6c747e, 80 + variant);
  p.Tread = true;
  p.Groove = false;
  if (variant == 2) {
    // The hanging painter draws its own plate, so this case returns before the ordinary plate and
    // its corner rivets.
    PaintHanging(c, 0x6c747e, 82, 0, 0, 1, true);
    return;
  }
  PaintPlate(c, p);
  PaintRivet(c, 3.2f, 3.2f, 1.3f, Hex(0xc8ccd4));
  PaintRivet(c, c.Width() - 3.2f, 3.2f, 1.3f, Hex(0xc8ccd4));
  PaintRivet(c, 3.2f, c.Height() - 3.2f, 1.3f, Hex(0xc8ccd4));
  PaintRivet(c, c.Width() - 3.2f, c.Height() - 3.2f, 1.3f, Hex(0xc8ccd4));
  if (variant == 1) {
    // Hazard stripes across the middle.
    c.Paint(5, 3, c.Width() - 5, c.Height() - 3, [&](float x, float y) {
      // Sums of x and y repeat every 6, giving diagonal bands: a sum of 20 gives 0 and is yellow,
      // 23 gives 3 and is black.
      const float s = std::fmod(x + y + 100, 6.0f);
      const rgba col = s < 3 ? Hex(0xe8c020) : Hex(0x1a1a1a);
      return WithAlpha(col, 0.85f);
    });
  }
}

void PaintHardSquare(canvas& c, int) {
  plate p = FullPlate(c, 0x6a727c, 90);
  p.Tread = true;
  p.Groove = false;
  p.Radius = 3.5f;
  p.Bevel = 3.2f;
  PaintPlate(c, p);
  // A raised X brace.
  const float w = c.Width(), h = c.Height();
  auto brace = [&](float x, float y) {
    return Union(SdSegment(x, y, 5, 5, w - 5, h - 5, 2.2f), SdSegment(x, y, w - 5, 5, 5, h - 5, 2.2f));
  };
  PaintBevelled(
      c, brace, [&](float, float) { return Hex(0x8c949e); }, 1.5f, 0.7f);
  PaintRivet(c, 4, 4, 1.6f, Hex(0xc8ccd4));
  PaintRivet(c, w - 4, 4, 1.6f, Hex(0xc8ccd4));
  PaintRivet(c, 4, h - 4, 1.6f, Hex(0xc8ccd4));
  PaintRivet(c, w - 4, h - 4, 1.6f, Hex(0xc8ccd4));
  // Covers the point where the two arms of the brace cross, so it has to come after the brace.
  PaintRivet(c, w / 2, h / 2, 2.2f, Hex(0xc8ccd4));
}

void PaintHardMovingY(canvas& c, int) { PaintMover(c, 0x6c747e, 91, false, 0, 1, 1, true); }
void PaintHardMovingX(canvas& c, int) { PaintMover(c, 0x6c747e, 92, true, 0, 1, 1, true); }

void PaintHardSphere(canvas& c, int) {
  const float cx = c.Width() / 2.0f, cy = c.Height() / 2.0f, r = c.Width() / 2.0f - 0.8f;
  PaintSphere(c, cx, cy, r, Hex(0x7a828c), 0.9f, 30);
  // A riveted band round the equator.
  c.Paint([&](float x, float y) {
    const float d = std::fabs(y - cy) - 2.4f;
    const float in = SdCircle(x, y, cx, cy, r - 0.6f);
    if (in > 0.5f) return rgba{};
    const float u = (x - cx) / r;
    const rgba band = Shade(Hex(0x5a6068), 0.8f + 0.5f * (1 - std::fabs(u)));
    // Multiplying the two coverages keeps only what lies in both the 4.8 px band and the sphere,
    // with both edges softened.
    return WithAlpha(band, Cover(d) * Cover(in));
  });
  // The outer rivets sit 13 px from the centre, so the sphere must be wider than that for them to
  // land on it.
  for (int i = -2; i <= 2; ++i) PaintRivet(c, cx + i * 6.5f, cy, 1.2f, Hex(0xd0d4dc));
  PaintHub(c, cx, cy - r * 0.55f, 2.6f);
}
