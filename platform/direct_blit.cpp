#include "platform/direct_blit.h"

#include <algorithm>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
// Sides up to kBlitMaxSide texels keep every 16.16 position, step and sum of
// the two below 2^31.
static_assert((static_cast<int64_t>(kBlitMaxSide) << 16) + (1 << 30) < (int64_t{1} << 31), "positions fit");

// The least integer at or above x, for the comparisons and conversions below
// only (it may give 0 for -0). std::ceil is a long sequence on the baseline
// instruction set, and this runs several times per row.
inline float Ceil(float x) {
  if (!(std::fabs(x) < 8388608.0f)) return x;  // integral already, or infinite, or NaN
  const float t = static_cast<float>(static_cast<int32_t>(x));
  return t < x ? t + 1 : t;
}

// First pixel whose centre is at or after `edge` (held far outside any screen).
inline int32_t FirstCentre(float edge) {
  const float e = Ceil(edge - 0.5f);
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
  const float f = Ceil(first), l = Ceil(last);
  if (f > *from) *from = f > *to ? *to : static_cast<int32_t>(f);
  if (l < *to) *to = l < *from ? *from : static_cast<int32_t>(l);
}

// A position or step in 16.16 fixed point, held within what the run arithmetic can carry.
inline int32_t FixedStep(float step) {
  const float f = step * 65536.0f;
  if (std::isnan(f)) return 0;
  return static_cast<int32_t>(f > 1073741824.0f ? 1073741824.0f : (f < -1073741824.0f ? -1073741824.0f : f));
}

// The modulation colour as weights 0..256 standing for 0..255, so that
// products need only a shift; 256 leaves a channel as it is.
struct modulation {
  uint32_t Wa, Wr, Wg, Wb;
};

// Texel `t`, modulated, over pixel `d`: red and blue in one product, green in
// another. There are no cases: alpha 0 gives weights 0 and 256 and so the
// pixel back, alpha 255 gives 256 and 0 and so the texel, which spares the
// inner loops a branch that pictures of mixed coverage mispredict. A buffer
// without alpha gets its top byte set under every texel that shows.
template <bool kHasAlpha>
inline uint32_t Blend(uint32_t t, uint32_t d, const modulation& m) {
  const uint32_t a = ((t >> 24) * m.Wa) >> 8;
  t = ((((t & 0x00FF0000u) * m.Wr) >> 8) & 0x00FF0000u) | ((((t & 0x0000FF00u) * m.Wg) >> 8) & 0x0000FF00u) |
      (((t & 0xFFu) * m.Wb) >> 8);
  const uint32_t w = a + (a >> 7), iw = 256 - w;
  const uint32_t rb = (((t & 0x00FF00FFu) * w + (d & 0x00FF00FFu) * iw) >> 8) & 0x00FF00FFu;
  const uint32_t g = (((t & 0x0000FF00u) * w + (d & 0x0000FF00u) * iw) >> 8) & 0x0000FF00u;
  const uint32_t out_a = kHasAlpha ? a + (((d >> 24) * iw) >> 8) : (a != 0 ? 0xFFu : d >> 24);
  return (out_a << 24) | rb | g;
}

#ifdef __SSE2__
// Blend for two pixels, each channel in a 16-bit lane: every product and sum
// stays below 65536, so the lanes compute exactly what Blend does. `texel`
// comes back modulated; `alpha` gets the alpha that a buffer with alpha keeps.
template <bool kHasAlpha, bool kModulated>
inline __m128i BlendTwo(__m128i* texel, __m128i under, __m128i weights, __m128i* alpha) {
  if (kModulated) *texel = _mm_srli_epi16(_mm_mullo_epi16(*texel, weights), 8);
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(*texel, 0xFF), 0xFF);  // each pixel's alpha in its lanes
  const __m128i w = _mm_add_epi16(a, _mm_srli_epi16(a, 7)), iw = _mm_sub_epi16(_mm_set1_epi16(256), w);
  const __m128i under_iw = _mm_mullo_epi16(under, iw);
  if (kHasAlpha) *alpha = _mm_add_epi16(a, _mm_srli_epi16(under_iw, 8));
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(*texel, w), under_iw), 8);
}

