#pragma once
// Lighting used by every picture, so that they share one look: light falls
// from the upper left; metal is bevelled with a bright upper-left rim and a
// dark lower-right rim; spheres get diffuse light, a rim shadow and a sharp
// highlight; glows fall off smoothly and add light.

#include "tools/gen/canvas.h"
#include "tools/gen/shapes.h"

// Direction toward the light in picture coordinates (y down).
constexpr float LIGHT_X = -0.55f, LIGHT_Y = -0.83f;

// Paints the shape given by sdf(x, y) with colour(x, y), bevelled: within
// `bevel` pixels of the edge the surface tilts toward or away from the light.
template <class SDF, class COLOUR>
void PaintBevelled(canvas& c, SDF sdf, COLOUR colour, float bevel, float strength = 0.55f) {
  c.Paint([&](float x, float y) {
    const float d = sdf(x, y);
    if (d > 0.5f) return rgba{};
    const float gx = sdf(x + 0.5f, y) - sdf(x - 0.5f, y);
    const float gy = sdf(x, y + 0.5f) - sdf(x, y - 0.5f);
    const float gl = std::sqrt(gx * gx + gy * gy) + 1e-6f;
    const float depth = -d;
    rgba col = colour(x, y);
    if (depth < bevel) {
      const float e = 1 - Clamp(depth / bevel, 0, 1);
      const float facing = (gx * LIGHT_X + gy * LIGHT_Y) / gl;
      col = facing > 0 ? AddLight(col, Hex(0xffffff), facing * e * strength * 0.8f)
                       : Shade(col, 1 + facing * e * strength);
    }
    if (depth < 0.8f) col = Shade(col, 0.55f);  // crisp dark outline
    col.A *= Cover(d);
    return col;
  });
}

// Light on a sphere point with normal (nx, ny, nz): returns the brightness
// factor for the diffuse part; shine receives the highlight.
float SphereLight(float nx, float ny, float nz, float shininess, float* shine);

// A shaded sphere of radius r at (cx, cy), with an optional surface colour
// function colour(u, v) over normalised coordinates (-1..1).
void PaintSphere(canvas& c, float cx, float cy, float r, const rgba& base, float gloss, float shininess = 40);

// Additive radial glow: colour times falloff ((1 - d / r) ^ power).
void PaintGlow(canvas& c, float cx, float cy, float r, const rgba& colour, float power = 2.0f, float strength = 1.0f);

// Soft transparent cloud: alpha from fractal noise under a radial mask.
void PaintCloud(canvas& c, float cx, float cy, float r, const rgba& colour, uint32_t seed, float density = 1.0f,
                float scale = 0.08f);

// A small rivet (a tiny shaded dome) at (x, y).
void PaintRivet(canvas& c, float x, float y, float r, const rgba& base);
