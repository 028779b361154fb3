// Direct drawing stays inside the buffer and the picture for any placement,
// and draws exactly what the first, plain form of the blitter and the fill
// drew (kept here as the reference: every faster path must leave the same
// bytes).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/direct_blit.h"

namespace {

namespace reference {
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
inline void Put(uint32_t* out, uint32_t t, uint32_t ma, uint32_t wa, bool plain, uint32_t wr, uint32_t wg, uint32_t wb,
                bool has_alpha) {
  uint32_t a = t >> 24;
  if (ma != 255) a = (a * wa) >> 8;
  if (a == 0) return;
  if (!plain)
    t = ((((t & 0x00FF0000u) * wr) >> 8) & 0x00FF0000u) | ((((t & 0x0000FF00u) * wg) >> 8) & 0x0000FF00u) |
        (((t & 0xFFu) * wb) >> 8);
  *out = a == 255 ? (t | 0xFF000000u) : Over(t, a, *out, has_alpha);
}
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
      for (int32_t x = from; x < to; ++x, u += step_u)
        Put(out + x, in[u >> 16], ma, wa, plain_colour, wr, wg, wb, target.HasAlpha);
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
}  // namespace reference

TEST(direct_blit, ExtremePlacementsNeverLeaveThePictureOrTheBuffer) {
  std::vector<uint32_t> screen(40 * 30, 0xFF000000);
  const pixel_target target{screen.data(), 40, 30, 40, false};
  // A 5 x 3 rectangle of a 7 x 4 picture; the guard texels around it are red.
  std::vector<uint32_t> picture(7 * 4, 0xFFFF0000);
  for (int y = 1; y < 4; ++y)
    for (int x = 1; x < 6; ++x) picture[y * 7 + x] = 0xFF00FF00;
  const pixel_source source{picture.data(), 7, 1, 1, 5, 3};
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    float Dest[4];
    float Degrees;
  } cases[] = {
      {{-100, -100, 1000, 1000}, 0},  {{-100, -100, 1000, 1000}, 33},
      {{10, 10, 0.001f, 0.001f}, 0},  {{10, 10, 0.0001f, 30}, 90},
      {{39.9f, 29.9f, 5, 3}, 0},      {{-4.9f, -2.9f, 5, 3}, 180},
      {{1e9f, 1e9f, 5, 3}, 45},       {{10, 10, 1e8f, 1e8f}, 12},
      {{10, 10, 5, 3}, 1e6f},         {{10, 10, 5, 3}, nan},
      {{nan, 10, 5, 3}, 0},           {{10, 10, inf, 3}, 0},
      {{10, 10, -5, 3}, 0},           {{0, 0, 40, 30}, -270},
      {{3, 3, 17, 9}, 359.9f},        {{3e38f, -3e38f, 3e38f, 3e38f}, 10},
      {{10, 10, 1e-30f, 1e-30f}, 10},
  };
  for (const auto& c : cases) {
    for (uint8_t flip = 0; flip < 4; ++flip) {
      const float centre[2] = {c.Dest[2] / 2, c.Dest[3] / 2};
      BlitPicture(target, source, c.Dest, c.Degrees, centre, flip, 0xC0FFFFFF);
    }
  }
  for (uint32_t p : screen) EXPECT_EQ((p >> 16) & 0xFF, 0u) << "a guard texel was read";
  FillBlend(target, -1e9f, -1e9f, 1e9f, 1e9f, 0x80FFFFFF);
  FillBlend(target, nan, 0, 10, 10, 0x80FFFFFF);
}

TEST(direct_blit, UnturnedPictureLandsOnPixelCentres) {
  std::vector<uint32_t> screen(10 * 10, 0xFF000000);
  const pixel_target target{screen.data(), 10, 10, 10, true};
  const std::vector<uint32_t> white(4, 0xFFFFFFFF);
  const pixel_source source{white.data(), 2, 0, 0, 2, 2};
  const float dest[4] = {2.4f, 2.6f, 4, 4}, centre[2] = {0, 0};
  BlitPicture(target, source, dest, 0, centre, 0, 0xFFFFFFFF);
  // Centres x + 0.5 in [2.4, 6.4) -> x 2..5; y + 0.5 in [2.6, 6.6) -> y 3..6.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(screen[y * 10 + x], (x >= 2 && x <= 5 && y >= 3 && y <= 6) ? 0xFFFFFFFFu : 0xFF000000u)
          << x << "," << y;
}

// A small generator of its own, so that the scenes never change.
struct scene_random {
  uint32_t State = 12345;
  uint32_t Next() { return State = State * 1664525u + 1013904223u, State >> 8; }
  int32_t Below(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint32_t>(n)); }
  float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() % 10001) / 10000.0f; }
};

// A picture with what game pictures hold: clear margins and holes, soft
// edges, opaque texels and rows that are clear from end to end.
std::vector<uint32_t> MixedPicture(int w, int h, scene_random& r) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  const int margin = r.Below(4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t colour = r.Next() & 0x00FFFFFF;
      uint32_t a = 0xFF;
      if (x < margin || y == margin || x >= w - margin)
        a = 0;
      else if ((x / 3 + y / 2) % 4 == 0)
        a = 0;
      else if ((x + y) % 5 == 0)
        a = r.Below(256);
      px[static_cast<size_t>(y) * w + x] = a << 24 | colour;
    }
  return px;
}

