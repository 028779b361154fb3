/*
 * Painters for spheres, glows and clouds turn a pixel's distance from a centre into colour and
 * alpha. PaintSphere rebuilds the surface normal from that distance and has SphereLight give
 * brightness and highlight; PaintRivet reuses it with fixed gloss. PaintCloud takes its alpha from
 * Fbm noise, while PaintGlow runs its own clipped pixel loop because it adds light instead of
 * covering.
 */
#include "tools/gen/shading.h"

#include <algorithm>

float SphereLight(float nx, float ny, float nz, float shininess, float* shine) {
  const float lx = -0.45f, ly = -0.6f, lz = 0.66f;  // normalised enough
  const float diff = std::max(0.0f, nx * lx + ny * ly + nz * lz);
  // Blinn half vector between the light and the viewer (0, 0, 1).
  float hx = lx, hy = ly, hz = lz + 1;
  const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
  hx /= hl;
  hy /= hl;
  hz /= hl;
  const float nh = std::max(0.0f, nx * hx + ny * hy + nz * hz);
  if (shine) *shine = std::pow(nh, shininess);
  // A side turned from the light keeps 0.25, and one facing it reaches about 1.15.
  return 0.25f + 0.9f * diff;
}

void PaintSphere(canvas& c, float cx, float cy, float r, const rgba& base, float gloss, float shininess) {
  c.Paint(int(cx - r - 2), int(cy - r - 2), int(cx + r + 3), int(cy + r + 3), [&](float x, float y) {
    const float d = SdCircle(x, y, cx, cy, r);
    if (d > 0.5f) return rgba{};
    const float u = (x - cx) / r, v = (y - cy) / r;
    // The soft edge reaches half a pixel past r, where the sum passes 1: r = 10 and d = 0.5 give
    // 1.1025. The cap keeps the square root below from becoming NaN.
    const float n2 = std::min(1.0f, u * u + v * v);
    const float nz = std::sqrt(1 - n2);
    float shine = 0;
    const float k = SphereLight(u, v, nz, shininess, &shine);
    rgba col = Shade(base, k);
    // Light bounced from below keeps the dark side from going flat.
    col = AddLight(col, base, 0.25f * Smooth(0.3f, 1.0f, v) * (1 - nz));
    col = AddLight(col, Hex(0xffffff), shine * gloss);
    col.A = base.A * Cover(d);
    return col;
  });
}

void PaintGlow(canvas& c, float cx, float cy, float r, const rgba& colour, float power, float strength) {
  const int x0 = int(cx - r - 1), y0 = int(cy - r - 1), x1 = int(cx + r + 2), y1 = int(cy + r + 2);
  for (int y = std::max(0, y0); y < std::min(c.Height(), y1); ++y)
    for (int x = std::max(0, x0); x < std::min(c.Width(), x1); ++x) {
      const float d = std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy));
      // Keeps the base of the power above zero. Halfway out, power 2 leaves a quarter of the
      // strength.
      if (d >= r) continue;
      const float f = std::pow(1 - d / r, power) * strength;
      c.Add(x, y, WithAlpha(colour, f * colour.A));
    }
}

void PaintCloud(canvas& c, float cx, float cy, float r, const rgba& colour, uint32_t seed, float density, float scale) {
  c.Paint(int(cx - r), int(cy - r), int(cx + r + 1), int(cy + r + 1), [&](float x, float y) {
    const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r;
    if (d >= 1) return rgba{};
    const float n = Fbm(x * scale, y * scale, 5, seed);
    const float mask = std::pow(1 - d, 1.5f);
    // Noise below 0.35 leaves clear gaps, 0.6 gives 0.55, and from about 0.8 the cloud is full.
    const float a = Clamp((n - 0.35f) * 2.2f, 0, 1) * mask * density;
    return WithAlpha(Shade(colour, 0.75f + 0.5f * n), a * colour.A);
  });
}

void PaintRivet(canvas& c, float x, float y, float r, const rgba& base) { PaintSphere(c, x, y, r, base, 0.6f, 12); }
