// PNG, BMP and JPEG pictures: every colour type, depth and layout decodes to
// the pixels it holds, and what is cut, damaged, oversized or points outside
// the file is refused, quickly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "in_child.h"
#include "picture_files.h"
#include "platform/image_load.h"

namespace {

using picture_files::bytes;
using picture_files::EncodeBmp;
using picture_files::EncodeJpeg;
using picture_files::EncodePng;

bool Decodes(const bytes& file, image* img) { return DecodeImage(file.data(), file.size(), img) == 0; }
bool Refused(const bytes& file) {
  image img;
  return DecodeImage(file.data(), file.size(), &img) == 255 && img.Pixels.empty();
}

// A picture's stored rows in a layout of its format, and the pixels it holds.
template <typename layout>
struct picture_case {
  const char* Name;
  int W, H;
  layout Layout;
  std::vector<bytes> Rows;
  std::vector<uint32_t> Expected;
};
using png_case = picture_case<picture_files::png_layout>;
using bmp_case = picture_case<picture_files::bmp_layout>;

void ExpectPixels(const char* name, const bytes& file, int w, int h, const std::vector<uint32_t>& expected) {
  image img;
  ASSERT_TRUE(Decodes(file, &img)) << name;
  EXPECT_EQ(img.Width, w) << name;
  EXPECT_EQ(img.Height, h) << name;
  EXPECT_EQ(img.Pixels, expected) << name;
}

// Adam7 spreads a 5 x 3 picture over six passes.
png_case Interlaced() {
  png_case c{"interlaced rgb", 5, 3, {PNG_COLOR_TYPE_RGB, 8, true, {}, {}}, {}, {}};
  for (int y = 0; y < 3; ++y) {
    bytes row;
    for (int x = 0; x < 5; ++x) {
      row.insert(row.end(), {uint8_t(x * 40), uint8_t(y * 80), 7});
      c.Expected.push_back(0xFF000007u | (x * 40u) << 16 | (y * 80u) << 8);
    }
    c.Rows.push_back(row);
  }
  return c;
}

TEST(image_formats, PngOfEveryColourTypeAndDepthDecodes) {
  const std::vector<png_color> rgb = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, bw = {{0, 0, 0}, {255, 255, 255}};
  const png_case cases[] = {
      {"rgb", 2, 1, {PNG_COLOR_TYPE_RGB, 8}, {{0x11, 0x22, 0x33, 0, 0, 0}}, {0xFF112233, 0xFF000000}},
      {"rgba", 2, 1, {}, {{0x11, 0x22, 0x33, 0x44, 0, 0, 0, 0}}, {0x44112233, 0x00000000}},
      {"grey", 2, 1, {PNG_COLOR_TYPE_GRAY, 8}, {{0x40, 0xFF}}, {0xFF404040, 0xFFFFFFFF}},
      {"grey alpha", 2, 1, {PNG_COLOR_TYPE_GRAY_ALPHA, 8}, {{0x40, 0x80, 0, 0xFF}}, {0x80404040, 0xFF000000}},
      {"grey 2 bits", 4, 1, {PNG_COLOR_TYPE_GRAY, 2}, {{0x1B}}, {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}},
      {"grey 16 bits", 2, 1, {PNG_COLOR_TYPE_GRAY, 16}, {{0x12, 0x34, 0xFF, 0xFF}}, {0xFF121212, 0xFFFFFFFF}},
      {"rgba 16 bits",
       1,
       1,
       {PNG_COLOR_TYPE_RGB_ALPHA, 16},
       {{0xAB, 0xCD, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}},
       {0x9AAB1256}},
      {"palette with alpha",
       3,
       1,
       {PNG_COLOR_TYPE_PALETTE, 8, false, rgb, {0x80}},
       {{0, 1, 2}},
       {0x80FF0000, 0xFF00FF00, 0xFF0000FF}},
      {"palette 1 bit",
       8,
       2,
       {PNG_COLOR_TYPE_PALETTE, 1, false, bw, {}},
       {{0xA0}, {0x01}},
       {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
        0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF}},
      Interlaced(),
  };
  for (const png_case& c : cases) ExpectPixels(c.Name, EncodePng(c.W, c.H, c.Layout, c.Rows), c.W, c.H, c.Expected);
}

std::vector<bmp_case> BmpCases() {
  const std::vector<uint32_t> grey4 = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  return {
      {"24 bits",
       2,
       2,
       {},
       {{0x33, 0x22, 0x11, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
       {0xFF112233, 0xFF000000, 0xFFFFFFFF, 0xFF0000FF}},
      {"24 bits top down",
       2,
       2,
       {40, 24, 0, true},
       {{0x33, 0x22, 0x11, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
       {0xFF112233, 0xFF000000, 0xFFFFFFFF, 0xFF0000FF}},
      {"core header", 1, 1, {12, 24}, {{0x33, 0x22, 0x11}}, {0xFF112233}},
      {"32 bits", 2, 1, {40, 32}, {{0x33, 0x22, 0x11, 0, 0x66, 0x55, 0x44, 0}}, {0xFF112233, 0xFF445566}},
      {"8 bits",
       3,
       1,
       {40, 8, 0, false, {0x112233, 0x000000, 0xFFFFFF}},
       {{0, 1, 2}},
       {0xFF112233, 0xFF000000, 0xFFFFFFFF}},
      {"4 bits", 3, 1, {40, 4, 0, false, grey4}, {{0x10, 0x30}}, {0xFFFF0000, 0xFF000000, 0xFF0000FF}},
      {"1 bit", 3, 1, {40, 1, 0, false, {0x000000, 0x00FF00}}, {{0xA0}}, {0xFF00FF00, 0xFF000000, 0xFF00FF00}},
      {"16 bits", 2, 1, {40, 16}, {{0x00, 0x7C, 0x1F, 0x00}}, {0xFFFF0000, 0xFF0000FF}},
      // SDL widens the six bits of green 63 to 0xFE.
      {"16 bits with masks",
       2,
       1,
       {40, 16, 3, false, {}, {0xF800, 0x07E0, 0x001F}},
       {{0xE0, 0x07, 0x00, 0xF8}},
       {0xFF00FE00, 0xFFFF0000}},
      {"run-length 8 bits",
       4,
       2,
       {40, 8, 1, false, {0x000000, 0x0000FF}},
       {{4, 1, 0, 0, 2, 0, 2, 1, 0, 1}},  // bottom row: four of 1; top row: two of 0, two of 1
       {0xFF000000, 0xFF000000, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF}},
      {"run-length 4 bits",
       4,
       1,
       {40, 4, 2, false, grey4},
       {{4, 0x12, 0, 1}},
       {0xFFFF0000, 0xFF00FF00, 0xFFFF0000, 0xFF00FF00}},
  };
}

TEST(image_formats, BmpOfEveryDepthAndLayoutDecodes) {
  for (const bmp_case& c : BmpCases())
    ExpectPixels(c.Name, EncodeBmp(c.W, c.H, c.Layout, c.Rows), c.W, c.H, c.Expected);
}

// Four flat quarters: black, white, red and blue (grey pictures: four greys).
std::vector<uint32_t> Quarters(bool grey) {
  const uint32_t colours[4] = {0xFF000000, 0xFFFFFFFF, grey ? 0xFF808080 : 0xFFFF0000, grey ? 0xFF404040 : 0xFF0000FF};
  std::vector<uint32_t> px(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) px[y * 16 + x] = colours[(y / 8) * 2 + x / 8];
  return px;
}

// A grey progressive script of `scans` scans (2 to 126): the DC in one scan
// or, beyond 64 scans, in successive bits; then one scan per AC coefficient,
// the last taking those that are left.
std::vector<jpeg_scan_info> Scans(int scans) {
  const int dc_scans = scans > 64 ? scans - 63 : 1, ac_scans = scans - dc_scans;
  std::vector<jpeg_scan_info> s;
  s.push_back({1, {0}, 0, 0, 0, dc_scans - 1});
  for (int bit = dc_scans - 1; bit > 0; --bit) s.push_back({1, {0}, 0, 0, bit, bit - 1});
  for (int i = 1; i <= ac_scans; ++i) s.push_back({1, {0}, i, i == ac_scans ? 63 : i, 0, 0});
  return s;
}

TEST(image_formats, JpegBaselineProgressiveAndGreyDecode) {
  struct jpeg_case {
    const char* Name;
    picture_files::jpeg_layout Layout;
  };
  const jpeg_case cases[] = {{"baseline", {}},
                             {"progressive", {false, true, {}}},
                             {"grey", {true, false, {}}},
                             {"grey progressive in 64 scans", {true, true, Scans(64)}}};
  for (const jpeg_case& c : cases) {
    const std::vector<uint32_t> px = Quarters(c.Layout.Grey);
    const bytes file = EncodeJpeg(16, 16, px, c.Layout);
    image img;
    ASSERT_TRUE(Decodes(file, &img)) << c.Name;
    ASSERT_EQ(img.Width, 16) << c.Name;
    ASSERT_EQ(img.Height, 16) << c.Name;
    for (size_t i = 0; i < px.size(); ++i) {
      EXPECT_EQ(img.Pixels[i] >> 24, 0xFFu) << c.Name << " pixel " << i;
      for (int shift : {0, 8, 16})
        EXPECT_NEAR(int(img.Pixels[i] >> shift & 0xFF), int(px[i] >> shift & 0xFF), 4) << c.Name << " pixel " << i;
    }
    EXPECT_EQ(img.Pixels[0], 0xFF000000u) << c.Name << ": black stays black, so that it can be keyed";
  }
}

TEST(image_formats, OpaqueBlackIsKeyedWhateverTheFormat) {
  const bytes files[] = {
      EncodePng(2, 1, {PNG_COLOR_TYPE_RGB, 8}, {{0, 0, 0, 9, 9, 9}}),
      EncodeBmp(2, 1, {}, {{0, 0, 0, 9, 9, 9}}),
      EncodeJpeg(16, 16, Quarters(false), {}),
  };
  for (const bytes& f : files) {
    image img;
    ASSERT_TRUE(Decodes(f, &img));
    const image_rect row{0, 0, img.Width, 1};  // black at its left end, not at its right
    std::vector<uint32_t> out(img.Width, 1);
    ASSERT_EQ(CutImage(img, &row, 0xFF000000, out.data()), 0);
    EXPECT_EQ(out.front(), 0u);
    EXPECT_NE(out.back(), 0u);
  }
}

// Every cut of a good file, from its first byte to its last but one, is
// refused; the whole table runs in a child under a time limit.
TEST(image_formats, EveryCutFileIsRefusedQuickly) {
  const png_case interlaced = Interlaced();
  const bmp_case rle = BmpCases()[9];
  const std::vector<std::pair<std::string, bytes>> files = {
      {"png", EncodePng(2, 1, {}, {{1, 2, 3, 4, 5, 6, 7, 8}})},
      {"interlaced png", EncodePng(5, 3, interlaced.Layout, interlaced.Rows)},
      {"jpeg", EncodeJpeg(16, 16, Quarters(false), {})},
      {"progressive jpeg", EncodeJpeg(16, 16, Quarters(false), {false, true, {}})},
      {"bmp", EncodeBmp(2, 2, {}, BmpCases()[0].Rows)},
      {"run-length bmp", EncodeBmp(rle.W, rle.H, rle.Layout, rle.Rows)},
  };
  for (const auto& [name, file] : files) {
    ASSERT_FALSE(Refused(file)) << name;
    const int accepted = RunInChild(
        [&file] {
          int n = 0;
          for (size_t size = 1; size < file.size(); ++size) n += !Refused(bytes(file.begin(), file.begin() + size));
          return n;
        },
        10);
    EXPECT_EQ(accepted, 0) << name << ": cuts accepted (-3: still decoding)";
  }
}

// The offset of chunk `type` in a PNG, or 0.
size_t Chunk(const bytes& png, const char* type) {
  for (size_t at = 8; at + 8 <= png.size();) {
    const size_t length = size_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    if (std::string(png.begin() + at + 4, png.begin() + at + 8) == type) return at;
    at += 12 + length;
  }
  return 0;
}

TEST(image_formats, PngWithAWrongChecksumInAnyChunkIsRefused) {
  const bytes good = EncodePng(2, 1, {}, {{1, 2, 3, 4, 5, 6, 7, 8}});
  for (const char* type : {"IHDR", "tEXt", "IDAT", "IEND"}) {
    const size_t at = Chunk(good, type);
    ASSERT_NE(at, 0u) << type;
    const size_t length = size_t(good[at + 2]) << 8 | good[at + 3];
    bytes bad = good;
    bad[at + 8 + length] ^= 0x01;  // the checksum's first byte
    EXPECT_TRUE(Refused(bad)) << type;
  }
}

// libpng sets aside what a chunk claims before reading it.
TEST(image_formats, PngChunkClaimingGigabytesIsRefusedWithoutTakingThem) {
  picture_files::png_layout layout;
  layout.Comment = std::string(1 << 20, 'x');  // a large text chunk is still read
  EXPECT_FALSE(Refused(EncodePng(2, 1, layout, {{1, 2, 3, 4, 5, 6, 7, 8}})));
  bytes bad = EncodePng(2, 1, {}, {{1, 2, 3, 4, 5, 6, 7, 8}});
  const size_t text = Chunk(bad, "tEXt");
  ASSERT_NE(text, 0u);
  bad[text] = 0x74;  // 1.9 GB
  EXPECT_TRUE(Refused(bad));
}

TEST(image_formats, SidesBeyond4096AreRefusedInEveryFormat) {
  const picture_files::png_layout bits{PNG_COLOR_TYPE_GRAY, 1};
  EXPECT_FALSE(Refused(EncodePng(4096, 1, bits, {bytes(512, 0)})));
  EXPECT_TRUE(Refused(EncodePng(4097, 1, bits, {bytes(513, 0)})));
  EXPECT_TRUE(Refused(EncodePng(1, 4097, bits, std::vector<bytes>(4097, bytes(1, 0)))));
  const picture_files::jpeg_layout grey{true, false, {}};
  EXPECT_FALSE(Refused(EncodeJpeg(4096, 8, std::vector<uint32_t>(4096 * 8), grey)));
  EXPECT_TRUE(Refused(EncodeJpeg(4097, 8, std::vector<uint32_t>(4097 * 8), grey)));
  EXPECT_TRUE(Refused(EncodeJpeg(8, 4097, std::vector<uint32_t>(8 * 4097), grey)));
  const picture_files::bmp_layout mono{40, 1, 0, false, {0, 0xFFFFFF}};
  EXPECT_FALSE(Refused(EncodeBmp(4096, 1, mono, {bytes(512, 0)})));
  EXPECT_TRUE(Refused(EncodeBmp(4097, 1, mono, {bytes(513, 0)})));
  EXPECT_TRUE(Refused(EncodeBmp(1, 4097, mono, std::vector<bytes>(4097, bytes(1, 0)))));
}

// A BMP whose header is changed at `at` (`width` bytes) to `value`.
struct bmp_damage {
  const char* Name;
  size_t At;
  int Width;
  uint32_t Value;
};

TEST(image_formats, BmpWithBadFieldsOrOffsetsIsRefused) {
  const bmp_case eight = BmpCases()[4];  // 3 x 1, 8 bits, 3 colours, pixels at 14 + 40 + 12 = 66
  const bytes good = EncodeBmp(eight.W, eight.H, eight.Layout, eight.Rows);
  ASSERT_FALSE(Refused(good));
  const bmp_damage cases[] = {
      {"pixels beyond the end", 10, 4, 70},
      {"pixels far beyond the end", 10, 4, 0xFFFFFFF0},
      {"pixels inside the palette", 10, 4, 62},
      {"pixels inside the header", 10, 4, 20},
      {"unknown header size", 14, 4, 20},
      {"header larger than the file", 14, 4, 124},
      {"width 0", 18, 4, 0},
      {"negative width", 18, 4, 0xFFFFFFFD},
      {"height 0", 22, 4, 0},
      {"lowest height", 22, 4, 0x80000000},
      {"taller than the data", 22, 4, 2},
      {"7 bits", 28, 2, 7},
      {"compression unknown", 30, 4, 4},
      {"4-bit run-length on 8 bits", 30, 4, 2},
      {"more colours than 8 bits hold", 46, 4, 257},
  };
  for (const bmp_damage& c : cases) {
    bytes bad = good;
    picture_files::PutLe(&bad, c.At, c.Value, c.Width);
    EXPECT_TRUE(Refused(bad)) << c.Name;
  }
  bmp_case rle = BmpCases()[9];
  rle.Layout.TopDown = true;  // run-length pictures cannot be stored top row first
  EXPECT_TRUE(Refused(EncodeBmp(rle.W, rle.H, rle.Layout, rle.Rows)));
}

// Run-length streams for a 4 x 2 picture with a palette of two colours.
TEST(image_formats, RunLengthBmpLeavingItsPictureOrPaletteIsRefused) {
  struct rle_case {
    const char* Name;
    int Bits;
    bytes Stream;
  };
  const rle_case cases[] = {
      {"a run of a colour past the palette", 8, {4, 2, 0, 1}},
      {"a literal of a colour past the palette", 8, {0, 3, 0, 1, 5, 0, 0, 1}},
      {"a run past the row's end", 8, {5, 1, 0, 1}},
      {"a literal past the row's end", 8, {2, 1, 0, 3, 1, 1, 1, 0, 0, 1}},
      {"a move past the picture", 8, {0, 2, 1, 2, 0, 1}},
      {"a row past the picture", 8, {0, 0, 0, 0, 1, 1, 0, 1}},
      {"a literal longer than the data", 8, {0, 200, 1, 1}},
      {"no end code", 8, {4, 1, 0, 0, 4, 1, 0, 0}},
      {"a move cut short", 8, {0, 2, 1}},
      {"4 bits: a run's second colour past the palette", 4, {2, 0x12, 0, 1}},
      {"4 bits: a literal's colour past the palette", 4, {0, 3, 0x10, 0x20, 0, 1}},
  };
  for (const rle_case& c : cases) {
    const std::vector<uint32_t> palette = {0x000000, 0x0000FF};
    const bytes file = EncodeBmp(4, 2, {40, c.Bits, c.Bits == 8 ? 1u : 2u, false, palette}, {c.Stream});
    EXPECT_TRUE(Refused(file)) << c.Name;
  }
  // The same streams made sound decode.
  const bytes good = EncodeBmp(4, 2, {40, 8, 1, false, {0x000000, 0x0000FF}}, {{0, 2, 1, 1, 0, 3, 1, 0, 1, 0, 0, 1}});
  image img;
  ASSERT_TRUE(Decodes(good, &img));
  EXPECT_EQ(img.Pixels, (std::vector<uint32_t>{0xFF000000, 0xFF0000FF, 0xFF000000, 0xFF0000FF, 0xFF000000, 0xFF000000,
                                               0xFF000000, 0xFF000000}));
}

TEST(image_formats, DamagedJpegIsRefused) {
  const bytes good = EncodeJpeg(16, 16, Quarters(false), {});
  bytes extra = good;  // stray bytes between two markers
  extra.insert(extra.begin() + 2, {0x12, 0x34});
  EXPECT_TRUE(Refused(extra));
  bytes no_end = good;  // the end marker lost
  no_end[no_end.size() - 1] = 0x00;
  EXPECT_TRUE(Refused(no_end));
  bytes bad_data = good;  // a marker inside the picture's data
  const size_t scan = std::string(good.begin(), good.end()).rfind("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  bad_data[scan + 20] = 0xFF, bad_data[scan + 21] = 0xD0;
  EXPECT_TRUE(Refused(bad_data));
}

// Each scan costs a pass over every block of the picture: a crafted file
// could hold thousands.
TEST(image_formats, JpegWithMoreThan64ScansIsRefused) {
  const std::vector<uint32_t> px = Quarters(true);
  EXPECT_FALSE(Refused(EncodeJpeg(16, 16, px, {true, true, Scans(64)})));
  EXPECT_TRUE(Refused(EncodeJpeg(16, 16, px, {true, true, Scans(65)})));
}

}  // namespace
