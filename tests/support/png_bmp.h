#pragma once
// Writes small PNG files (8-bit RGBA, through zlib) and BMP files (24-bit,
// bottom row first) for tests that need a picture in another format than
// TGA. Pixels are 0xAARRGGBB, top row first; a BMP drops the alpha.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test_png {

inline void Put32(std::vector<uint8_t>* b, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b->push_back(static_cast<uint8_t>(v >> shift));
}

inline void Chunk(std::vector<uint8_t>* out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out->insert(out->end(), body.begin(), body.end());
  Put32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

inline std::vector<uint8_t> Encode(int width, int height, const std::vector<uint32_t>& argb) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, header, raw;
  Put32(&header, static_cast<uint32_t>(width));
  Put32(&header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  Chunk(&out, "IHDR", header);
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      const uint32_t p = argb[static_cast<size_t>(y) * width + x];
      raw.insert(raw.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
    }
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(size);
  compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
  packed.resize(size);
  Chunk(&out, "IDAT", packed);
  Chunk(&out, "IEND", {});
  return out;
}

}  // namespace test_png

namespace test_bmp {

inline void PutLe(std::vector<uint8_t>* b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline std::vector<uint8_t> Encode(int width, int height, const std::vector<uint32_t>& argb) {
  std::vector<uint8_t> out(54, 0);
  out[0] = 'B', out[1] = 'M';
  PutLe(&out, 10, 54);
  PutLe(&out, 14, 40);
  PutLe(&out, 18, static_cast<uint32_t>(width));
  PutLe(&out, 22, static_cast<uint32_t>(height));
  out[26] = 1, out[28] = 24;
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  for (int y = height - 1; y >= 0; --y) {
    const size_t row = out.size();
    for (int x = 0; x < width; ++x) {
      const uint32_t p = argb[static_cast<size_t>(y) * width + x];
      out.insert(out.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16)});
    }
    out.resize(row + stride, 0);
  }
  PutLe(&out, 2, static_cast<uint32_t>(out.size()));
  return out;
}

}  // namespace test_bmp
