// The player's things: capsules (a pill with a symbol per effect; red for
// the effects that hurt), balls, flat and curved bats and the weapons that
// mount on them.

#include <cmath>

#include "tools/gen/art.h"
#include "tools/gen/shading.h"

namespace {
// Paints the capsules, balls, bats and mounted weapons from distance functions, one layer over
// another. The painters that take a variant turn it into an effect, kind or level and pass it to a
// function that draws at a given position, which lets other pictures place the same items. A
// capsule takes its colour and its symbol from the same effect number, so the two switches have to
// be kept in step. The weapons draw a shared mount first and then their own parts over it, at
// fixed coordinates.
constexpr float PI = 3.14159265f;

// Colour of a capsule by effect number 1..16.
uint32_t CapsuleColour(int effect) {
  // clang-format off
  switch (effect) {
    case 1: case 6: case 11: case 12: return 0xe23434;  // bad for the player
    case 4: return 0x34d058;                          // extra ball
    case 5: case 7: case 8: case 9: case 16: return 0xf0a020;  // the bat's
    // Effects 2, 3, 10, 13, 14 and 15 end here, as does any number outside the range.
    default: return 0x3a84ff;                         // the balls'
  }
  // clang-format on
}

// Two strokes that meet in a tip at cx + 2 * dir, so dir 1 points right and -1 points left.
float Chevron(float x, float y, float cx, float cy, float dir) {
  return Union(SdSegment(x, y, cx - 2 * dir, cy - 4, cx + 2 * dir, cy, 1.1f),
               SdSegment(x, y, cx + 2 * dir, cy, cx - 2 * dir, cy + 4, 1.1f));
}

// The symbol of effect e around (0, 0), about 15 pixels across.
float SymbolSdf(int e, float x, float y) {
  switch (e) {
    case 1: return Union(Chevron(x, y, -2.5f, 0, 1), Chevron(x, y, 3, 0, 1));
    case 2: return Union(Chevron(x, y, 2.5f, 0, -1), Chevron(x, y, -3, 0, -1));
    case 3:
      return Union(Union(SdCircle(x, y, 0, -3.5f, 2.4f), SdCircle(x, y, -4, 3, 2.4f)), SdCircle(x, y, 4, 3, 2.4f));
    case 4: return Union(SdBox(x, y, 0, 0, 6, 1.4f, 0.6f), SdBox(x, y, 0, 0, 1.4f, 6, 0.6f));
    // The arrowheads have their tips at 7 and their tails at 4.5 from the middle, so they point
    // outward.
    case 5: {
      float d = SdBox(x, y, 0, 0, 3, 1.2f, 0.5f);
      d = Union(d, SdSegment(x, y, -7, 0, -4.5f, -2.8f, 0.9f));
      d = Union(d, SdSegment(x, y, -7, 0, -4.5f, 2.8f, 0.9f));
      d = Union(d, SdSegment(x, y, 7, 0, 4.5f, -2.8f, 0.9f));
      return Union(d, SdSegment(x, y, 7, 0, 4.5f, 2.8f, 0.9f));
    }
    // The reverse of the symbol above: tips at 2.5 and tails at 5, so both heads point in at the
    // bar.
    case 6: {
      float d = SdBox(x, y, 0, 0, 1.2f, 3.5f, 0.5f);
      d = Union(d, SdSegment(x, y, -2.5f, 0, -5, -2.8f, 0.9f));
      d = Union(d, SdSegment(x, y, -2.5f, 0, -5, 2.8f, 0.9f));
      d = Union(d, SdSegment(x, y, 2.5f, 0, 5, -2.8f, 0.9f));
      return Union(d, SdSegment(x, y, 2.5f, 0, 5, 2.8f, 0.9f));
    }
    case 7: {  // horseshoe magnet, open at the top
      float ring = SdRing(x, y, 0, 0, 4.2f, 1.6f);
      // Intersecting with 1 cuts pixels away and with -1 keeps them. What goes is the upper part
      // of the ring between the arms, where x is within 2.6 of the middle, the ring's inner radius
      // (4.2 - 1.6).
      ring = Intersect(ring, y - 0.0f > 0 ? -1.0f : std::fabs(x) - 2.6f > 0 ? -1.0f : 1.0f);
      float arms = Union(SdBox(x, y, -4.2f, -2.5f, 1.6f, 2.5f, 0.2f), SdBox(x, y, 4.2f, -2.5f, 1.6f, 2.5f, 0.2f));
      return Union(ring, arms);
    }
    case 8: return Union(SdBox(x, y, -2.8f, 0, 1.3f, 5, 1.3f), SdBox(x, y, 2.8f, 0, 1.3f, 5, 1.3f));
    case 9: {
      const float body[] = {0, -6.5f, 2.2f, -3, 2.2f, 3.5f, -2.2f, 3.5f, -2.2f, -3};
      const float fins[] = {-2.2f, 1, -4.2f, 5.5f, 4.2f, 5.5f, 2.2f, 1};
      return Union(SdPolygon(x, y, body, 5), SdPolygon(x, y, fins, 4));
    }
    case 10: return SdCircle(x, y, 0, 0, 5.5f);
    case 11: return SdCircle(x, y, 0, 0, 2.4f);
    case 12: return SdBox(x, y, 0, 0, 4.2f, 4.2f, 0.8f);
    case 13: {
      float pts[16];
      // Even corners lie at radius 6.8 and odd ones at 2, which makes a star of four points,
      // turned by an eighth of pi.
      for (int i = 0; i < 8; ++i) {
        const float a = i * PI / 4 + PI / 8, r = (i & 1) ? 2.0f : 6.8f;
        pts[2 * i] = std::cos(a) * r;
        pts[2 * i + 1] = std::sin(a) * r;
      }
      return SdPolygon(x, y, pts, 8);
    }
    case 14: {
      float d = SdCircle(x, y, -3, 0, 3.2f);
      d = Union(d, SdSegment(x, y, -1, -2, 6, -3.5f, 0.8f));
      d = Union(d, SdSegment(x, y, 0, 0, 7, 0, 0.8f));
      return Union(d, SdSegment(x, y, -1, 2, 6, 3.5f, 0.8f));
    }
    case 15: {
      float d = SdCircle(x, y, 0, 0, 2.6f);
      d = Union(d, SdRing(x, y, 0, 0, 5.6f, 0.45f));
      // The point (4.8, -2.9) is about 5.6 from the centre, so both small discs sit on the ring.
      d = Union(d, SdCircle(x, y, 4.8f, -2.9f, 1.5f));
      return Union(d, SdCircle(x, y, -4.8f, 2.9f, 1.5f));
    }
    // Effect 16 comes here, and so does any unknown number. At y 0.2 the circle is about 3.6 wide
    // to either side, which matches the triangle's base, so the outline runs on smoothly into the
    // tip.
    default: {  // flame: a teardrop pointing up
      const float d = SdCircle(x, y, 0, 2, 4);
      const float pts[] = {-3.6f, 0.2f, 0, -7, 3.6f, 0.2f};
      const float tip = SdPolygon(x, y, pts, 3);
      return Union(d, tip);
    }
  }
}
}  // namespace

