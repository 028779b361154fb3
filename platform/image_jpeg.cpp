// JPEG through libjpeg, read from memory. Its errors and warnings alike end
// the decode (a warning means cut or corrupt data: libjpeg would make up the
// missing part of the picture), the sides are bounded before the picture is
// made, and so are the memory it may take and the number of scans, which a
// crafted progressive file could multiply without end.
#include <cstdio>
// clang-format off: jpeglib.h needs the definitions above
#include <jpeglib.h>
// clang-format on

#include <csetjmp>

#include "platform/image_formats.h"

namespace image_formats {
namespace {

// Ordinary progressive files have about ten scans.
constexpr int kMostScans = 64;
constexpr long kMostMemory = 256L << 20;

struct jpeg_failure {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
};

[[noreturn]] void Fail(j_common_ptr c) { std::longjmp(reinterpret_cast<jpeg_failure*>(c->err)->Jump, 1); }
void Message(j_common_ptr c, int level) {
  if (level < 0) Fail(c);  // a warning: the data is damaged
}
void Watch(j_common_ptr c) {
  if (reinterpret_cast<j_decompress_ptr>(c)->input_scan_number > kMostScans) Fail(c);
}

bool ColoursReadable(const jpeg_decompress_struct& d) {
  return (d.jpeg_color_space == JCS_GRAYSCALE && d.num_components == 1) ||
         ((d.jpeg_color_space == JCS_YCbCr || d.jpeg_color_space == JCS_RGB) && d.num_components == 3);
}

// The decode proper. No object with a destructor lives in this frame, since
// libjpeg leaves it by longjmp.
bool Read(jpeg_decompress_struct* d, jpeg_failure* failure, jpeg_progress_mgr* progress, const uint8_t* b, size_t size,
          image* out) {
  if (setjmp(failure->Jump)) return false;
  jpeg_create_decompress(d);
  d->progress = progress;  // after the create, which clears the rest of the structure
  d->mem->max_memory_to_use = kMostMemory;
  jpeg_mem_src(d, b, static_cast<unsigned long>(size));
  if (jpeg_read_header(d, TRUE) != JPEG_HEADER_OK) return false;
  if (!SideOk(d->image_width) || !SideOk(d->image_height) || !ColoursReadable(*d)) return false;
  d->out_color_space = JCS_EXT_BGRA;  // bytes B, G, R, A: 0xAARRGGBB on a little-endian machine
  if (!jpeg_start_decompress(d)) return false;
  const JDIMENSION w = d->output_width, h = d->output_height;
  if (w != d->image_width || h != d->image_height || d->output_components != 4) return false;
  out->Width = static_cast<int32_t>(w);
  out->Height = static_cast<int32_t>(h);
  out->Pixels.assign(static_cast<size_t>(w) * h, 0);
  while (d->output_scanline < h) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(&out->Pixels[static_cast<size_t>(d->output_scanline) * w]);
    if (jpeg_read_scanlines(d, &row, 1) != 1) return false;
  }
  return jpeg_finish_decompress(d) == TRUE;  // reads on to the end marker
}

}  // namespace

bool IsJpeg(const uint8_t* b, size_t size) { return size >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

bool DecodeJpeg(const uint8_t* b, size_t size, image* out) {
  if (!IsJpeg(b, size)) return false;
  jpeg_decompress_struct d{};
  jpeg_failure failure{};
  d.err = jpeg_std_error(&failure.Manager);
  failure.Manager.error_exit = Fail;
  failure.Manager.emit_message = Message;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = Watch;
  const bool read = Read(&d, &failure, &progress, b, size, out);
  jpeg_destroy_decompress(&d);
  return read;
}

}  // namespace image_formats
