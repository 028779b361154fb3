// The checks a BMP passes before it is decoded: a header of a known kind,
// sides as for every picture, a pixel layout that exists, a palette and
// pixel data that lie inside the file where the header puts them, and
// run-length data that stays inside the picture and its palette.
#include "platform/image_formats.h"

namespace image_formats {
namespace {

uint32_t Le16(const uint8_t* b) { return b[0] | (b[1] << 8); }
uint32_t Le32(const uint8_t* b) { return Le16(b) | (Le16(b + 2) << 16); }

constexpr uint32_t kFileHeader = 14;
enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

bool LayoutExists(uint32_t bits, uint32_t compression, int64_t height) {
  switch (compression) {
    case kRgb: return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case kRle8: return bits == 8 && height > 0;  // run-length pictures are stored bottom row first
    case kRle4: return bits == 4 && height > 0;
    case kBitFields: return bits == 16 || bits == 32;
    default: return false;
  }
}

// Walks a run-length stream: every run and every literal stays inside its
// row and names a palette entry, moves stay inside the picture, and the
// stream ends with its end code before the data does.
bool RunLengthOk(const uint8_t* b, size_t size, uint32_t bits, int64_t width, int64_t height, uint32_t colours) {
  int64_t x = 0, y = 0;
  auto place = [&](int64_t count) {
    if (y >= height || x + count > width) return false;
    x += count;
    return true;
  };
  for (size_t at = 0; at + 2 <= size;) {
    const uint8_t count = b[at], code = b[at + 1];
    at += 2;
    if (count > 0) {  // a run of one value, or of two nibbles in turn
      const bool known = bits == 8 ? code < colours : (code >> 4) < colours && (count == 1 || (code & 0x0F) < colours);
      if (!known || !place(count)) return false;
    } else if (code == 0) {  // end of the row
      x = 0;
      if (++y > height) return false;
    } else if (code == 1) {  // end of the picture
      return true;
    } else if (code == 2) {  // a move right and up
      if (size - at < 2) return false;
      x += b[at], y += b[at + 1];
      at += 2;
      if (x > width || y >= height) return false;
    } else {  // `code` values given one by one, padded to an even length
      const size_t n = bits == 8 ? code : (code + 1u) / 2u;
      if (size - at < n) return false;
      for (uint32_t i = 0; i < code; ++i) {
        const uint32_t v = bits == 8 ? b[at + i] : (b[at + i / 2] >> (i % 2 ? 0 : 4)) & 0x0F;
        if (v >= colours) return false;
      }
      if (!place(code)) return false;
      at += n + (n & 1);
    }
  }
  return false;
}

}  // namespace

bool IsBmp(const uint8_t* b, size_t size) { return size >= 2 && b[0] == 'B' && b[1] == 'M'; }

bool BmpHeaderOk(const uint8_t* b, size_t size) {
  if (!IsBmp(b, size) || size < kFileHeader + 4) return false;
  const uint64_t pixels_at = Le32(b + 10), info_size = Le32(b + 14);
  const bool core = info_size == 12;
  if (!core && info_size != 40 && info_size != 52 && info_size != 56 && info_size != 108 && info_size != 124)
    return false;
  if (size < kFileHeader + info_size) return false;
  const uint8_t* info = b + kFileHeader;
  // A short header's sides are unsigned 16 bits, a long one's signed 32 bits.
  const int64_t width = core ? int64_t{Le16(info + 4)} : int64_t{static_cast<int32_t>(Le32(info + 4))};
  int64_t height = core ? int64_t{Le16(info + 6)} : int64_t{static_cast<int32_t>(Le32(info + 8))};
  const uint32_t bits = core ? Le16(info + 10) : Le16(info + 14);
  const uint32_t compression = core ? kRgb : Le32(info + 16);
  const uint32_t colours_used = core ? 0 : Le32(info + 32);
  if (!SideOk(width) || !SideOk(height < 0 ? -height : height) || !LayoutExists(bits, compression, height))
    return false;
  if (height < 0) height = -height;
  // What stands between the header and the pixels: the colour masks that a
  // short header keeps apart, then the palette.
  uint64_t before_pixels = kFileHeader + info_size + (info_size == 40 && compression == kBitFields ? 12 : 0);
  const uint32_t colours = bits <= 8 ? (colours_used ? colours_used : 1u << bits) : 0;
  if (bits <= 8) {
    if (colours_used > (1u << bits)) return false;
    before_pixels += static_cast<uint64_t>(colours) * (core ? 3 : 4);
  }
  if (pixels_at < before_pixels || pixels_at >= size) return false;
  if (compression == kRle8 || compression == kRle4)
    return RunLengthOk(b + pixels_at, size - pixels_at, bits, width, height, colours);
  const uint64_t row_bytes = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  return size - pixels_at >= row_bytes * static_cast<uint64_t>(height);
}

}  // namespace image_formats
