// PNG through libpng, read from memory. A read past the end of the data and
// a checksum that does not match (in any chunk) end the decode, and so does
// a file that ends before its end chunk; sides, the number of ancillary
// chunks kept and the memory they may ask for are bounded before any pixel
// is read.
#include <png.h>

#include <cstdlib>
#include <cstring>

#include "platform/image_formats.h"

namespace image_formats {
namespace {

struct png_source {
  const uint8_t* Data;
  size_t Size, Position;
};

void ReadFromMemory(png_structp png, png_bytep to, size_t n) {
  png_source* from = static_cast<png_source*>(png_get_io_ptr(png));
  if (n > from->Size - from->Position) png_error(png, "the data ends early");
  std::memcpy(to, from->Data + from->Position, n);
  from->Position += n;
}

void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Ignore(png_structp, png_const_charp) {}

// What an ancillary chunk may take, and what any one allocation may: libpng
// sets aside a whole chunk's claimed length before reading it, unchecked for
// some chunks (a text chunk claiming 2 GB got them). Rows of the largest
// picture take far less.
constexpr size_t kMostChunkMemory = 1 << 22;
constexpr size_t kMostAllocation = 2 * kMostChunkMemory;

png_voidp Allocate(png_structp, png_alloc_size_t n) { return n <= kMostAllocation ? std::malloc(n) : nullptr; }
void Release(png_structp, png_voidp p) { std::free(p); }

// Deflate turns one byte into at most 1032; a file smaller than its rows can
// be by that measure is cut short (and is refused before the picture is made).
constexpr uint64_t kMostDeflateGrowth = 1032;

// The decode proper. No object with a destructor lives in this frame, since
// libpng leaves it by longjmp.
bool Read(png_structp png, png_infop info, png_source* source, image* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, source, ReadFromMemory);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_chunk_cache_max(png, 64);
  png_set_chunk_malloc_max(png, kMostChunkMemory);
  png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (!SideOk(w) || !SideOk(h)) return false;
  const uint64_t row_bits = static_cast<uint64_t>(w) * png_get_channels(png, info) * png_get_bit_depth(png, info);
  if (source->Size * kMostDeflateGrowth < h * (1 + (row_bits + 7) / 8)) return false;
  png_set_expand(png);  // palette to colour, small grey to 8 bits, tRNS to alpha
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);  // bytes B, G, R, A: 0xAARRGGBB on a little-endian machine
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) return false;
  out->Width = static_cast<int32_t>(w);
  out->Height = static_cast<int32_t>(h);
  out->Pixels.assign(static_cast<size_t>(w) * h, 0);
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < h; ++y)
      png_read_row(png, reinterpret_cast<png_bytep>(&out->Pixels[static_cast<size_t>(y) * w]), nullptr);
  png_read_end(png, nullptr);  // the chunks after the pixels up to the end chunk, checksums and all
  return true;
}

}  // namespace

bool IsPng(const uint8_t* b, size_t size) { return size >= 8 && png_sig_cmp(b, 0, 8) == 0; }

bool DecodePng(const uint8_t* b, size_t size, image* out) {
  if (!IsPng(b, size)) return false;
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore, nullptr, Allocate, Release);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  png_source source{b, size, 0};
  const bool read = info && Read(png, info, &source, out);
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  return read;
}

}  // namespace image_formats
