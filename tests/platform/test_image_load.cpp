// Decoding pictures from memory and cutting rectangles out of them.
#include <gtest/gtest.h>

#include <vector>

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
  const image_rect bad[] = {{-1, 0, 2, 2}, {0, -1, 2, 2}, {3, 0, 5, 2}, {0, 3, 2, 5}, {2, 2, 2, 3}, {2, 2, 1, 3},
                            {0, 0, 0x7FFFFFFF, 1}};
  for (const image_rect& r : bad) {
    std::vector<uint32_t> out(4, 0x12345678);
    EXPECT_EQ(CutImage(img, &r, 0xFF000000, out.data()), 255) << r.Left << "," << r.Top << "," << r.Right;
    EXPECT_EQ(out, std::vector<uint32_t>(4, 0x12345678));
  }
}

}  // namespace