// Blend for four pixels at once.
template <bool kHasAlpha, bool kModulated>
inline __m128i Blend4(__m128i t, __m128i d, __m128i weights) {
  const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
  __m128i t_lo = _mm_unpacklo_epi8(t, zero), t_hi = _mm_unpackhi_epi8(t, zero), a_lo, a_hi;
  const __m128i lo = BlendTwo<kHasAlpha, kModulated>(&t_lo, _mm_unpacklo_epi8(d, zero), weights, &a_lo);
  const __m128i hi = BlendTwo<kHasAlpha, kModulated>(&t_hi, _mm_unpackhi_epi8(d, zero), weights, &a_hi);
  const __m128i colour = _mm_andnot_si128(alpha, _mm_packus_epi16(lo, hi));
  if (kHasAlpha) return _mm_or_si128(colour, _mm_and_si128(alpha, _mm_packus_epi16(a_lo, a_hi)));
  // Without alpha: 0xFF under every texel that shows, the old top byte under the others.
  const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(_mm_packus_epi16(t_lo, t_hi), alpha), zero);
  return _mm_or_si128(colour,
                      _mm_or_si128(_mm_and_si128(clear, _mm_and_si128(d, alpha)), _mm_andnot_si128(clear, alpha)));
}
#endif

// Blends `count` texels over out[0..count), taken in order from `texels`
// four at a time (Four) and one at a time (One).
template <bool kHasAlpha, bool kModulated, typename Texels>
inline void BlendRun(uint32_t* out, int32_t count, const modulation& m, Texels texels) {
  int32_t i = 0;
#ifdef __SSE2__
  const __m128i weights = _mm_set_epi16(
      static_cast<int16_t>(m.Wa), static_cast<int16_t>(m.Wr), static_cast<int16_t>(m.Wg), static_cast<int16_t>(m.Wb),
      static_cast<int16_t>(m.Wa), static_cast<int16_t>(m.Wr), static_cast<int16_t>(m.Wg), static_cast<int16_t>(m.Wb));
  for (; i + 4 <= count; i += 4) {
    __m128i* at = reinterpret_cast<__m128i*>(out + i);
    _mm_storeu_si128(at, Blend4<kHasAlpha, kModulated>(texels.Four(), _mm_loadu_si128(at), weights));
  }
#endif
  for (; i < count; ++i) out[i] = Blend<kHasAlpha>(texels.One(), out[i], m);
}

// Sets out[0..count) to `argb`.
inline void Fill(uint32_t* out, int32_t count, uint32_t argb) {
  int32_t i = 0;
#ifdef __SSE2__
  const __m128i four = _mm_set1_epi32(static_cast<int32_t>(argb));
  for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), four);
#endif
  for (; i < count; ++i) out[i] = argb;
}

// The texels of a run, by where they lie in the picture.
#ifdef __SSE2__
inline __m128i Texels4(uint32_t t0, uint32_t t1, uint32_t t2, uint32_t t3) {
  return _mm_set_epi32(static_cast<int32_t>(t3), static_cast<int32_t>(t2), static_cast<int32_t>(t1),
                       static_cast<int32_t>(t0));
}
#endif

struct one_colour {  // a fill: the same texel everywhere
  uint32_t Colour;
  uint32_t One() const { return Colour; }
#ifdef __SSE2__
  __m128i Four() const { return _mm_set1_epi32(static_cast<int32_t>(Colour)); }
#endif
};

struct texels_in_order {  // unscaled and unturned: one texel after the other
  const uint32_t* In;
  uint32_t One() { return *In++; }
#ifdef __SSE2__
  __m128i Four() {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(In));
    In += 4;
    return t;
  }
