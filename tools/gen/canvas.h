#pragma once
// A floating-point RGBA picture and the few compositing operations the
// generator needs. Colours are straight (not premultiplied) with alpha in
// [0, 1]; painting composites source-over. Everything is deterministic: the
// same calls give the same pixels on every run.

#include <cstddef>
#include <cstdint>
#include <vector>

struct rgba {
  float R = 0, G = 0, B = 0, A = 0;
};

// 0xRRGGBB with the given alpha.
rgba Hex(uint32_t rgb, float alpha = 1.0f);
rgba Mix(const rgba& a, const rgba& b, float t);
// Colour times k (alpha unchanged), clamped to [0, 1].
rgba Shade(const rgba& c, float k);
rgba WithAlpha(const rgba& c, float alpha);
// Adds light: c + k * tint (alpha unchanged), clamped.
rgba AddLight(const rgba& c, const rgba& tint, float k);

class canvas {
 public:
  canvas() = default;
  canvas(int width, int height);

  int Width() const { return W; }
  int Height() const { return H; }
  const rgba& At(int x, int y) const { return Pixels[size_t(y) * W + x]; }
  rgba& At(int x, int y) { return Pixels[size_t(y) * W + x]; }

  // Source-over of c (its alpha times coverage) onto pixel (x, y); outside
  // pixels are ignored.
  void Blend(int x, int y, const rgba& c, float coverage = 1.0f);
  // Adds c's colour times its alpha (light), keeping the larger alpha.
  void Add(int x, int y, const rgba& c);
  // Runs shader(x + 0.5, y + 0.5) for every pixel of the box and blends the
  // colour it returns (its alpha is the coverage). The box is clipped.
  template <class F>
  void Paint(int x0, int y0, int x1, int y1, F shader) {
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > W) x1 = W;
    if (y1 > H) y1 = H;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const rgba c = shader(x + 0.5f, y + 0.5f);
        if (c.A > 0) Blend(x, y, c);
      }
  }
  template <class F>
  void Paint(F shader) {
    Paint(0, 0, W, H, shader);
  }
  // The same, adding light instead of covering.
  template <class F>
  void PaintAdd(F shader) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const rgba c = shader(x + 0.5f, y + 0.5f);
        if (c.A > 0) Add(x, y, c);
      }
  }

  // Composites src with its top-left at (x, y).
  void Blit(const canvas& src, int x, int y);
  // Composites src scaled by s (box-filtered when shrinking) at (x, y).
  void BlitScaled(const canvas& src, float x, float y, float s);
  // Sets every pixel to c.
  void Fill(const rgba& c);

 private:
  int W = 0, H = 0;
  std::vector<rgba> Pixels;
};