TEST(direct_blit, EveryPathDrawsTheSameBytesAsThePlainBlitter) {
  scene_random r;
  // Sources of the shapes drawn: glyph cells, particles, bricks, a wide and a
  // 1 x 1 picture, and a sheet wider than 2^15 texels drawn from in parts.
  const int sizes[][2] = {{26, 40}, {12, 12}, {64, 32}, {33, 17}, {200, 9}, {1, 1}, {33000, 3}};
  std::vector<std::vector<uint32_t>> pictures;
  std::vector<std::vector<int32_t>> inks;
  for (const auto& s : sizes) {
    pictures.push_back(MixedPicture(s[0], s[1], r));
    inks.emplace_back(2 * s[1]);
    FindRowInk(pictures.back().data(), s[0], s[1], inks.back().data());
  }
  const float right_angles[] = {0, 0, 0, 90, 180, 270, -90, 0.001f, 360};
  const uint32_t colours[] = {0xFFFFFFFF, 0x80FFFFFF, 0xFF40C0FF, 0xC000FEFF, 0x01FFFFFF, 0xFE102030, 0xFFFFFF00};
  // A pitch wider than the target, whose gap must stay untouched, and one
  // without a gap, where nothing may be touched past the buffer's end.
  const struct {
    bool HasAlpha;
    int Pitch;
  } targets[] = {{false, 101}, {true, 101}, {false, 97}, {true, 97}};
  for (const auto& shape : targets) {
    const bool has_alpha = shape.HasAlpha;
    const int width = 97, height = 61, pitch = shape.Pitch;
    std::vector<uint32_t> want(static_cast<size_t>(pitch) * height), got;
    for (size_t i = 0; i < want.size(); ++i)
      want[i] = (static_cast<uint32_t>(i) * 2654435761u) | (has_alpha ? 0 : 0x01000000);
    got = want;
    const pixel_target reference_target{want.data(), width, height, pitch, has_alpha};
    const pixel_target target{got.data(), width, height, pitch, has_alpha};
    for (int draw = 0; draw < 3000; ++draw) {
      const int k = r.Below(static_cast<int>(pictures.size()));
      const int pw = sizes[k][0], ph = sizes[k][1];
      // Now the whole picture, now a part of it.
      const int sx = r.Below(2) ? 0 : r.Below(pw), sy = r.Below(2) ? 0 : r.Below(ph);
      const int sw = 1 + r.Below(std::min(pw - sx, 300)), sh = 1 + r.Below(ph - sy);
      const bool whole = pw < 300 && r.Below(3) == 0;
      const int32_t* ink = r.Below(4) ? inks[k].data() : nullptr;
      const pixel_source source{pictures[k].data(), pw, whole ? 0 : sx, whole ? 0 : sy, whole ? pw : sw,
                                whole ? ph : sh,    ink};
      // Unscaled (one texel per pixel), half and one and a half, or anything.
      const float scales[] = {1, 1, 0.5f, 0.75f, 1.5f, r.Range(0.2f, 3.0f)};
      const float scale_x = scales[r.Below(6)], scale_y = r.Below(2) ? scale_x : r.Range(0.2f, 3.0f);
      const float dest[4] = {r.Range(-30, 110) + (r.Below(2) ? 0.0f : 0.5f), r.Range(-30, 70), source.W * scale_x,
                             source.H * scale_y};
      const float degrees = r.Below(2) ? right_angles[r.Below(9)] : r.Range(-400, 400);
      const float centre[2] = {r.Below(2) ? 0 : r.Range(0, dest[2]), r.Below(2) ? 0 : r.Range(0, dest[3])};
      const uint8_t flip = static_cast<uint8_t>(r.Below(4));
      const uint32_t argb = r.Below(3) ? colours[r.Below(7)] : r.Next() | 0x01000000;
      if (draw % 50 == 0) {
        // Now and then a frame's fill: translucent, opaque or clear.
        const uint32_t fills[] = {0x80203060, 0xFFC0A040, 0x01FFFFFF, 0xFE000000, 0x00FFFFFF};
        const float x = r.Range(-20, 100), y = r.Range(-20, 60);
        const float x_end = x + r.Range(0, 60), y_end = y + r.Range(0, 40);
        const uint32_t fill = fills[r.Below(5)];
        reference::FillBlend(reference_target, x, y, x_end, y_end, fill);
        FillBlend(target, x, y, x_end, y_end, fill);
      }
      reference::BlitPicture(reference_target, source, dest, degrees, centre, flip, argb);
      BlitPicture(target, source, dest, degrees, centre, flip, argb);
      if (std::memcmp(want.data(), got.data(), want.size() * sizeof(uint32_t)) != 0) {
        size_t i = 0;
        while (want[i] == got[i]) ++i;
        FAIL() << "draw " << draw << " picture " << k << " degrees " << degrees << " flip " << int(flip) << " argb 0x"
               << std::hex << argb << ": pixel " << std::dec << i % pitch << "," << i / pitch << std::hex << " want 0x"
               << want[i] << " got 0x" << got[i];
      }
    }
  }
}

TEST(direct_blit, RowInkMarksTheFirstAndPastTheLastInkedColumn) {
  const uint32_t clear = 0x00FFFFFF, ink = 0x01000000;
  const std::vector<uint32_t> px = {clear, ink,   clear, ink,   clear,  // 1..4
                                    clear, clear, clear, clear, clear,  // none
                                    ink,   clear, clear, clear, clear,  // 0..1
                                    ink,   ink,   ink,   ink,   ink};   // 0..5
  std::vector<int32_t> rows(8, -1);
  FindRowInk(px.data(), 5, 4, rows.data());
  EXPECT_EQ(rows, (std::vector<int32_t>{1, 4, 0, 0, 0, 1, 0, 5}));
}

}  // namespace
