// Pictures put into a fixed-size image: what fits is copied pixel for pixel,
// the rest stays transparent black, and keyed pixels become transparent.
#include "engine/picture_fit.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/tga.h"

namespace {

TEST(picture_fit, CopiesWhatFitsAndKeysTheColour) {
  // A 3 x 2 picture: opaque black, red, white on the first row; green, black, blue below.
  const std::vector<uint32_t> argb = {0xFF000000, 0xFFFF0000, 0xFFFFFFFF, 0xFF00FF00, 0xFF000000, 0xFF0000FF};
  const std::vector<uint8_t> file = test_tga::Encode(3, 2, argb);
  const struct {
    const char* Name;
    int32_t Width, Height;
    uint32_t Key;
    std::vector<uint32_t> Out;
  } rows[] = {
      {"same size, no key", 3, 2, 0, argb},
      {"same size, black keyed",
       3,
       2,
       0xFF000000,
       {0x00000000, 0xFFFF0000, 0xFFFFFFFF, 0xFF00FF00, 0x00000000, 0xFF0000FF}},
      {"larger: the rest is clear",
       4,
       3,
       0,
       {0xFF000000, 0xFFFF0000, 0xFFFFFFFF, 0, 0xFF00FF00, 0xFF000000, 0xFF0000FF, 0, 0, 0, 0, 0}},
      {"smaller: the top left part", 2, 1, 0xFFFF0000, {0xFF000000, 0x00000000}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    std::vector<uint32_t> out;
    ASSERT_EQ(FitPicture(file.data(), file.size(), row.Width, row.Height, row.Key, &out), 0);
    EXPECT_EQ(out, row.Out);
  }
}

TEST(picture_fit, RefusesWhatIsNoPictureOrNoSize) {
  const std::vector<uint8_t> file = test_tga::Encode(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
  const std::vector<uint8_t> junk(40, 0x5A);
  std::vector<uint32_t> out;
  EXPECT_EQ(FitPicture(junk.data(), junk.size(), 2, 2, 0, &out), 255);
  EXPECT_EQ(FitPicture(file.data(), 10, 2, 2, 0, &out), 255) << "cut short";
  EXPECT_EQ(FitPicture(file.data(), file.size(), 0, 2, 0, &out), 255);
  EXPECT_EQ(FitPicture(file.data(), file.size(), 2, -1, 0, &out), 255);
}

}  // namespace
