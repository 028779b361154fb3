// Particles and effects. Most are near-white glows so that the key frames'
// colours tint them; fire, explosions and flares carry their own colours.
// Everything fades to full transparency well inside its picture.

#include <cmath>

#include "tools/gen/art.h"
#include "tools/gen/shading.h"

namespace {
// Paints particles and effects as soft shapes whose alpha comes from distance, angle and noise.
// Most painters take the distance from a fixed centre, turn it into brightness or heat, and return
// a colour whose alpha falls away toward the rim. PaintRays supplies the star shapes for several
// of them, and glows are laid under or over the rays for a bright core. Positions are mostly fixed
// pixel values, so a painter has to be given a canvas of the size it was laid out for. Variants
// select seeds, tints or whole shapes.
constexpr float PI = 3.14159265f;

// Rays of a star burst: n spikes of length len with angular sharpness.
void PaintRays(canvas& c, float cx, float cy, int n, float len, float width, const rgba& col, float phase = 0) {
  c.PaintAdd([&](float x, float y) {
    const float dx = x - cx, dy = y - cy;
    const float r = std::sqrt(dx * dx + dy * dy);
    // Besides ending the rays at len, this keeps 1 - r / len positive; a negative base with the
    // power 1.6 would give NaN.
    if (r >= len) return rgba{};
    const float a = std::atan2(dy, dx) + phase;
    // The absolute cosine peaks n times per turn and matches up where atan2 jumps from pi to -pi,
    // for odd n as well. Width must be above 0, and smaller means thinner: 0.2 raises the cosine
    // to the 5th power, 0.06 to about the 17th.
    const float spike = std::pow(std::fabs(std::cos(a * n / 2)), 1.0f / width);
    const float f = spike * std::pow(1 - r / len, 1.6f);
    return WithAlpha(col, f * col.A);
  });
}
}  // namespace

void PaintSpark(canvas& c, int) { PaintGlow(c, 2, 2, 2.0f, Hex(0xffffff), 0.8f); }

void PaintDebris(canvas& c, int variant) {
  random_source rnd(200 + variant);
  float pts[12];
  // Five or six corners by turns; six fill pts exactly, so a higher count needs a larger array.
  const int n = 5 + variant % 2;
  for (int i = 0; i < n; ++i) {
    // The jitter stays below half the spacing between corners. Even with six, 1.05 - 0.6 leaves
    // 0.45 radians, so the corners keep their order and the outline does not cross itself.
    const float a = i * 2 * PI / n + rnd.Range(-0.3f, 0.3f);
    const float r = rnd.Range(3.6f, 5.4f);
    pts[2 * i] = 6 + std::cos(a) * r;
    pts[2 * i + 1] = 6 + std::sin(a) * r;
  }
  static const uint32_t tones[] = {0xb0b4bc, 0x9098a4, 0xc8c0b0, 0xa0a8b0};
  auto sdf = [&](float x, float y) { return SdPolygon(x, y, pts, n); };
  PaintBevelled(
      c, sdf, [&](float x, float y) { return Shade(Hex(tones[variant & 3]), 1.05f + 0.25f * Noise(x, y, variant)); },
      1.5f, 0.9f);
}

void PaintSmokePuff(canvas& c, int) {
  const float cx = c.Width() / 2.0f, cy = c.Height() / 2.0f;
  // A wide cloud under a smaller, whiter one makes the middle denser than the edge. Different
  // seeds keep their billows from lining up.
  PaintCloud(c, cx, cy, 26, Hex(0xe8e8ec, 1.0f), 300, 2.4f, 0.11f);
  PaintCloud(c, cx, cy, 18, Hex(0xffffff, 0.8f), 301, 1.6f, 0.16f);
}

void PaintFlame(canvas& c, int variant) {
  const float cx = 12, cy = 12;
  c.Paint([&](float x, float y) {
    const float dx = x - cx, dy = y - cy;
    const float r = std::sqrt(dx * dx + dy * dy) / 11.5f;
    if (r >= 1) return rgba{};
    const float n = Fbm(x * 0.25f, y * 0.25f, 3, 400 + variant);
    // Heat falls with distance and the noise makes the flame uneven. With n = 0.5 the centre gives
    // 1.1, clamped to 1, and halfway out it is 0.5 * 1.1 = 0.55.
    const float heat = Clamp((1 - r) * (0.8f + 0.6f * n), 0, 1);
    // Both ramps meet at 0xffd040 when heat is 0.7, so no seam shows; change that colour in both
    // places.
    rgba col = heat > 0.7f ? Mix(Hex(0xffd040), Hex(0xfffff0), (heat - 0.7f) / 0.3f)
                           : Mix(Hex(0xc02800), Hex(0xffd040), heat / 0.7f);
    return WithAlpha(col, Smooth(0, 0.45f, heat) * (1 - r * r));
  });
}

