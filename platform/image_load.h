#pragma once
// Pictures read from files in memory: TGA, PNG, BMP and JPEG, told apart by
// their contents whatever the file's name says (a TGA has no signature, so
// what is none of the others is taken for one). Sides are 1 to 4096 pixels;
// a file that is cut short, damaged or larger than its header allows is
// refused, in bounded time. Decoded pictures are 0xAARRGGBB, top row first (a
// file without alpha is opaque). Cutting copies a rectangle pixel for pixel
// and turns every pixel equal to the colour key into transparent black (a key
// of 0 turns nothing), whatever format the picture came in.
#include <cstddef>
#include <cstdint>
#include <vector>

struct image {
  int32_t Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;  // Width x Height values
};

struct image_rect {  // [Left, Right) x [Top, Bottom)
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// 0, or 255 when the bytes are no picture of those formats (or a huge one);
// `out` is then untouched.
uint8_t DecodeImage(const void* bytes, size_t size, image* out);
// Copies `source` of `from` (all of it when null) into `out`, which holds
// (Right - Left) x (Bottom - Top) values. 255 when the rectangle is empty or
// leaves the picture; `out` is then untouched.
uint8_t CutImage(const image& from, const image_rect* source, uint32_t colour_key, uint32_t* out);
