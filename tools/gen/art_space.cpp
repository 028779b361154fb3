// Backdrops: planets with lit surfaces and thin atmospheres, rocky
// asteroids, big coloured suns with coronas, nebula fog and the star sprites
// of the star field.

#include <cmath>

#include "tools/gen/art.h"
#include "tools/gen/shading.h"

namespace {
// Paints the backdrops: planets, asteroids, suns, fog and small stars. Noise gives the surfaces
// their texture, and its seed comes from the planet table or the variant, so variants differ.
// Round bodies get a normal from the pixel's place on the disc and are shaded with it, while halos
// are separate glows painted before or after the body. Except for the small stars, which follow
// the canvas size, everything is laid out around (50, 50) for a picture of about 100 by 100.
constexpr float PI = 3.14159265f;

// One row describes one planet. Style picks the surface pattern and also the extras in
// PaintPlanet: the ring for 5, the night glow for 4 and the stronger shine for 0 and 3.
struct planet_look {
  uint32_t Dark, Light, Atmosphere;
  int Style;  // 0 continents, 1 bands, 2 craters, 3 ice, 4 lava, 5 ringed bands
  uint32_t Seed;
};
const planet_look g_planets[6] = {{0x123a7a, 0x3a9a4a, 0x70b0ff, 0, 801}, {0x9a6a3a, 0xe8c89a, 0xffd8a0, 1, 802},
                                  {0x5a3028, 0xb87058, 0xff9070, 2, 803}, {0x6a8aa8, 0xe8f4ff, 0xc0e8ff, 3, 804},
                                  {0x2a0806, 0xff6a10, 0xff5020, 4, 805}, {0x5a4a8a, 0xc8b8e8, 0xb0a0ff, 5, 806}};

// Takes u and v as the place on the disc, -1 to 1, and lon as the longitude there. Sampling noise
// by lon squeezes the pattern toward the edge, so the disc looks like a ball.
rgba SurfaceColour(const planet_look& p, float u, float v, float lon) {
  const rgba dark = Hex(p.Dark), light = Hex(p.Light);
  switch (p.Style) {
    case 0: {
      const float n = Fbm(lon * 2.2f, v * 3 + 4, 5, p.Seed);
      rgba sea = Mix(dark, Hex(0x2060b0), 0.4f);
      rgba land = Mix(light, Hex(0x8a7a40), Fbm(lon * 5, v * 5, 3, p.Seed + 1));
      rgba col = n > 0.52f ? land : sea;
      if (std::fabs(v) > 0.82f) col = Hex(0xf0f4ff);  // ice caps
      const float cloud = Fbm(lon * 3 + 9, v * 6, 4, p.Seed + 2);
      // Clouds are mixed in last so that they also drift over the ice caps.
      return Mix(col, Hex(0xffffff), Smooth(0.55f, 0.75f, cloud) * 0.8f);
    }
    case 1:
    case 5: {
      // The sine alone gives about four and a half bands from pole to pole, and the noise bends
      // them.
      const float band = std::sin(v * 14 + 3 * Fbm(lon * 2, v * 4, 4, p.Seed)) * 0.5f + 0.5f;
      return Mix(dark, light, band);
    }
    case 2: {
      rgba col = Mix(dark, light, Fbm(lon * 3, v * 3, 5, p.Seed));
      // Restarted from the same seed for each pixel, so all pixels agree on the craters. The order
      // and number of draws must not depend on the pixel.
      random_source rnd(p.Seed);
      for (int i = 0; i < 14; ++i) {
        const float cu = rnd.Range(-0.9f, 0.9f), cv = rnd.Range(-0.9f, 0.9f), cr = rnd.Range(0.05f, 0.16f);
        // Distance in crater radii: the floor brightens from 0.75 in the middle to 1 at the wall,
        // and a lighter rim follows out to 1.25.
        const float d = std::sqrt((u - cu) * (u - cu) + (v - cv) * (v - cv)) / cr;
        if (d < 1)
          col = Shade(col, 0.75f + 0.25f * d);
        else if (d < 1.25f)
          col = Shade(col, 1.15f);
      }
      return col;
    }
    case 3: {
      const float n = Fbm(lon * 4, v * 4, 5, p.Seed);
      rgba col = Mix(dark, light, 0.4f + 0.6f * n);
      // Cracks run where the noise crosses 0.5, which traces thin winding lines.
      const float crack = std::fabs(Fbm(lon * 3 + 2, v * 3, 4, p.Seed + 5) - 0.5f);
      return crack < 0.02f ? Shade(dark, 0.8f) : col;
    }
    default: {
      const float n = Fbm(lon * 3, v * 3, 5, p.Seed);
      const float crack = std::fabs(n - 0.5f);
      // With n at 0.52 the crack value is 0.02, so the colour is 60 percent of the way to yellow.
      return crack < 0.05f ? Mix(light, Hex(0xffe060), 1 - crack / 0.05f) : Mix(dark, Hex(0x4a1a10), n);
    }
  }
}
}  // namespace

