#include "platform/direct_blit.h"

#include <cmath>

namespace {
// a x b / 255 for bytes, rounded.
inline uint32_t Mul255(uint32_t a, uint32_t b) {
  const uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// Both red and blue (bits 16-23 and 0-7) of `x` times `a` / 255 at once.
inline uint32_t MulRB(uint32_t x, uint32_t a) {
  const uint32_t t = (x & 0x00FF00FFu) * a + 0x00800080u;
  return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Colour `s` (alpha ignored) of alpha a over `d`.
inline uint32_t Over(uint32_t s, uint32_t a, uint32_t d, bool has_alpha) {
  const uint32_t ia = 255 - a;
  const uint32_t rb = MulRB(s, a) + MulRB(d, ia);
  const uint32_t g = Mul255((s >> 8) & 0xFF, a) + Mul255((d >> 8) & 0xFF, ia);
  const uint32_t out_a = has_alpha ? a + Mul255(d >> 24, ia) : 0xFF;
  return (out_a << 24) | rb | (g << 8);
}

// First pixel whose centre is at or after `edge`.
inline int32_t FirstCentre(float edge) { return static_cast<int32_t>(std::ceil(edge - 0.5f)); }

// The pixels x of [lo, hi) for which 0 <= start + step * (x - lo) < size.
inline void Span(float start, float step, float size, int32_t lo, int32_t* from, int32_t* to) {
  if (std::fabs(step) < 1e-7f) {
    if (!(start >= 0 && start < size)) *to = *from;
    return;
  }
  const float a = lo + (0 - start) / step, b = lo + (size - start) / step;
  const float first = step > 0 ? a : b, last = step > 0 ? b : a;
  const float f = std::ceil(first), l = std::ceil(last);
  if (f > *from) *from = f > *to ? *to : static_cast<int32_t>(f);
  if (l < *to) *to = l < *from ? *from : static_cast<int32_t>(l);
}

inline int32_t Clamp(int32_t v, int32_t hi) { return v < 0 ? 0 : (v > hi ? hi : v); }
}  // namespace

void BlitPicture(const pixel_target& target, const pixel_source& source, const float dest[4], float degrees,
                 const float centre[2], uint8_t flip, uint32_t argb) {
  const float w = dest[2], h = dest[3];
  if (!(w > 0) || !(h > 0) || source.W <= 0 || source.H <= 0 || !std::isfinite(degrees)) return;
  const uint32_t ma = argb >> 24;
  if (ma == 0) return;
  const uint32_t tint = argb & 0x00FFFFFF;
  const float radians = degrees * 0.017453292519943295f;
  const float c = std::cos(radians), s = std::sin(radians);
  // Local (picture) coordinates q land at pivot + R (q - centre), R turning clockwise on screen.
  const float px = dest[0] + centre[0], py = dest[1] + centre[1];
  float lo_x = 1e30f, lo_y = 1e30f, hi_x = -1e30f, hi_y = -1e30f;
  const float corners[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
  for (const auto& q : corners) {
    const float lx = q[0] - centre[0], ly = q[1] - centre[1];
    const float x = px + lx * c - ly * s, y = py + lx * s + ly * c;
    lo_x = std::fmin(lo_x, x), hi_x = std::fmax(hi_x, x);
    lo_y = std::fmin(lo_y, y), hi_y = std::fmax(hi_y, y);
  }
  int32_t x0 = FirstCentre(lo_x), x1 = FirstCentre(hi_x), y0 = FirstCentre(lo_y), y1 = FirstCentre(hi_y);
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > target.Width) x1 = target.Width;
  if (y1 > target.Height) y1 = target.Height;
  if (x0 >= x1 || y0 >= y1) return;
  // Texels per local pixel; one pixel right moves (du, dv) in the picture.
  const float su = source.W / w, sv = source.H / h;
  const float du = c * su, dv = -s * sv;
  const int32_t last_u = source.W - 1, last_v = source.H - 1;
  const bool flip_u = flip & 1, flip_v = flip & 2;
  const bool plain_colour = tint == 0x00FFFFFF;
  for (int32_t y = y0; y < y1; ++y) {
    // The inverse turn at the centre of the row's first pixel: q = R^-1 (p - pivot) + centre.
    const float ry = y + 0.5f - py, rx = x0 + 0.5f - px;
    const float u0 = ((rx * c + ry * s) + centre[0]) * su;
    const float v0 = ((-rx * s + ry * c) + centre[1]) * sv;
    int32_t from = x0, to = x1;
    Span(u0, du, static_cast<float>(source.W), x0, &from, &to);
    Span(v0, dv, static_cast<float>(source.H), x0, &from, &to);
    if (from >= to) continue;
    // 16.16 fixed point along the run; clamping absorbs rounding at its ends.
    int32_t u = static_cast<int32_t>((u0 + du * (from - x0)) * 65536.0f);
    int32_t v = static_cast<int32_t>((v0 + dv * (from - x0)) * 65536.0f);
    const int32_t step_u = static_cast<int32_t>(du * 65536.0f), step_v = static_cast<int32_t>(dv * 65536.0f);
    uint32_t* out = target.Pixels + static_cast<int64_t>(y) * target.Pitch;
    for (int32_t x = from; x < to; ++x, u += step_u, v += step_v) {
      int32_t tu = Clamp(u >> 16, last_u), tv = Clamp(v >> 16, last_v);
      if (flip_u) tu = last_u - tu;
      if (flip_v) tv = last_v - tv;
      uint32_t t = source.Pixels[static_cast<int64_t>(source.Y + tv) * source.Width + source.X + tu];
      uint32_t a = t >> 24;
      if (ma != 255) a = Mul255(a, ma);
      if (a == 0) continue;
      if (!plain_colour)
        t = (MulRB(t, (tint >> 16) & 0xFF) & 0x00FF0000u) | (MulRB(t, tint & 0xFF) & 0x000000FFu) |
            (Mul255((t >> 8) & 0xFF, (tint >> 8) & 0xFF) << 8);
      out[x] = a == 255 ? (t | 0xFF000000u) : Over(t, a, out[x], target.HasAlpha);
    }
  }
}

void FillBlend(const pixel_target& target, float x0f, float y0f, float x1f, float y1f, uint32_t argb) {
  const uint32_t a = argb >> 24;
  if (a == 0) return;
  int32_t x0 = FirstCentre(x0f), x1 = FirstCentre(x1f), y0 = FirstCentre(y0f), y1 = FirstCentre(y1f);
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > target.Width) x1 = target.Width;
  if (y1 > target.Height) y1 = target.Height;
  for (int32_t y = y0; y < y1; ++y) {
    uint32_t* row = target.Pixels + static_cast<int64_t>(y) * target.Pitch;
    if (a == 255) {
      for (int32_t x = x0; x < x1; ++x) row[x] = argb;
    } else {
      for (int32_t x = x0; x < x1; ++x) row[x] = Over(argb, a, row[x], target.HasAlpha);
    }
  }
}
