// Decoding pictures from memory and cutting rectangles out of them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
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

// Sides beyond 4096 are refused from the header, before the decoder allocates.
TEST(image_load, HeadersAskingForHugePicturesAreRefused) {
  image img;
  std::vector<uint8_t> tga = test_tga::Encode(1, 1, {0xFFFFFFFF}, 32);
  tga[12] = 0x01, tga[13] = 0x10;  // 4097 wide
  tga[2] = 10;                     // run-length: cannot be sized from the file length
  EXPECT_EQ(DecodeImage(tga.data(), tga.size(), &img), 255);
  tga[12] = 0, tga[13] = 0;  // 0 wide
  EXPECT_EQ(DecodeImage(tga.data(), tga.size(), &img), 255);
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                              0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 8, 6, 0, 0, 0};
  EXPECT_EQ(DecodeImage(png.data(), png.size(), &img), 255);
}

// Pictures with a signature are read by it.
TEST(image_load, PngAndBmpDecodeToo) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  const uint32_t px[6] = {0xFF102030, 0xFF000000, 0xFFFFFFFF, 0xFF00FF00, 0xFFFF0000, 0xFF0000FF};
  for (int y = 0; y < 2; ++y) std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, px + 3 * y, 12);
  for (const char* kind : {"png", "bmp"}) {
    std::vector<uint8_t> bytes(4096);
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_EQ(std::string(kind) == "png" ? IMG_SavePNG_RW(s, rw, 0) : SDL_SaveBMP_RW(s, rw, 0), 0) << kind;
    bytes.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    image img;
    ASSERT_EQ(DecodeImage(bytes.data(), bytes.size(), &img), 0) << kind;
    ASSERT_EQ(img.Width, 3);
    ASSERT_EQ(img.Height, 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(img.Pixels[i] | 0xFF000000u, px[i]) << kind << " " << i;
  }
  SDL_FreeSurface(s);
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
