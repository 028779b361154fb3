#pragma once
// Signed distance functions (negative inside, in pixels) for anti-aliased
// shapes, value noise and a small deterministic random source. A shape's
// coverage of a pixel is Cover(distance): one pixel of soft edge.

#include <cmath>
#include <cstdint>

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Smooth(float e0, float e1, float x) {
  const float t = Clamp((x - e0) / (e1 - e0), 0, 1);
  return t * t * (3 - 2 * t);
}
inline float Cover(float d) { return Clamp(0.5f - d, 0, 1); }

inline float SdCircle(float x, float y, float cx, float cy, float r) {
  return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r;
}
// A box of half sizes (hw, hh) with corners rounded by r.
inline float SdBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
  const float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
  const float ox = qx > 0 ? qx : 0, oy = qy > 0 ? qy : 0;
  const float in = qx > qy ? qx : qy;
  return std::sqrt(ox * ox + oy * oy) + (in < 0 ? in : 0) - r;
}
// A segment from a to b thickened to radius r.
inline float SdSegment(float x, float y, float ax, float ay, float bx, float by, float r) {
  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const float l2 = dx * dx + dy * dy;
  const float t = l2 > 0 ? Clamp((px * dx + py * dy) / l2, 0, 1) : 0;
  const float ex = px - dx * t, ey = py - dy * t;
  return std::sqrt(ex * ex + ey * ey) - r;
}
// A convex or concave polygon of n points (even-odd rule).
float SdPolygon(float x, float y, const float* xy, int n);
// A ring of radius r and half thickness t.
inline float SdRing(float x, float y, float cx, float cy, float r, float t) {
  return std::fabs(SdCircle(x, y, cx, cy, r)) - t;
}
inline float Union(float a, float b) { return a < b ? a : b; }
inline float Subtract(float a, float b) { return a > -b ? a : -b; }
inline float Intersect(float a, float b) { return a > b ? a : b; }

// Integer hash to [0, 1).
float Hash(int x, int y, uint32_t seed);
// Smooth value noise in [0, 1] with unit cells.
float Noise(float x, float y, uint32_t seed);
// Fractal noise: octaves of Noise, normalised to [0, 1].
float Fbm(float x, float y, int octaves, uint32_t seed);
// The same noise tiled with period (px, py) cells: seamless across edges.
float TiledNoise(float x, float y, int px, int py, uint32_t seed);

// A small linear congruential random source for placing details.
class random_source {
 public:
  explicit random_source(uint32_t seed) : State(seed * 2654435761u + 12345u) {}
  uint32_t Next() {
    State = State * 1664525u + 1013904223u;
    return State >> 8;
  }
  // Uniform in [lo, hi).
  float Range(float lo, float hi) { return lo + (hi - lo) * float(Next() & 0xffff) / 65536.0f; }
  int Int(int n) { return int(Next() % uint32_t(n)); }

 private:
  uint32_t State;
};