// Draws glow, pill and symbol in that order. The pill is 31 by 19 pixels at scale 1, and scale
// must be above zero because the symbol's coordinates are divided by it.
void PaintCapsuleAt(canvas& c, float cx, float cy, int effect, float scale) {
  const rgba body = Hex(CapsuleColour(effect));
  const float hw = 15.5f * scale, hh = 9.5f * scale;
  // A corner radius equal to the half height makes the ends full half circles.
  auto pill = [&](float x, float y) { return SdBox(x, y, cx, cy, hw, hh, hh); };
  // A soft glow of the capsule's colour behind it.
  PaintGlow(c, cx, cy, hw + 2.2f * scale, WithAlpha(body, 0.45f), 2.5f);
  c.Paint(int(cx - hw - 2), int(cy - hh - 2), int(cx + hw + 3), int(cy + hh + 3), [&](float x, float y) {
    const float d = pill(x, y);
    if (d > 0.5f) return rgba{};
    // Shade as a cylinder lying along x.
    const float v = Clamp((y - cy) / hh, -1, 1);
    const float nz = std::sqrt(std::max(0.0f, 1 - v * v));
    float shine = 0;
    // A cylinder along x has no x part in its normal, hence the 0.
    const float k = SphereLight(0, v, nz, 18, &shine);
    // The last 7 pixels at each end are grey caps. At scale 1 they begin 8.5 from the centre,
    // where the dark seam below is drawn too.
    const bool cap = std::fabs(x - cx) > hw - 7 * scale;
    rgba col = cap ? Shade(Hex(0xc8ccd4), k) : Shade(body, k * 1.05f);
    col = AddLight(col, Hex(0xffffff), shine * (cap ? 0.9f : 0.6f));
    if (std::fabs(std::fabs(x - cx) - (hw - 7 * scale)) < 0.6f) col = Shade(col, 0.6f);
    col.A = Cover(d);
    return col;
  });
  // The symbol, bright with a dark edge so it reads on any colour.
  c.Paint(int(cx - 10 * scale), int(cy - 10 * scale), int(cx + 11 * scale), int(cy + 11 * scale),
          [&](float x, float y) {
            // The symbol is measured at its own size and the distance scaled back to canvas
            // pixels, so its edge stays equally sharp at any scale.
            const float d = SymbolSdf(effect, (x - cx) / scale, (y - cy) / scale) * scale;
            if (d > 1.3f) return rgba{};
            // Outside the symbol only the dark edge is drawn, about a pixel wide. The test above
            // drops what lies further out.
            if (d > 0.0f) return Hex(0x101418, 0.7f * Cover(d - 0.9f));
            return Hex(0xffffff, Cover(d));
          });
}

