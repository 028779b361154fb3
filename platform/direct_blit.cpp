#include "platform/direct_blit.h"

#include <cmath>

namespace {
// Colour `s` (alpha ignored) of alpha a (1..254) over `d`: red and blue in one
// product, green in another, the weight 0..256 so that no division is needed.
inline uint32_t Over(uint32_t s, uint32_t a, uint32_t d, bool has_alpha) {
  const uint32_t w = a + (a >> 7), iw = 256 - w;
  const uint32_t rb = (((s & 0x00FF00FFu) * w + (d & 0x00FF00FFu) * iw) >> 8) & 0x00FF00FFu;
  const uint32_t g = (((s & 0x0000FF00u) * w + (d & 0x0000FF00u) * iw) >> 8) & 0x0000FF00u;
  const uint32_t out_a = has_alpha ? a + (((d >> 24) * iw) >> 8) : 0xFF;
  return (out_a << 24) | rb | g;
}

// First pixel whose centre is at or after `edge` (held far outside any screen).
inline int32_t FirstCentre(float edge) {
  const float e = std::ceil(edge - 0.5f);
  return static_cast<int32_t>(e > 1e8f ? 1e8f : (e < -1e8f ? -1e8f : e));
}

inline bool Finite(const float* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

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

// A position or step in 16.16 fixed point, held within what the run arithmetic can carry.
inline int32_t FixedStep(float step) {
  const float f = step * 65536.0f;
  if (std::isnan(f)) return 0;
  return static_cast<int32_t>(f > 1073741824.0f ? 1073741824.0f : (f < -1073741824.0f ? -1073741824.0f : f));
}

// One texel `t`, modulated (alpha by weight wa unless ma is 255, colour by the
// weights unless plain), over *out.
inline void Put(uint32_t* out, uint32_t t, uint32_t ma, uint32_t wa, bool plain, uint32_t wr, uint32_t wg,
                uint32_t wb, bool has_alpha) {
  uint32_t a = t >> 24;
  if (ma != 255) a = (a * wa) >> 8;
  if (a == 0) return;
  if (!plain)
    t = ((((t & 0x00FF0000u) * wr) >> 8) & 0x00FF0000u) | ((((t & 0x0000FF00u) * wg) >> 8) & 0x0000FF00u) |
        (((t & 0xFFu) * wb) >> 8);
  *out = a == 255 ? (t | 0xFF000000u) : Over(t, a, *out, has_alpha);
}
}  // namespace

void BlitPicture(const pixel_target& target, const pixel_source& source, const float dest[4], float degrees,
                 const float centre[2], uint8_t flip, uint32_t argb) {
  const float w = dest[2], h = dest[3];
  if (!(w > 0) || !(h > 0) || source.W <= 0 || source.H <= 0 || !std::isfinite(degrees) || !Finite(dest, 4) ||
      !Finite(centre, 2))
    return;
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
  const bool flip_u = flip & 1, flip_v = flip & 2;
  const bool plain_colour = tint == 0x00FFFFFF;
  // Weights 0..256 stand for 0..255, so that products need only a shift.
  const uint32_t wa = ma + (ma >> 7), wr = ((tint >> 16) & 0xFF) + ((tint >> 23) & 1),
                 wg = ((tint >> 8) & 0xFF) + ((tint >> 15) & 1), wb = (tint & 0xFF) + ((tint >> 7) & 1);
  for (int32_t y = y0; y < y1; ++y) {
    // The inverse turn at the centre of the row's first pixel: q = R^-1 (p - pivot) + centre.
    const float ry = y + 0.5f - py, rx = x0 + 0.5f - px;
    const float u0 = ((rx * c + ry * s) + centre[0]) * su;
    const float v0 = ((-rx * s + ry * c) + centre[1]) * sv;
    int32_t from = x0, to = x1;
    Span(u0, du, static_cast<float>(source.W), x0, &from, &to);
    Span(v0, dv, static_cast<float>(source.H), x0, &from, &to);
    if (from >= to) continue;
    // 16.16 fixed point along the run. Rounding may leave an end pixel just
    // outside the picture: trim the run until both ends read inside; the
    // positions are linear in x, so everything between reads inside too.
    const int32_t u_end = source.W << 16, v_end = source.H << 16;  // exclusive
    int32_t u = FixedStep(u0 + du * (from - x0));
    int32_t v = FixedStep(v0 + dv * (from - x0));
    int32_t step_u = FixedStep(du), step_v = FixedStep(dv);
    auto inside = [&](int64_t uu, int64_t vv) { return uu >= 0 && uu < u_end && vv >= 0 && vv < v_end; };
    while (from < to && !inside(u, v)) ++from, u += step_u, v += step_v;
    while (to > from && !inside(u + static_cast<int64_t>(step_u) * (to - 1 - from),
                                v + static_cast<int64_t>(step_v) * (to - 1 - from)))
      --to;
    if (from >= to) continue;
    if (flip_u) u = u_end - 1 - u, step_u = -step_u;
    if (flip_v) v = v_end - 1 - v, step_v = -step_v;
    const uint32_t* picture = source.Pixels + static_cast<int64_t>(source.Y) * source.Width + source.X;
    uint32_t* out = target.Pixels + static_cast<int64_t>(y) * target.Pitch;
    if (step_v == 0) {
      // Not turned: the run reads one row of the picture.
      const uint32_t* in = picture + static_cast<int64_t>(v >> 16) * source.Width;
      for (int32_t x = from; x < to; ++x, u += step_u) Put(out + x, in[u >> 16], ma, wa, plain_colour, wr, wg, wb, target.HasAlpha);
      continue;
    }
    for (int32_t x = from; x < to; ++x, u += step_u, v += step_v)
      Put(out + x, picture[(v >> 16) * source.Width + (u >> 16)], ma, wa, plain_colour, wr, wg, wb, target.HasAlpha);
  }
}

void FillBlend(const pixel_target& target, float x0f, float y0f, float x1f, float y1f, uint32_t argb) {
  const uint32_t a = argb >> 24;
  const float bounds[4] = {x0f, y0f, x1f, y1f};
  if (a == 0 || !Finite(bounds, 4)) return;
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
      const uint32_t w = a + (a >> 7), iw = 256 - w;
      const uint32_t rb = (argb & 0x00FF00FFu) * w, g = (argb & 0x0000FF00u) * w;
      for (int32_t x = x0; x < x1; ++x) {
        const uint32_t d = row[x];
        const uint32_t out_a = target.HasAlpha ? a + (((d >> 24) * iw) >> 8) : 0xFF;
        row[x] = (out_a << 24) | (((rb + (d & 0x00FF00FFu) * iw) >> 8) & 0x00FF00FFu) |
                 (((g + (d & 0x0000FF00u) * iw) >> 8) & 0x0000FF00u);
      }
    }
  }
}
