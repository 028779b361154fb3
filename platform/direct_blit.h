#pragma once
// Drawing straight into a 32-bit pixel buffer, for the software renderer,
// whose own blitters take several times longer for modulated, blended and
// turned pictures. Coverage follows pixel centres: a pixel is drawn when its
// centre lies inside the (turned) rectangle; pictures are sampled at the
// nearest texel. Blending is "source alpha over what lies below", with the
// buffer's alpha (when it has one) accumulating as the renderer's does.
// A texel of alpha 0 leaves its pixel as it was, so a picture's clear margins
// may be skipped: a source may carry, per row, the columns that hold ink.
#include <cstdint>

struct pixel_target {
  uint32_t* Pixels = nullptr;
  int32_t Width = 0, Height = 0;
  int32_t Pitch = 0;      // pixels from one row to the next
  bool HasAlpha = false;  // 0xAARRGGBB; otherwise 0x..RRGGBB
};

struct pixel_source {
  const uint32_t* Pixels = nullptr;    // 0xAARRGGBB
  int32_t Width = 0;                   // pixels per row
  int32_t X = 0, Y = 0, W = 0, H = 0;  // the rectangle to draw from
  // FindRowInk of the whole picture, or null (every texel may hold ink).
  const int32_t* RowInk = nullptr;
};

// For each of the `height` rows of a picture, two values: its first column
// whose alpha is not 0 and one past its last (0 and 0 for a clear row).
void FindRowInk(const uint32_t* pixels, int32_t width, int32_t height, int32_t* ink);

// The longest side of a source rectangle that BlitPicture draws.
constexpr int32_t kBlitMaxSide = 8192;

// Draws `source` into dest (x, y, w, h), turned by `degrees` clockwise about
// `centre` (pixels from dest's top left), mirrored by `flip` (1 horizontal,
// 2 vertical), modulated by `argb`.
void BlitPicture(const pixel_target& target, const pixel_source& source, const float dest[4], float degrees,
                 const float centre[2], uint8_t flip, uint32_t argb);
// Blends `argb` over the pixels whose centres lie in [x0, x1) x [y0, y1).
void FillBlend(const pixel_target& target, float x0, float y0, float x1, float y1, uint32_t argb);
