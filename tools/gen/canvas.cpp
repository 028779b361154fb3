/*
 * Blends colours into a grid of float pixels, one pixel at a time. Blit and BlitScaled both go
 * through Blend, so clipping and the source-over rule live in one place, while Add is the separate
 * path for light. New pixels start fully clear, which lets pictures be painted alone and
 * composited later.
 */
#include "tools/gen/canvas.h"

#include <algorithm>
#include <cmath>

static float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

rgba Hex(uint32_t rgb, float alpha) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}

rgba Mix(const rgba& a, const rgba& b, float t) {
  return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t, a.A + (b.A - a.A) * t};
}

rgba Shade(const rgba& c, float k) { return {Clamp01(c.R * k), Clamp01(c.G * k), Clamp01(c.B * k), c.A}; }

rgba WithAlpha(const rgba& c, float alpha) { return {c.R, c.G, c.B, Clamp01(alpha)}; }

rgba AddLight(const rgba& c, const rgba& tint, float k) {
  return {Clamp01(c.R + tint.R * k), Clamp01(c.G + tint.G * k), Clamp01(c.B + tint.B * k), c.A};
}

canvas::canvas(int width, int height) : W(width), H(height), Pixels(size_t(width) * height) {}

void canvas::Blend(int x, int y, const rgba& c, float coverage) {
  if (x < 0 || y < 0 || x >= W || y >= H) return;
  const float sa = Clamp01(c.A * coverage);
  // Leaving here also keeps the divisor a below above zero, even on a clear pixel.
  if (sa <= 0) return;
  rgba& d = At(x, y);
  const float da = d.A * (1 - sa);
  const float a = sa + da;
  // Straight colours must be weighted by alpha and divided back. Half-covering white over opaque
  // black gives sa 0.5, da 0.5, a 1 and so 0.5 grey.
  d.R = (c.R * sa + d.R * da) / a;
  d.G = (c.G * sa + d.G * da) / a;
  d.B = (c.B * sa + d.B * da) / a;
  d.A = a;
}

void canvas::Add(int x, int y, const rgba& c) {
  if (x < 0 || y < 0 || x >= W || y >= H) return;
  rgba& d = At(x, y);
  // Light added onto a transparent pixel keeps its own colour and alpha.
  const float k = Clamp01(c.A);
  if (d.A <= 0) {
    d = {c.R, c.G, c.B, k};
    return;
  }
  const float a = std::max(d.A, k);
  // Same weighting as Blend, but the old light is not reduced: 0.2 opaque plus 0.5 at alpha 0.5
  // gives 0.45.
  d.R = Clamp01((d.R * d.A + c.R * k) / a);
  d.G = Clamp01((d.G * d.A + c.G * k) / a);
  d.B = Clamp01((d.B * d.A + c.B * k) / a);
  d.A = a;
}

void canvas::Blit(const canvas& src, int x, int y) {
  for (int j = 0; j < src.H; ++j)
    for (int i = 0; i < src.W; ++i) Blend(x + i, y + j, src.At(i, j));
}

void canvas::BlitScaled(const canvas& src, float x, float y, float s) {
  const int w = int(std::lround(src.W * s)), h = int(std::lround(src.H * s));
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // Average the source pixels under this target pixel (alpha-weighted).
      const float sx0 = i / s, sx1 = (i + 1) / s, sy0 = j / s, sy1 = (j + 1) / s;
      const int ix0 = int(sx0), iy0 = int(sy0);
      // Spans at least one source column, so enlarging repeats pixels. At s = 2 target 1 reads
      // column 0; at s = 0.5 it reads columns 2 and 3.
      const int ix1 = std::max(ix0 + 1, std::min(src.W, int(std::ceil(sx1))));
      const int iy1 = std::max(iy0 + 1, std::min(src.H, int(std::ceil(sy1))));
      float r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int v = iy0; v < iy1 && v < src.H; ++v)
        for (int u = ix0; u < ix1 && u < src.W; ++u) {
          const rgba& p = src.At(u, v);
          r += p.R * p.A;
          g += p.G * p.A;
          b += p.B * p.A;
          a += p.A;
          ++n;
        }
      if (n == 0 || a <= 0) continue;
      // Colour is divided by the summed alpha but alpha by the pixel count, so clear neighbours
      // soften an edge without darkening it. Fractions of x and y are dropped.
      Blend(int(x) + i, int(y) + j, {r / a, g / a, b / a, a / n});
    }
}

void canvas::Fill(const rgba& c) { std::fill(Pixels.begin(), Pixels.end(), c); }
