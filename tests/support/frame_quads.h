#pragma once
// A frame as the menus draw one, for drawing tests and benchmarks: a border
// two pixels wide around a fill, as two quads of two triangles each (the
// border first, the fill over it).
#include <cstdint>

#include "platform/render_device.h"

inline void FrameQuads(float x, float y, float w, float h, uint32_t border, uint32_t fill, render_vertex out[12]) {
  const float x0[2] = {x - 2, x}, y0[2] = {y - 2, y}, x1[2] = {x + w + 2, x + w}, y1[2] = {y + h + 2, y + h};
  const uint32_t colour[2] = {border, fill};
  for (int q = 0; q < 2; ++q) {
    const render_vertex corners[6] = {{x0[q], y0[q], colour[q]}, {x1[q], y0[q], colour[q]}, {x0[q], y1[q], colour[q]},
                                      {x1[q], y0[q], colour[q]}, {x1[q], y1[q], colour[q]}, {x0[q], y1[q], colour[q]}};
    for (int i = 0; i < 6; ++i) out[q * 6 + i] = corners[i];
  }
}
