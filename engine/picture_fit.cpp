/*
 * Decodes a picture and copies its top-left overlap with the wanted size over a zeroed image; a
 * bad size or failed decoding leaves `out` unchanged.
 */
#include "engine/picture_fit.h"

#include "platform/image_load.h"

uint8_t FitPicture(const uint8_t* bytes, size_t size, int32_t width, int32_t height, uint32_t colour_key,
                   std::vector<uint32_t>* out) {
  image picture;
  if (width <= 0 || height <= 0 || DecodeImage(bytes, size, &picture) != 0) return 255;
  out->assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  const int32_t w = picture.Width < width ? picture.Width : width;
  const int32_t h = picture.Height < height ? picture.Height : height;
  for (int32_t y = 0; y < h; ++y) {
    // Each image's rows step by its own width, as the widths may differ.
    const uint32_t* from = &picture.Pixels[static_cast<size_t>(y) * picture.Width];
    uint32_t* to = &(*out)[static_cast<size_t>(y) * width];
    for (int32_t x = 0; x < w; ++x) to[x] = colour_key != 0 && from[x] == colour_key ? 0 : from[x];
  }
  return 0;
}