void PaintPlanet(canvas& c, int variant) {
  const planet_look& p = g_planets[variant % 6];
  const bool ringed = p.Style == 5;
  // The ring reaches 1.62 radii, which is 48.6 at radius 30 and just fits. At 42 it would run off
  // the picture.
  const float cx = 50, cy = 50, r = ringed ? 30 : 42;
  auto ring = [&](bool front) {
    c.Paint([&](float x, float y) {
      // A tilted ring: an ellipse in the picture plane.
      const float dx = x - cx, dy = (y - cy) * 3.2f + dx * 0.55f;
      // The factor 3.2 flattens the circle into an ellipse, and the share of dx tilts it.
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d < r * 1.2f || d > r * 1.62f) return rgba{};
      // The split follows the ring's long axis, since 0.55 / 3.2 is about 0.17. Change the tilt
      // and this has to change with it.
      const bool is_front = (y - cy) + dx * 0.17f > 0;
      if (is_front != front) return rgba{};
      if (!front && SdCircle(x, y, cx, cy, r) < 0) return rgba{};
      const float t = (d - r * 1.2f) / (r * 0.42f);
      const float bands = 0.55f + 0.45f * std::sin(t * 19);
      return Hex(0xe0d0b0, bands * 0.8f * Smooth(0, 0.1f, t) * Smooth(1, 0.9f, t));
    });
  };
  // The far half goes down before the glow and the disc, the near half after them, so the ring
  // seems to pass around the planet.
  if (ringed) ring(false);
  PaintGlow(c, cx, cy, r + 7, WithAlpha(Hex(p.Atmosphere), 0.55f), 3);
  c.Paint([&](float x, float y) {
    const float d = SdCircle(x, y, cx, cy, r);
    if (d > 0.5f) return rgba{};
    const float u = (x - cx) / r, v = (y - cy) / r;
    // Smoothed pixels just outside the disc would give a negative value here, so it is held at 0.
    const float nz = std::sqrt(std::max(0.0f, 1 - u * u - v * v));
    const float lon = std::atan2(u, nz);
    rgba col = SurfaceColour(p, u, v, lon);
    float shine = 0;
    const float k = SphereLight(u, v, nz, 30, &shine);
    col = Shade(col, k * 1.05f);
    if (p.Style == 4) col = AddLight(col, Hex(0xff5010), 0.25f * (1 - k));  // lava glows on the night side
    // The haze gathers at the edge: nothing at the centre, 0.18 where nz is 0.5 and 1 at the rim,
    // before the factor 0.7.
    col = AddLight(col, Hex(p.Atmosphere), std::pow(1 - nz, 2.5f) * 0.7f);
    col = AddLight(col, Hex(0xffffff), shine * (p.Style == 0 || p.Style == 3 ? 0.35f : 0.12f));
    col.A = Cover(d);
    return col;
  });
  if (ringed) ring(true);
}

void PaintAsteroid(canvas& c, int variant) {
  const float cx = 50, cy = 50;
  const uint32_t seed = 900 + variant;
  auto sdf = [&](float x, float y) {
    const float dx = x - cx, dy = y - cy;
    const float a = std::atan2(dy, dx);
    // The noise is read along a circle, not by the raw angle, so the outline closes without a step
    // where the angle wraps.
    const float lump = 30 + 9 * (Fbm(std::cos(a) * 1.3f + 5, std::sin(a) * 1.3f + 5, 3, seed) - 0.5f) * 2 +
                       (variant ? 6 * std::cos(2 * a) : 0);
    return std::sqrt(dx * dx + dy * dy) - lump;
  };
  const rgba base = Hex(variant ? 0x7a6a5a : 0x6a6a70);
  c.Paint([&](float x, float y) {
    const float d = sdf(x, y);
    if (d > 0.5f) return rgba{};
    // Height from noise; light from its slope.
    auto hgt = [&](float px, float py) {
      const float dist = -sdf(px, py);
      // The part taken from the distance stops growing 14 pixels in, so the body slopes near its
      // edge and only the noise shapes its middle.
      return Fbm(px * 0.08f, py * 0.08f, 5, seed) * 8 + std::min(dist, 14.0f) * 0.8f;
    };
    // Differences across two pixels give the slope, which the next line compares with the light's
    // direction.
    const float hx = hgt(x + 1, y) - hgt(x - 1, y), hy = hgt(x, y + 1) - hgt(x, y - 1);
    const float light = Clamp(0.7f - (hx * LIGHT_X + hy * LIGHT_Y) * 0.35f, 0.1f, 1.4f);
    rgba col = Shade(base, light * (0.8f + 0.4f * Noise(x * 0.5f, y * 0.5f, seed)));
    // Craters.
    random_source rnd(seed);
    // The generator restarts for each pixel, as with the planet's craters, so the same seven pits
    // come out everywhere.
    for (int i = 0; i < 7; ++i) {
      const float px = cx + rnd.Range(-20, 20), py = cy + rnd.Range(-20, 20), pr = rnd.Range(3, 7);
      const float e = SdCircle(x, y, px, py, pr);
      // The half lying toward LIGHT gets 0.76 and the other 1.12, the reverse of a bump, so it
      // reads as a hollow.
      if (e < 0)
        col = Shade(col, 0.7f + 0.3f * ((x - px) * LIGHT_X + (y - py) * LIGHT_Y < 0 ? 1.4f : 0.2f));
      else if (e < 1.2f)
        col = Shade(col, 1.12f);
    }
    col.A = Cover(d);
    return col;
  });
}