#endif
};

struct texels_along_row {  // unturned: along one picture row
  const uint32_t* In;
  int32_t U, Step;
  uint32_t One() {
    const uint32_t t = In[U >> 16];
    U += Step;
    return t;
  }
#ifdef __SSE2__
  __m128i Four() {
    const uint32_t t0 = One(), t1 = One(), t2 = One();
    return Texels4(t0, t1, t2, One());
  }
#endif
};

struct texels_across_rows {  // turned: across the picture's rows and columns
  texels_across_rows(const uint32_t* picture, int32_t pitch, int32_t u, int32_t v, int32_t step_u, int32_t step_v)
      : Picture(picture), Pitch(pitch), U(u), V(v), StepU(step_u), StepV(step_v) {
#ifdef __SSE2__
    // Positions past the run's end wrap harmlessly: they are never read.
    const uint32_t su = static_cast<uint32_t>(step_u), sv = static_cast<uint32_t>(step_v);
    const uint32_t u0 = static_cast<uint32_t>(u), v0 = static_cast<uint32_t>(v);
    U4 = _mm_set_epi32(static_cast<int32_t>(u0 + 3 * su), static_cast<int32_t>(u0 + 2 * su),
                       static_cast<int32_t>(u0 + su), static_cast<int32_t>(u0));
    V4 = _mm_set_epi32(static_cast<int32_t>(v0 + 3 * sv), static_cast<int32_t>(v0 + 2 * sv),
                       static_cast<int32_t>(v0 + sv), static_cast<int32_t>(v0));
    Step4U = _mm_set1_epi32(static_cast<int32_t>(4 * su));
    Step4V = _mm_set1_epi32(static_cast<int32_t>(4 * sv));
    Weights = _mm_set1_epi32(static_cast<int32_t>((static_cast<uint32_t>(pitch) << 16) | 1));
#endif
  }
  uint32_t One() {
    const uint32_t t = Picture[static_cast<int64_t>(V >> 16) * Pitch + (U >> 16)];
    U += StepU, V += StepV;
    return t;
  }
#ifdef __SSE2__
  // Four positions at once: a texel's row and column as the two 16-bit
  // halves of a lane, so that one multiply-add gives row x pitch + column.
  // Rows and columns are below 2^13 (kBlitMaxSide); the pitch must be below 2^15.
  __m128i Four() {
    if (Pitch >= 32768) {
      const uint32_t t0 = One(), t1 = One(), t2 = One();
      return Texels4(t0, t1, t2, One());
    }
    const __m128i row_and_column =
        _mm_or_si128(_mm_and_si128(V4, _mm_set1_epi32(static_cast<int32_t>(0xFFFF0000u))), _mm_srli_epi32(U4, 16));
    alignas(16) int32_t at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_madd_epi16(row_and_column, Weights));
    U4 = _mm_add_epi32(U4, Step4U), V4 = _mm_add_epi32(V4, Step4V);
    U = static_cast<int32_t>(static_cast<uint32_t>(U) + 4 * static_cast<uint32_t>(StepU));
    V = static_cast<int32_t>(static_cast<uint32_t>(V) + 4 * static_cast<uint32_t>(StepV));
    return Texels4(Picture[at[0]], Picture[at[1]], Picture[at[2]], Picture[at[3]]);
  }
  __m128i U4, V4, Step4U, Step4V, Weights;
#endif
  const uint32_t* Picture;
  int32_t Pitch;
  int32_t U, V, StepU, StepV;
};

// Pixels along one row of the target and the texels they read: 16.16
// positions in the source rectangle at the first pixel, and per pixel.
struct run {
  uint32_t* Out = nullptr;
  int32_t Count = 0;
  int32_t U = 0, V = 0, StepU = 0, StepV = 0;
};

