#pragma once
// The decoders behind DecodeImage, one per file format. Each fills `out` with
// 0xAARRGGBB pixels, top row first, and returns true, or returns false for
// data it refuses; `out` is then left in no particular state.
#include <cstddef>
#include <cstdint>

#include "platform/image_load.h"

namespace image_formats {

// Larger than any picture the game draws; keeps a hostile header from asking
// a decoder for gigabytes before a single pixel is read.
constexpr uint32_t kMaxSide = 4096;
inline bool SideOk(int64_t side) { return side > 0 && side <= kMaxSide; }

bool IsPng(const uint8_t* b, size_t size);
bool IsJpeg(const uint8_t* b, size_t size);
bool IsBmp(const uint8_t* b, size_t size);

bool DecodePng(const uint8_t* b, size_t size, image* out);
bool DecodeJpeg(const uint8_t* b, size_t size, image* out);
// Whether a BMP's header and the offsets and sizes it names fit the data.
bool BmpHeaderOk(const uint8_t* b, size_t size);

}  // namespace image_formats