// Variants count from 0 and effects from 1, so variant 15 is effect 16.
void PaintCapsule(canvas& c, int variant) { PaintCapsuleAt(c, c.Width() / 2.0f, c.Height() / 2.0f, variant + 1); }

// Kinds 5 and 6 look alike, and any kind without a case, 1 included, gives the plain ball of
// radius 10.
void PaintBallAt(canvas& c, float cx, float cy, int kind) {
  switch (kind) {
    case 2:
      PaintGlow(c, cx, cy, 9, Hex(0x9ad0ff, 0.35f));
      PaintSphere(c, cx, cy, 6.2f, Hex(0xc8d4e4), 1.0f, 30);
      break;
    case 3: PaintSphere(c, cx, cy, 14.3f, Hex(0xd8b868), 1.0f, 40); break;
    case 4: {
      auto box = [&](float x, float y) { return SdBox(x, y, cx, cy, 7, 7, 1.5f); };
      PaintGlow(c, cx, cy, 11.5f, Hex(0x9ad0ff, 0.3f));
      PaintBevelled(
          c, box,
          [&](float x, float y) {
            // Sampling the noise three times as fast along y stretches its grain sideways, like
            // brushed metal.
            return Shade(Hex(0xb4c0d0), 1.2f - 0.4f * (y - cy + 7) / 14 + 0.1f * (Noise(x, y * 3, 7) - 0.5f));
          },
          2.5f, 0.8f);
      break;
    }
    case 5:
    case 6:
      // An energy ball: white-hot core in a swirling plasma shell.
      PaintGlow(c, cx, cy, 14.5f, Hex(0xff9030, 0.7f), 1.8f);
      c.Paint([&](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        const float r = std::sqrt(dx * dx + dy * dy) / 10;
        if (r >= 1) return rgba{};
        const float a = std::atan2(dy, dx);
        // Three arms that twist with the radius. The angle's factor must be whole, or a seam would
        // show where atan2 jumps from pi to -pi.
        const float swirl = 0.5f + 0.5f * std::sin(a * 3 + r * 9);
        const float heat = Clamp(1.2f - r + 0.25f * swirl - 0.1f, 0, 1);
        // Solid out to 0.7 of the radius, then fading to nothing at the rim, so the ball has no
        // hard edge.
        return WithAlpha(Mix(Hex(0xff5010), Hex(0xfffff0), heat), Smooth(1, 0.7f, r));
      });
      PaintGlow(c, cx, cy, 5, Hex(0xffffff), 1.2f);
      break;
    default:
      PaintGlow(c, cx, cy, 12, Hex(0x9ad0ff, 0.35f));
      PaintSphere(c, cx, cy, 10, Hex(0xc8d4e4), 1.0f, 40);
      break;
  }
}

void PaintBall(canvas& c, int variant) {
  static const int kinds[] = {1, 2, 3, 4, 5};
  PaintBallAt(c, c.Width() / 2.0f, c.Height() / 2.0f, kinds[variant % 5]);
}

namespace {
// Widths in pixels for levels -2 to 2. The flat ones are the whole bat.
const float g_flat_px[5] = {38.3f, 57.8f, 75.0f, 109.4f, 143.8f};
// These cover the middle span only; the two sloping sides come on top.
const float g_curved_px[5] = {0.8f, 20.3f, 37.5f, 70.3f, 101.6f};
}  // namespace