template <bool kHasAlpha, bool kModulated>
void DrawRun(const run& r, const uint32_t* picture, int32_t pitch, const modulation& m) {
  if (r.StepV != 0) {
    BlendRun<kHasAlpha, kModulated>(r.Out, r.Count, m, texels_across_rows(picture, pitch, r.U, r.V, r.StepU, r.StepV));
    return;
  }
  const uint32_t* row = picture + static_cast<int64_t>(r.V >> 16) * pitch;
  if (r.StepU == 65536) {
    BlendRun<kHasAlpha, kModulated>(r.Out, r.Count, m, texels_in_order{row + (r.U >> 16)});
  } else {
    BlendRun<kHasAlpha, kModulated>(r.Out, r.Count, m, texels_along_row{row, r.U, r.StepU});
  }
}

// Keeps of an unturned run the pixels that read columns [lo, hi) of the
// source rectangle; the rest read clear texels and would change nothing. The
// columns are monotonic along the run, so the kept pixels are one stretch:
// the search costs a step per pixel left out, less than blending it.
void KeepColumns(run* r, int32_t lo, int32_t hi) {
  if (lo >= hi) {
    r->Count = 0;
    return;
  }
  auto keep = [&](int32_t k) {
    const int64_t column = (r->U + static_cast<int64_t>(k) * r->StepU) >> 16;
    return column >= lo && column < hi;
  };
  int32_t first = 0, end = r->Count;
  while (first < end && !keep(first)) ++first;
  while (end > first && !keep(end - 1)) --end;
  r->Out += first;
  r->U += first * r->StepU;
  r->Count = end - first;
}

// Where a picture lands, in the terms every row of it needs.
struct placement {
  int32_t X0, X1;          // the target columns the turned rectangle's bounds cover
  float PivotX, PivotY;    // the turning centre on the target
  float CentreX, CentreY;  // the same in the picture's scaled pixels
  float Cos, Sin;
  float ScaleU, ScaleV;            // texels per scaled pixel
  float StepU, StepV;              // texels per target pixel to the right
  int32_t FixedStepU, FixedStepV;  // the same in 16.16
  int32_t W, H;                    // the source rectangle
  bool FlipU, FlipV;
};

// The texel positions at the centre of row y's first pixel, by the inverse
// turn: q = R^-1 (p - pivot) + centre.
inline void RowStart(const placement& p, int32_t y, float* u0, float* v0) {
  const float ry = y + 0.5f - p.PivotY, rx = p.X0 + 0.5f - p.PivotX;
  *u0 = ((rx * p.Cos + ry * p.Sin) + p.CentreX) * p.ScaleU;
  *v0 = ((-rx * p.Sin + ry * p.Cos) + p.CentreY) * p.ScaleV;
}

// The pixels [*from, *to) read (u, v) + k (step_u, step_v) in 16.16 fixed
// point. Rounding may leave an end pixel just outside [0, u_end) x [0, v_end):
// trims the run until both ends read inside; the positions are linear in k,
// so everything between reads inside too.
inline void TrimRun(int32_t* from, int32_t* to, int64_t* u, int64_t* v, int64_t step_u, int64_t step_v, int64_t u_end,
                    int64_t v_end) {
  auto inside = [&](int64_t uu, int64_t vv) { return uu >= 0 && uu < u_end && vv >= 0 && vv < v_end; };
  while (*from < *to && !inside(*u, *v)) ++*from, *u += step_u, *v += step_v;
  while (*to > *from && !inside(*u + step_u * (*to - 1 - *from), *v + step_v * (*to - 1 - *from))) --*to;
}

