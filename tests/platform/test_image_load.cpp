// Decoding pictures from memory and cutting rectangles out of them.
#include <gtest/gtest.h>

#include <vector>

#include "in_child.h"
#include "platform/image_load.h"
#include "support/tga.h"

namespace {

std::vector<uint32_t> Ramp(int w, int h) {
  std::vector<uint32_t> px(w * h);
  for (int i = 0; i < w * h; ++i) px[i] = 0xFF000000u | static_cast<uint32_t>(i + 1) * 0x010203u;
  return px;
}

TEST(image_load, DecodesTgaOfBothDepthsTopRowFirst) {
  const std::vector<uint32_t> px = Ramp(5, 3);
  for (int bits : {24, 32}) {
    const std::vector<uint8_t> file = test_tga::Encode(5, 3, px, bits);
    image img;
    ASSERT_EQ(DecodeImage(file.data(), file.size(), &img), 0) << bits;
    EXPECT_EQ(img.Width, 5);
    EXPECT_EQ(img.Height, 3);
    EXPECT_EQ(img.Pixels, px) << bits;
  }
}

TEST(image_load, KeepsAlphaOf32BitPictures) {
  const std::vector<uint32_t> px = {0x80FF0000, 0x00000000, 0xFF000000, 0x01020304};
  const std::vector<uint8_t> file = test_tga::Encode(2, 2, px, 32);
  image img;
  ASSERT_EQ(DecodeImage(file.data(), file.size(), &img), 0);
  EXPECT_EQ(img.Pixels, px);
}

TEST(image_load, RejectsWhatIsNoPicture) {
  const uint8_t junk[7] = {1, 2, 3, 4, 5, 6, 7};
  image img;
  EXPECT_EQ(DecodeImage(junk, sizeof junk, &img), 255);
  EXPECT_EQ(DecodeImage(nullptr, 0, &img), 255);
  // A header that promises more pixels than follow.
  std::vector<uint8_t> file = test_tga::Encode(4, 4, Ramp(4, 4), 32);
  file.resize(30);
  EXPECT_EQ(DecodeImage(file.data(), file.size(), &img), 255);
}

// One run-length packet stands for at most 128 pixels: a file with fewer
// packets than its picture needs is cut short, and the decoder would make up
// the rest (a 23-byte file gave a 4096 x 4096 picture).
TEST(image_load, RunLengthPicturesMustHoldAllTheirPixels) {
  std::vector<uint8_t> tga(18, 0);
  tga[2] = 10;  // run-length true colour
  tga[12] = 4, tga[14] = 4, tga[16] = 32, tga[17] = 0x28;
  const uint8_t run_of_16[] = {0x8F, 0x30, 0x20, 0x10, 0xFF};  // blue, green, red, alpha
  tga.insert(tga.end(), run_of_16, run_of_16 + sizeof run_of_16);
  image img;
  ASSERT_EQ(DecodeImage(tga.data(), tga.size(), &img), 0);
  EXPECT_EQ(img.Pixels, std::vector<uint32_t>(16, 0xFF102030u));
  for (const uint16_t side : {12, 200, 4096}) {
    tga[12] = static_cast<uint8_t>(side), tga[13] = static_cast<uint8_t>(side >> 8);
    tga[14] = tga[12], tga[15] = tga[13];
    EXPECT_EQ(DecodeImage(tga.data(), tga.size(), &img), 255) << side;
  }
}

// Sides beyond 4096 are refused from the header, before the decoder allocates.
TEST(image_load, HeadersAskingForHugePicturesAreRefused) {
  image img;
  std::vector<uint8_t> tga = test_tga::Encode(1, 1, {0xFFFFFFFF}, 32);
  tga[12] = 0x01, tga[13] = 0x10;  // 4097 wide
  tga[2] = 10;                     // run-length: cannot be sized from the file length
  EXPECT_EQ(DecodeImage(tga.data(), tga.size(), &img), 255);
  tga[12] = 0, tga[13] = 0;  // 0 wide
  EXPECT_EQ(DecodeImage(tga.data(), tga.size(), &img), 255);
  std::vector<uint8_t> png = {0x89, 'P',  'N',  'G',  0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D',
                              'R',  0x7F, 0xFF, 0xFF, 0xFF, 0,    0,    0,    1, 8, 6, 0,  0,   0};
  EXPECT_EQ(DecodeImage(png.data(), png.size(), &img), 255);
}

// A PNG signature, its header chunk, then a chunk header claiming 144 bytes
// and the end of the file. A reader that lets a short read pass sends libpng
// round the same stale chunk header and its CRC warning for ever.
TEST(image_load, APngCutShortInsideAChunkIsRefusedAtOnce) {
  const std::vector<uint8_t> png = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                                    0x44, 0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00,
                                    0x00, 0xA9, 0xF1, 0x9E, 0x7E, 0x00, 0x00, 0x00, 0x90, 0x74, 0x45, 0x58, 0x74};
  ASSERT_EQ(png.size(), 41u);
  EXPECT_EQ(RunInChild(
                [&] {
                  image img;
                  return DecodeImage(png.data(), png.size(), &img);
                },
                1),
            255);
}

TEST(image_load, CutsRectanglesAndKeysOnlyExactOpaqueBlack) {
  image img;
  img.Width = 3;
  img.Height = 2;
  img.Pixels = {0xFF000000, 0xFF000001, 0x00000000, 0x7F000000, 0xFF000000, 0xFFFFFFFF};
  std::vector<uint32_t> out(4, 0xDEADBEEF);
  const image_rect r{1, 0, 3, 2};
  ASSERT_EQ(CutImage(img, &r, 0xFF000000, out.data()), 0);
  EXPECT_EQ(out, (std::vector<uint32_t>{0xFF000001, 0x00000000, 0x00000000, 0xFFFFFFFF}));
  // Key 0 keys nothing.
  ASSERT_EQ(CutImage(img, &r, 0, out.data()), 0);
  EXPECT_EQ(out[2], 0xFF000000u);
}

TEST(image_load, RectangleOutsideThePictureFailsAndWritesNothing) {
  image img;
  img.Width = 4;
  img.Height = 4;
  img.Pixels.assign(16, 0xFFFFFFFF);
  const image_rect bad[] = {{-1, 0, 2, 2}, {0, -1, 2, 2}, {3, 0, 5, 2},         {0, 3, 2, 5},
                            {2, 2, 2, 3},  {2, 2, 1, 3},  {0, 0, 0x7FFFFFFF, 1}};
  for (const image_rect& r : bad) {
    std::vector<uint32_t> out(4, 0x12345678);
    EXPECT_EQ(CutImage(img, &r, 0xFF000000, out.data()), 255) << r.Left << "," << r.Top << "," << r.Right;
    EXPECT_EQ(out, std::vector<uint32_t>(4, 0x12345678));
  }
}

}  // namespace