void PaintBatAt(canvas& c, float cx, float cy, int level, bool curved) {
  // Levels beyond -2 to 2 are held at the nearest end, so the tables are never read out of bounds.
  const int k = level + 2 < 0 ? 0 : (level + 2 > 4 ? 4 : level + 2);
  if (!curved) {
    const float hw = g_flat_px[k] / 2, hh = 8;
    auto body = [&](float x, float y) { return SdBox(x, y, cx, cy, hw, hh, 6); };
    PaintGlow(c, cx - hw + 3, cy, 8, Hex(0xff5030, 0.5f));
    PaintGlow(c, cx + hw - 3, cy, 8, Hex(0xff5030, 0.5f));
    c.Paint([&](float x, float y) {
      const float d = body(x, y);
      if (d > 0.5f) return rgba{};
      const float v = Clamp((y - cy) / hh, -1, 1);
      const float nz = std::sqrt(std::max(0.0f, 1 - v * v));
      float shine = 0;
      const float light = 0.55f + 0.6f * SphereLight(0, v, nz, 30, &shine);
      // Positive within the last 7 pixels of either end, negative on the body between. This one
      // value places the caps, the groove and the seam.
      const float end = std::fabs(x - cx) - (hw - 7);
      rgba col;
      if (end > 0)
        col = Shade(Hex(0xd83828), light);  // emitter caps
      else
        col = Shade(Hex(0x98a8c0), light);
      // A groove along the middle with a glowing energy core.
      const float groove = std::fabs(y - cy - 0.5f);
      // Stopping at -1 keeps the groove clear of the seam beside the caps.
      if (end < -1 && groove < 2.6f) col = groove < 1.3f ? Hex(0xa0f0ff) : Hex(0x2a70c0);
      col = AddLight(col, Hex(0xffffff), shine * 0.45f);
      if (std::fabs(end) < 0.7f || d > -0.8f) col = Shade(col, 0.55f);
      col.A = Cover(d);
      return col;
    });
    return;
  }
  // Curved: a middle span with two sides sloping 20 degrees down at the ends.
  float mid = g_curved_px[k] / 2, side = 31;
  const float total = 2 * mid + 2 * side * 0.96f + 15;
  // Shrinks a bat that would be wider than 148 pixels. Level 2 comes to 101.6 + 59.5 + 15 = 176.1
  // and is scaled by 0.84; level 1 comes to 144.8 and keeps its size.
  const float s = total > 148 ? 148 / total : 1;
  mid *= s;
  side *= s;
  // Splits the side's length into its run and its drop: 31 gives 29.8 across and 8.1 down.
  const float sx = side * 0.96f, sy = side * 0.26f;
  // The middle is raised because the ends hang lower. With cy 11 the unscaled shape then covers
  // about y 1 to 21.5, which fits a picture 22 high.
  const float y0 = cy - 3.8f;
  auto sdf = [&](float x, float y) {
    float d = SdSegment(x, y, cx - mid, y0, cx + mid, y0, 6.2f);
    d = Union(d, SdSegment(x, y, cx + mid, y0, cx + mid + sx, y0 + sy, 6.2f));
    return Union(d, SdSegment(x, y, cx - mid, y0, cx - mid - sx, y0 + sy, 6.2f));
  };
  PaintGlow(c, cx - mid - sx, y0 + sy, 6, Hex(0xc060ff, 0.7f));
  PaintGlow(c, cx + mid + sx, y0 + sy, 6, Hex(0xc060ff, 0.7f));
  PaintBevelled(
      c, sdf,
      [&](float x, float) {
        const float t = std::fabs(x - cx) / (mid + sx);
        return Mix(Hex(0x9aa8c0), Hex(0x8a5ad8), Smooth(0.55f, 1.0f, t));
      },
      3.0f, 0.8f);
  c.Paint([&](float x, float y) {
    // Adding 4.2 narrows the stroke's half width from 6.2 to 2, leaving an energy line that
    // follows the bends.
    const float d = sdf(x, y) + 4.2f;
    return WithAlpha(Mix(Hex(0x2a60c0), Hex(0xb0f4ff), Cover(d + 0.9f)), Cover(d));
  });
}

// Variants 0 to 4 become levels -2 to 2, centred for a picture of 150 by 22.
void PaintFlatBat(canvas& c, int variant) { PaintBatAt(c, 75, 11, variant - 2, false); }
void PaintCurvedBat(canvas& c, int variant) { PaintBatAt(c, 75, 11, variant - 2, true); }