// The run of row y whose pixel centres read inside the source rectangle.
// False when there is none.
bool RowRun(const placement& p, int32_t y, run* r) {
  float u0, v0;
  RowStart(p, y, &u0, &v0);
  int32_t from = p.X0, to = p.X1;
  Span(u0, p.StepU, static_cast<float>(p.W), p.X0, &from, &to);
  Span(v0, p.StepV, static_cast<float>(p.H), p.X0, &from, &to);
  if (from >= to) return false;
  const int64_t u_end = static_cast<int64_t>(p.W) << 16, v_end = static_cast<int64_t>(p.H) << 16;  // exclusive
  int64_t u = FixedStep(u0 + p.StepU * (from - p.X0));
  int64_t v = FixedStep(v0 + p.StepV * (from - p.X0));
  int64_t step_u = p.FixedStepU, step_v = p.FixedStepV;
  TrimRun(&from, &to, &u, &v, step_u, step_v, u_end, v_end);
  if (from >= to) return false;
  if (p.FlipU) u = u_end - 1 - u, step_u = -step_u;
  if (p.FlipV) v = v_end - 1 - v, step_v = -step_v;
  r->Out += from;
  r->Count = to - from;
  r->U = static_cast<int32_t>(u);
  r->V = static_cast<int32_t>(v);
  r->StepU = static_cast<int32_t>(step_u);
  r->StepV = static_cast<int32_t>(step_v);
  return true;
}

using run_drawer = void (*)(const run&, const uint32_t*, int32_t, const modulation&);

// Rows this far below the one being drawn are asked for ahead of their use.
constexpr int32_t kRowsAhead = 2;

// Asks for the target's pixels [x0, x1) of row y (if there is one) ahead of
// their use: pictures land anywhere on a screen that does not fit the core's
// own cache, and without this each row waits for its lines. Inlined by force:
// as a function of its own the compiler finds it without effect and drops it.
__attribute__((always_inline)) inline void FetchRowAhead(const pixel_target& target, int32_t y, int32_t x0,
                                                         int32_t x1) {
  if (y >= target.Height) return;
  const uint32_t* row = target.Pixels + static_cast<int64_t>(y) * target.Pitch;
  for (int32_t x = x0; x < x1; x += 16) __builtin_prefetch(row + x, 1);
  __builtin_prefetch(row + x1 - 1, 1);
}

// An unturned picture (sine 0): the row does not enter the column positions,
// so every row reads the same columns and RowRun's run across is found once;
// each row then needs only its picture row and, from the ink, the columns
// that would change anything.
void BlitUnturned(const pixel_target& target, const pixel_source& source, const placement& p, int32_t y0, int32_t y1,
                  run_drawer draw, const modulation& m) {
  float u0, v0;
  RowStart(p, y0, &u0, &v0);
  int32_t from = p.X0, to = p.X1;
  Span(u0, p.StepU, static_cast<float>(p.W), p.X0, &from, &to);
  if (from >= to) return;
  const int32_t span_from = from;
  const int64_t u_end = static_cast<int64_t>(p.W) << 16, v_end = static_cast<int64_t>(p.H) << 16;
  int64_t u = FixedStep(u0 + p.StepU * (from - p.X0)), no_v = 0;
  TrimRun(&from, &to, &u, &no_v, p.FixedStepU, 0, u_end, 1);
  if (from >= to) return;
  const int32_t step_u = p.FlipU ? -p.FixedStepU : p.FixedStepU;
  if (p.FlipU) u = u_end - 1 - u;
  const uint32_t* picture = source.Pixels + static_cast<int64_t>(source.Y) * source.Width + source.X;
  for (int32_t y = y0; y < y0 + kRowsAhead && y < y1; ++y) FetchRowAhead(target, y, from, to);
  for (int32_t y = y0; y < y1; ++y) {
    if (y + kRowsAhead < y1) FetchRowAhead(target, y + kRowsAhead, from, to);
    RowStart(p, y, &u0, &v0);
    int32_t row_from = span_from, row_to = to;
    Span(v0, p.StepV, static_cast<float>(p.H), p.X0, &row_from, &row_to);
    if (row_from >= row_to) continue;
    int64_t v = FixedStep(v0 + p.StepV * (span_from - p.X0));
    if (v < 0 || v >= v_end) continue;
    if (p.FlipV) v = v_end - 1 - v;
    run r;
    r.Out = target.Pixels + static_cast<int64_t>(y) * target.Pitch + from;
    r.Count = to - from;
    r.U = static_cast<int32_t>(u);
    r.V = static_cast<int32_t>(v);
    r.StepU = step_u;
    if (source.RowInk) {
      const int32_t* ink = source.RowInk + 2 * (static_cast<int64_t>(source.Y) + (r.V >> 16));
      KeepColumns(&r, ink[0] - source.X, ink[1] - source.X);
      if (r.Count == 0) continue;
    }
    draw(r, picture, source.Width, m);
  }
}
}  // namespace

