#pragma once
// Small PNG, JPEG and BMP files for the decoder's tests, written with the
// format libraries' own encoders (PNG, JPEG) or laid out byte by byte (BMP),
// so that every colour type, depth and layout can be asked for.
#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
// clang-format off: jpeglib.h needs the definitions above
#include <jpeglib.h>
// clang-format on

namespace picture_files {

using bytes = std::vector<uint8_t>;

struct png_layout {
  png_layout(int type = PNG_COLOR_TYPE_RGB_ALPHA, int depth = 8, bool interlaced = false,
             std::vector<png_color> palette = {}, bytes transparency = {})
      : ColourType(type), Depth(depth), Interlaced(interlaced), Palette(palette), Transparency(transparency) {}
  int ColourType, Depth;
  bool Interlaced;
  std::vector<png_color> Palette;  // palette pictures
  bytes Transparency;              // tRNS: alpha per palette entry
  std::string Comment = "test";    // a text chunk before the pixels
};

// `rows` holds the packed samples of each row as the layout stores them.
inline bytes EncodePng(int w, int h, const png_layout& layout, const std::vector<bytes>& rows) {
  bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t n) {
        bytes* to = static_cast<bytes*>(png_get_io_ptr(p));
        to->insert(to->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, w, h, layout.Depth, layout.ColourType,
               layout.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!layout.Palette.empty()) png_set_PLTE(png, info, layout.Palette.data(), static_cast<int>(layout.Palette.size()));
  if (!layout.Transparency.empty())
    png_set_tRNS(png, info, layout.Transparency.data(), static_cast<int>(layout.Transparency.size()), nullptr);
  png_text note{};
  note.compression = PNG_TEXT_COMPRESSION_NONE;
  note.key = const_cast<char*>("Comment");
  note.text = const_cast<char*>(layout.Comment.c_str());
  png_set_text(png, info, &note, 1);
  png_write_info(png, info);
  std::vector<png_bytep> pointers;
  for (const bytes& r : rows) pointers.push_back(const_cast<png_bytep>(r.data()));
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

struct jpeg_layout {
  jpeg_layout(bool grey = false, bool progressive = false, std::vector<jpeg_scan_info> scans = {})
      : Grey(grey), Progressive(progressive), Scans(scans) {}
  bool Grey, Progressive;
  std::vector<jpeg_scan_info> Scans;  // a scan script of its own, when not empty
};

// `argb` as 0xAARRGGBB (alpha is dropped); a grey picture takes the blue channel.
inline bytes EncodeJpeg(int w, int h, const std::vector<uint32_t>& argb, const jpeg_layout& layout) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* data = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &data, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = layout.Grey ? 1 : 3;
  c.in_color_space = layout.Grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  if (layout.Progressive) jpeg_simple_progression(&c);
  if (!layout.Scans.empty()) {
    c.scan_info = layout.Scans.data();
    c.num_scans = static_cast<int>(layout.Scans.size());
  }
  jpeg_start_compress(&c, TRUE);
  bytes row(static_cast<size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t p = argb[static_cast<size_t>(y) * w + x];
      if (layout.Grey) {
        row[x] = static_cast<uint8_t>(p);
      } else {
        row[3 * x] = static_cast<uint8_t>(p >> 16), row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(p);
      }
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  bytes out(data, data + size);
  jpeg_destroy_compress(&c);
  free(data);
  return out;
}

inline void PutLe(bytes* b, size_t at, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) (*b)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

struct bmp_layout {
  bmp_layout(uint32_t info_size = 40, int bits = 24, uint32_t compression = 0, bool top_down = false,
             std::vector<uint32_t> palette = {}, std::vector<uint32_t> masks = {})
      : InfoSize(info_size), Bits(bits), Compression(compression), TopDown(top_down), Palette(palette), Masks(masks) {}
  uint32_t InfoSize;  // 12 for the short core header
  int Bits;
  uint32_t Compression;
  bool TopDown;
  std::vector<uint32_t> Palette;  // 0x00RRGGBB entries
  std::vector<uint32_t> Masks;    // red, green, blue (and alpha) after a 40-byte header
};

// `pixel_rows` are the stored rows, top row first, without their padding
// (run-length data: the whole stream as one row).
inline bytes EncodeBmp(int w, int h, const bmp_layout& l, const std::vector<bytes>& pixel_rows) {
  bytes b(14 + l.InfoSize, 0);
  b[0] = 'B', b[1] = 'M';
  PutLe(&b, 14, l.InfoSize, 4);
  if (l.InfoSize == 12) {
    PutLe(&b, 18, static_cast<uint32_t>(w), 2), PutLe(&b, 20, static_cast<uint32_t>(h), 2);
    PutLe(&b, 22, 1, 2), PutLe(&b, 24, static_cast<uint32_t>(l.Bits), 2);
  } else {
    PutLe(&b, 18, static_cast<uint32_t>(w), 4);
    PutLe(&b, 22, static_cast<uint32_t>(l.TopDown ? -h : h), 4);
    PutLe(&b, 26, 1, 2), PutLe(&b, 28, static_cast<uint32_t>(l.Bits), 2);
    PutLe(&b, 30, l.Compression, 4);
    PutLe(&b, 46, static_cast<uint32_t>(l.Palette.size()), 4);
  }
  for (uint32_t m : l.Masks) b.insert(b.end(), {uint8_t(m), uint8_t(m >> 8), uint8_t(m >> 16), uint8_t(m >> 24)});
  for (uint32_t c : l.Palette) {
    b.insert(b.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
    if (l.InfoSize != 12) b.push_back(0);
  }
  PutLe(&b, 10, static_cast<uint32_t>(b.size()), 4);
  const bool rle = l.Compression == 1 || l.Compression == 2;
  const size_t stride = (static_cast<size_t>(w) * l.Bits + 31) / 32 * 4;
  for (size_t i = 0; i < pixel_rows.size(); ++i) {
    const bytes& r = pixel_rows[l.TopDown || rle ? i : pixel_rows.size() - 1 - i];
    b.insert(b.end(), r.begin(), r.end());
    if (!rle) b.resize(b.size() + stride - r.size(), 0);
  }
  PutLe(&b, 2, static_cast<uint32_t>(b.size()), 4);
  return b;
}

}  // namespace picture_files