void PaintSparkle(canvas& c, int) {
  PaintGlow(c, 8, 8, 7.5f, Hex(0xffffff, 0.8f), 2.2f);
  PaintRays(c, 8, 8, 4, 7.8f, 0.12f, Hex(0xffffff));
}

void PaintBurst(canvas& c, int) {
  c.PaintAdd([&](float x, float y) {
    const float d = SdCircle(x, y, 12, 12, 8.5f);
    // The ring's falloff is still about 0.066 at 12 px from the centre, so the second factor
    // brings it to nothing at 11.8 and avoids a visible cut at the picture's border.
    const float f = std::exp(-d * d / 4.5f) * Smooth(11.8f, 10, std::sqrt((x - 12) * (x - 12) + (y - 12) * (y - 12)));
    return Hex(0xffffff, f);
  });
  PaintGlow(c, 12, 12, 6, Hex(0xffffff, 0.5f));
}

// Twelve small effect cells, all near white: glow, ring, 4- and 6-point
// stars, cross, streak, sparkle, plasma, shards, halo, spiral, dust.
void PaintFxCell(canvas& c, int variant) {
  const float cx = 12, cy = 12;
  switch (variant) {
    case 0: PaintGlow(c, cx, cy, 11.5f, Hex(0xffffff), 2.5f); break;
    case 1:
      c.PaintAdd([&](float x, float y) {
        const float d = SdRing(x, y, cx, cy, 8, 1.2f);
        // The comparison acts as 0 or 1 and ends the outer glow 3 px beyond the ring, where it has
        // already dropped to about 0.04.
        return Hex(0xffffff, Cover(d) * 0.9f + std::exp(-std::max(0.0f, d) / 1.5f) * 0.3f * (d < 3));
      });
      break;
    case 2:
      PaintRays(c, cx, cy, 4, 11.5f, 0.08f, Hex(0xffffff));
      PaintGlow(c, cx, cy, 5, Hex(0xffffff));
      break;
    case 3:
      PaintRays(c, cx, cy, 6, 11.5f, 0.1f, Hex(0xffffff));
      PaintGlow(c, cx, cy, 5, Hex(0xffffff));
      break;
    case 4:
      c.PaintAdd([&](float x, float y) {
        const float d = Union(SdSegment(x, y, 3, cy, 21, cy, 1.2f), SdSegment(x, y, cx, 3, cx, 21, 1.2f));
        const float fade = Smooth(11.5f, 4, std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)));
        return Hex(0xffffff, Cover(d) * fade);
      });
      break;
    case 5:  // a streak along y, for trails
      c.PaintAdd([&](float x, float y) {
        const float w = std::exp(-(x - cx) * (x - cx) / 3.0f);
        // Fades in over the first 6 px and out over the last 10, so the streak has a short end and
        // a long one.
        const float l = Smooth(0, 6, y) * Smooth(24, 14, y);
        return Hex(0xffffff, w * l);
      });
      break;
    case 6:
      PaintGlow(c, cx, cy, 9, Hex(0xffffff, 0.7f));
      PaintRays(c, cx, cy, 8, 11.5f, 0.2f, Hex(0xffffff), 0.2f);
      break;
    case 7:  // plasma blob
      c.Paint([&](float x, float y) {
        const float r = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / 11;
        if (r >= 1) return rgba{};
        const float n = Fbm(x * 0.3f, y * 0.3f, 3, 510);
        // Subtracting 0.2 removes the faint outer part, and since the noise shifts where that
        // happens, the blob's edge comes out ragged.
        return Hex(0xffffff, Clamp((1 - r) * (0.6f + n) - 0.2f, 0, 1));
      });
      break;
    case 8: {  // shards flying out
      random_source rnd(520);
      for (int i = 0; i < 6; ++i) {
        // Shards are spaced 60 degrees apart and each is turned by up to 0.3 radians, too little
        // for neighbours to swap places.
        const float a = i * PI / 3 + rnd.Range(-0.3f, 0.3f);
        const float r0 = rnd.Range(3, 5), r1 = rnd.Range(8, 11);
        c.PaintAdd([&](float x, float y) {
          const float d = SdSegment(x, y, cx + std::cos(a) * r0, cy + std::sin(a) * r0, cx + std::cos(a) * r1,
                                    cy + std::sin(a) * r1, 0.7f);
          return Hex(0xffffff, Cover(d));
        });
      }
      break;
    }
    case 9:  // soft halo
      c.PaintAdd([&](float x, float y) {
        const float d = SdCircle(x, y, cx, cy, 7);
        // Adding 7 back to d gives the distance from the centre, which the fade needs in order to
        // end at 11.8 px.
        return Hex(0xffffff, std::exp(-d * d / 6.0f) * Smooth(11.8f, 9, d + 7));
      });
      break;
    case 10:  // spiral
      c.PaintAdd([&](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        const float r = std::sqrt(dx * dx + dy * dy);
        if (r > 11) return rgba{};
        const float a = std::atan2(dy, dx);
        // The absolute sine gives four arms, and the term in r winds them by about 3 radians
        // between the centre and the rim. The sixth power below thins them.
        const float s = std::fabs(std::sin(a * 2 + r * 0.55f));
        return Hex(0xffffff, std::pow(s, 6.0f) * (1 - r / 11));
      });
      break;
    default: {  // dust
      random_source rnd(530);
      // Centres from 4 to 20 and radii up to 3 keep the specks between 1 and 23 px.
      for (int i = 0; i < 9; ++i) PaintGlow(c, rnd.Range(4, 20), rnd.Range(4, 20), rnd.Range(1.5f, 3), Hex(0xffffff));
      break;
    }
  }
}