namespace {
// The plate covers y0 + 0.5 to y0 + 8.5 around x 9. Callers paint it first so that their own parts
// overlap its top.
void PaintMountBase(canvas& c, float y0) {
  auto base = [&](float x, float y) { return SdBox(x, y, 9, y0 + 4.5f, 8, 4, 2); };
  PaintBevelled(
      c, base, [&](float, float) { return Hex(0x8a929e); }, 1.6f, 0.8f);
  PaintRivet(c, 4, y0 + 4.5f, 1.1f, Hex(0xd0d4dc));
  PaintRivet(c, 14, y0 + 4.5f, 1.1f, Hex(0xd0d4dc));
}
}  // namespace

void PaintCannon(canvas& c, int) {
  PaintMountBase(c, 18.5f);
  // The barrel reaches down to y 20.5, past the mount's top at 19, so the two look joined.
  auto barrel = [&](float x, float y) { return SdBox(x, y, 9, 11, 2.6f, 9.5f, 1.2f); };
  PaintBevelled(
      c, barrel, [&](float x, float) { return Shade(Hex(0x606a78), 0.8f + 0.5f * Smooth(12, 7, x)); }, 1.5f, 0.9f);
  c.Paint([&](float x, float y) { return Hex(0xffd040, Cover(SdBox(x, y, 9, 2.2f, 1.8f, 0.8f, 0.4f))); });
  PaintGlow(c, 9, 2, 4, Hex(0xffc040, 0.6f));
}

void PaintShot(canvas& c, int) {
  PaintGlow(c, 3, 3, 3.1f, Hex(0xffe080), 1.0f);
  PaintGlow(c, 3, 3, 1.6f, Hex(0xffffff), 0.8f);
}

void PaintLauncher(canvas& c, int) {
  PaintMountBase(c, 16.5f);
  for (int i = 0; i < 2; ++i) {
    // The tubes are centred at 5.5 and 12.5 and are 6 wide, which leaves one pixel between them.
    const float x0 = 5.5f + i * 7;
    auto tube = [&](float x, float y) { return SdBox(x, y, x0, 10.5f, 3, 8.5f, 1.5f); };
    PaintBevelled(
        c, tube, [&](float, float y) { return Shade(Hex(0x7a8494), 1.1f - 0.02f * y); }, 1.5f, 0.8f);
    c.Paint([&](float x, float y) { return Hex(0x1a1e24, Cover(SdCircle(x, y, x0, 3.5f, 1.6f))); });
    // The warhead sits slightly lower than the dark mouth, so a dark rim stays visible above it.
    PaintSphere(c, x0, 4.2f, 1.2f, Hex(0xe04030), 0.6f);
  }
}

void PaintRocket(canvas& c, int) {
  const float body[] = {6, 0.8f, 8.6f, 5, 8.6f, 20, 3.4f, 20, 3.4f, 5};
  const float fins[] = {3.4f, 15, 0.6f, 24.5f, 11.4f, 24.5f, 8.6f, 15};
  PaintGlow(c, 6, 23.5f, 3, Hex(0xffa040, 0.8f));
  PaintBevelled(
      c, [&](float x, float y) { return SdPolygon(x, y, fins, 4); }, [&](float, float) { return Hex(0xc83a2a); }, 1.2f,
      0.8f);
  // The body goes over the fins and hides their inner part, so only the tips stick out.
  PaintBevelled(
      c, [&](float x, float y) { return SdPolygon(x, y, body, 5); },
      [&](float x, float) { return Shade(Hex(0xd8dce4), 0.8f + 0.4f * Smooth(8.6f, 4, x)); }, 1.4f, 0.8f);
  c.Paint([&](float x, float y) {
    // Multiplying the two coverages keeps the stripe inside the hull, with smooth edges on both.
    return Hex(0xc83a2a, Cover(std::fabs(y - 6.5f) - 0.9f) * Cover(SdPolygon(x, y, body, 5)));
  });
}

void PaintFlamethrower(canvas& c, int) {
  PaintMountBase(c, 18.5f);
  auto tank = [&](float x, float y) { return SdBox(x, y, 9, 13, 4.2f, 5, 3.5f); };
  PaintBevelled(
      c, tank, [&](float, float) { return Hex(0xc86a2a); }, 1.8f, 0.8f);
  // The nozzle ends at y 10 and the tank begins at y 8, so painting it second makes it grow out of
  // the tank.
  auto nozzle = [&](float x, float y) { return SdBox(x, y, 9, 5, 2, 5, 0.8f); };
  PaintBevelled(
      c, nozzle, [&](float, float) { return Hex(0x5a626e); }, 1.2f, 0.9f);
  PaintGlow(c, 9, 1.5f, 4.5f, Hex(0x40a0ff, 0.8f));
}