void PaintBigStar(canvas& c, int variant) {
  static const uint32_t cores[] = {0xfff4d0, 0xc0d8ff, 0xffb070, 0xff7050, 0xd0ffe8, 0xffe0ff};
  static const uint32_t coronas[] = {0xffc040, 0x4080ff, 0xff7010, 0xff2010, 0x40ffa0, 0xc060ff};
  const float cx = 50, cy = 50;
  PaintGlow(c, cx, cy, 49, Hex(coronas[variant % 6], 1.0f), 1.5f, 1.4f);
  PaintGlow(c, cx, cy, 32, Hex(coronas[variant % 6], 1.0f), 1.2f, 1.2f);
  c.PaintAdd([&](float x, float y) {
    const float dx = x - cx, dy = y - cy;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r > 48) return rgba{};
    const float a = std::atan2(dy, dx);
    // The noise changes quickly with the angle and slowly with the radius, which draws it out into
    // rays.
    const float streak = Fbm(a * 3 + 10, r * 0.05f, 3, 950 + variant);
    return Hex(coronas[variant % 6], Clamp(std::pow(1 - r / 48, 1.3f) * streak * 1.2f, 0, 1));
  });
  // Three sizes of disc: radius 19, 21.5 or 24.
  const float rr = 19 + variant % 3 * 2.5f;
  c.Paint([&](float x, float y) {
    const float d = SdCircle(x, y, cx, cy, rr);
    if (d > 0.5f) return rgba{};
    const float u = (x - cx) / rr, v = (y - cy) / rr;
    const float nz = std::sqrt(std::max(0.0f, 1 - u * u - v * v));
    const float gran = Fbm(x * 0.3f, y * 0.3f, 4, 960 + variant);
    // The middle shows the core colour and the edge falls back toward the corona's, which rounds
    // the disc.
    rgba col = Mix(Hex(coronas[variant % 6]), Hex(cores[variant % 6]), 0.35f + 0.65f * nz);
    col = Shade(col, 0.9f + 0.25f * gran);
    col.A = Cover(d);
    return col;
  });
  PaintGlow(c, cx, cy, rr * 1.2f, Hex(0xffffff, 0.5f), 2);
}

void PaintFog(canvas& c, int variant) {
  static const uint32_t tints[][2] = {
      {0x6040c0, 0xd060a0}, {0x2080c0, 0x40e0c0}, {0xc04030, 0xf0a040}, {0x3050a0, 0xa0a0ff}};
  // Steps of 7 keep one variant's two noise seeds apart from those of the next.
  const uint32_t seed = 1000 + variant * 7;
  c.Paint([&](float x, float y) {
    const float dx = (x - 50) / 49, dy = (y - 50) / 49;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r >= 1) return rgba{};
    const float n = Fbm(x * 0.035f, y * 0.035f, 6, seed);
    const float m = Fbm(x * 0.05f + 3, y * 0.05f, 4, seed + 1);
    const float mask = std::pow(Smooth(1.0f, 0.35f, r), 0.9f);
    // Noise below 0.25 leaves clear gaps and above about 0.58 gives full density. The mask then
    // fades the cloud out before the picture's border.
    const float a = Clamp((n - 0.25f) * 3.0f, 0, 1) * mask;
    return WithAlpha(Mix(Hex(tints[variant % 4][0]), Hex(tints[variant % 4][1]), m), a);
  });
  random_source rnd(seed);
  for (int i = 0; i < 6; ++i)
    PaintGlow(c, rnd.Range(25, 75), rnd.Range(25, 75), rnd.Range(1.5f, 3), Hex(0xffffff, 0.8f));
}

void PaintStar(canvas& c, int variant) {
  // The star field's sprites: a small, a middle and a bright star.
  const float cx = c.Width() / 2.0f, cy = c.Height() / 2.0f;
  const float size = variant == 0 ? 7 : variant == 1 ? 13 : 22;
  PaintGlow(c, cx, cy, size, Hex(0xe8f0ff, 0.8f), 2.4f);
  c.PaintAdd([&](float x, float y) {
    // Each ray is a narrow bell across its axis that tapers to nothing at 1.1 times the size; the
    // sum of both is clamped where they cross.
    const float dx = std::fabs(x - cx), dy = std::fabs(y - cy);
    const float l = size * 1.1f;
    const float f =
        std::exp(-dy * dy / 0.6f) * Clamp(1 - dx / l, 0, 1) + std::exp(-dx * dx / 0.6f) * Clamp(1 - dy / l, 0, 1);
    return Hex(0xffffff, Clamp(f, 0, 1) * 0.9f);
  });
  PaintGlow(c, cx, cy, size * 0.3f, Hex(0xffffff), 1);
  (void)PI;
}
