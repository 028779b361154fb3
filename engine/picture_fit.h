#pragma once
// Pictures put into a fixed-size image without scaling: the file's top-left
// part that fits is copied pixel for pixel, a smaller picture leaves the rest
// transparent black, and pixels equal to the colour key (0: none) become
// transparent black. Used where a picture fills a surface of a given size
// (the pointer image, the episode pictures).
#include <cstddef>
#include <cstdint>
#include <vector>

// 0 with `out` holding width x height pixels (0xAARRGGBB, top row first), or
// 255 when the bytes are no picture.
uint8_t FitPicture(const uint8_t* bytes, size_t size, int32_t width, int32_t height, uint32_t colour_key,
                   std::vector<uint32_t>* out);
