/*
 * Polygon distance and lattice noise are computed from the arguments alone, so equal inputs give
 * equal pictures. Noise and TiledNoise share NoiseCells, which blends the hashed values of four
 * cell corners, and Fbm sums octaves of Noise.
 */
#include "tools/gen/shapes.h"

float SdPolygon(float x, float y, const float* xy, int n) {
  float d = 1e9f;
  bool inside = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const float ax = xy[2 * j], ay = xy[2 * j + 1], bx = xy[2 * i], by = xy[2 * i + 1];
    const float e = SdSegment(x, y, ax, ay, bx, by, 0);
    if (e < d) d = e;
    // Each edge crossed to the right of the point flips the sign. The first test also drops
    // horizontal edges, which would divide by zero.
    if ((by > y) != (ay > y) && x < (ax - bx) * (y - by) / (ay - by) + bx) inside = !inside;
  }
  return inside ? -d : d;
}

float Hash(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return float(h & 0xffffff) / 16777216.0f;
}

static float Lerp(float a, float b, float t) { return a + (b - a) * t; }

static float NoiseCells(float x, float y, int px, int py, uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  int ix = int(fx), iy = int(fy);
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  auto cell = [&](int cx, int cy) {
    // The remainder of a negative number is negative, hence the second step: -1 with px = 4
    // becomes 3.
    if (px > 0) cx = ((cx % px) + px) % px;
    if (py > 0) cy = ((cy % py) + py) % py;
    return Hash(cx, cy, seed);
  };
  return Lerp(Lerp(cell(ix, iy), cell(ix + 1, iy), tx), Lerp(cell(ix, iy + 1), cell(ix + 1, iy + 1), tx), ty);
}

float Noise(float x, float y, uint32_t seed) { return NoiseCells(x, y, 0, 0, seed); }

float TiledNoise(float x, float y, int px, int py, uint32_t seed) { return NoiseCells(x, y, px, py, seed); }

float Fbm(float x, float y, int octaves, uint32_t seed) {
  float sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += Noise(x, y, seed + uint32_t(i) * 101u) * amp;
    norm += amp;
    amp *= 0.5f;
    x = x * 2.03f + 17.1f;
    y = y * 2.03f + 5.7f;
  }
  // Five octaves weigh 1.9375 together, so dividing brings the sum back to the range of Noise.
  return sum / norm;
}
