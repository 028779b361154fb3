#pragma once
// Writes small uncompressed TGA files for tests: 32-bit with alpha or 24-bit,
// top row first. Pixels are 0xAARRGGBB.
#include <cstdint>
#include <vector>

namespace test_tga {

inline std::vector<uint8_t> Encode(int width, int height, const std::vector<uint32_t>& argb, int bits = 32) {
  std::vector<uint8_t> out(18, 0);
  out[2] = 2;  // uncompressed true colour
  out[12] = static_cast<uint8_t>(width);
  out[13] = static_cast<uint8_t>(width >> 8);
  out[14] = static_cast<uint8_t>(height);
  out[15] = static_cast<uint8_t>(height >> 8);
  out[16] = static_cast<uint8_t>(bits);
  out[17] = static_cast<uint8_t>(0x20 | (bits == 32 ? 8 : 0));  // top-left origin, alpha bits
  for (uint32_t p : argb) {
    out.push_back(static_cast<uint8_t>(p));
    out.push_back(static_cast<uint8_t>(p >> 8));
    out.push_back(static_cast<uint8_t>(p >> 16));
    if (bits == 32) out.push_back(static_cast<uint8_t>(p >> 24));
  }
  return out;
}

}  // namespace test_tga