void FindRowInk(const uint32_t* pixels, int32_t width, int32_t height, int32_t* ink) {
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t* row = pixels + static_cast<int64_t>(y) * width;
    int32_t first = 0, end = width;
    while (first < width && (row[first] >> 24) == 0) ++first;
    while (end > first && (row[end - 1] >> 24) == 0) --end;
    ink[2 * y] = first < end ? first : 0;
    ink[2 * y + 1] = first < end ? end : 0;
  }
}

void BlitPicture(const pixel_target& target, const pixel_source& source, const float dest[4], float degrees,
                 const float centre[2], uint8_t flip, uint32_t argb) {
  const float w = dest[2], h = dest[3];
  if (!(w > 0) || !(h > 0) || source.W <= 0 || source.H <= 0 || source.W > kBlitMaxSide || source.H > kBlitMaxSide ||
      !std::isfinite(degrees) || !Finite(dest, 4) || !Finite(centre, 2))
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
  const float su = source.W / w, sv = source.H / h, du = c * su, dv = -s * sv;
  const placement where{x0,
                        x1,
                        px,
                        py,
                        centre[0],
                        centre[1],
                        c,
                        s,
                        su,
                        sv,
                        du,
                        dv,
                        FixedStep(du),
                        FixedStep(dv),
                        source.W,
                        source.H,
                        (flip & 1) != 0,
                        (flip & 2) != 0};
  const modulation m{ma + (ma >> 7), ((tint >> 16) & 0xFF) + ((tint >> 23) & 1),
                     ((tint >> 8) & 0xFF) + ((tint >> 15) & 1), (tint & 0xFF) + ((tint >> 7) & 1)};
  // Modulation by white at full alpha changes nothing.
  const bool modulated = argb != 0xFFFFFFFF;
  const run_drawer draw = target.HasAlpha ? (modulated ? DrawRun<true, true> : DrawRun<true, false>)
                                          : (modulated ? DrawRun<false, true> : DrawRun<false, false>);
  if (s == 0) {
    BlitUnturned(target, source, where, y0, y1, draw, m);
    return;
  }
  const uint32_t* picture = source.Pixels + static_cast<int64_t>(source.Y) * source.Width + source.X;
  for (int32_t y = y0; y < y0 + kRowsAhead && y < y1; ++y) FetchRowAhead(target, y, x0, x1);
  for (int32_t y = y0; y < y1; ++y) {
    if (y + kRowsAhead < y1) FetchRowAhead(target, y + kRowsAhead, x0, x1);
    run r;
    r.Out = target.Pixels + static_cast<int64_t>(y) * target.Pitch;
    if (RowRun(where, y, &r)) draw(r, picture, source.Width, m);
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
  if (x0 >= x1) return;
  // A colour is a texel that every pixel reads, unmodulated.
  const modulation unmodulated{256, 256, 256, 256};
  const one_colour colour{argb};
  for (int32_t y = y0; y < y1; ++y) {
    uint32_t* row = target.Pixels + static_cast<int64_t>(y) * target.Pitch;
    if (a == 255) {
      Fill(row + x0, x1 - x0, argb);
    } else if (target.HasAlpha) {
      BlendRun<true, false>(row + x0, x1 - x0, unmodulated, colour);
    } else {
      BlendRun<false, false>(row + x0, x1 - x0, unmodulated, colour);
    }
  }
}