void PaintExplosion(canvas& c, int variant) {
  const float cx = 25, cy = 25;
  c.Paint([&](float x, float y) {
    const float dx = x - cx, dy = y - cy;
    const float r = std::sqrt(dx * dx + dy * dy) / 23.5f;
    if (r >= 1) return rgba{};
    const float n = Fbm(x * 0.09f, y * 0.09f, 5, 600 + variant);
    // Noise shifts the heat by up to about half, so the fireball's edge is irregular. With n =
    // 0.5, halfway out gives 1.25 - 0.7 = 0.55, in the orange to yellow ramp, and near r = 0.9 it
    // reaches 0.
    const float heat = Clamp(1.25f - r * 1.4f + (n - 0.5f) * 1.1f, 0, 1);
    rgba col;
    if (heat > 0.75f)
      col = Mix(Hex(0xffe070), Hex(0xfffff4), (heat - 0.75f) / 0.25f);
    else if (heat > 0.4f)
      col = Mix(Hex(0xf06010), Hex(0xffe070), (heat - 0.4f) / 0.35f);
    else
      col = Mix(Hex(0x401008), Hex(0xf06010), heat / 0.4f);
    // The heat term hides cold gaps, while the radius term fades out hot patches that noise pushes
    // close to the rim.
    const float a = Smooth(0.02f, 0.3f, heat) * Smooth(1.0f, 0.75f, r);
    return WithAlpha(col, a);
  });
  PaintGlow(c, cx, cy, 14, Hex(0xfff0c0, 0.6f));
}

void PaintFlare(canvas& c, int variant) {
  static const uint32_t tints[] = {0xffffff, 0x80c0ff, 0xffb050, 0x90ff90, 0xff70d0, 0xb090ff, 0xffe070};
  const rgba tint = Hex(tints[variant % 7]);
  const float cx = 25, cy = 25;
  PaintGlow(c, cx, cy, 24, WithAlpha(tint, 0.55f), 2.6f);
  // Odd variants get six rays and even ones four, each variant turned a further 0.2 radians so the
  // flares differ in more than tint.
  PaintRays(c, cx, cy, variant % 2 ? 6 : 4, 24, 0.06f, WithAlpha(tint, 0.9f), variant * 0.2f);
  if (variant >= 4) {
    c.PaintAdd([&](float x, float y) {
      const float d = SdRing(x, y, cx, cy, 14, 0.8f);
      return WithAlpha(tint, 0.35f * std::exp(-std::max(0.0f, d) * 0.8f) * (d < 4));
    });
  }
  // The white core goes on last, so the middle stays bright whatever the tint.
  PaintGlow(c, cx, cy, 8, Hex(0xffffff), 1.5f);
}

void PaintSmoke(canvas& c, int variant) {
  // Variant 0 is the paler smoke and other values the darker. The second layer is smaller and
  // white, which lightens the middle.
  PaintCloud(c, 25, 25, 24, Hex(variant ? 0xb0b0b8 : 0xd8d8dc, 1.0f), 700 + variant, 2.4f, 0.09f);
  PaintCloud(c, 25, 25, 16, Hex(0xffffff, 0.7f), 710 + variant, 1.5f, 0.14f);
}
