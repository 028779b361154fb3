// Direct drawing stays inside the buffer and the picture for any placement.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/direct_blit.h"

namespace {

TEST(direct_blit, ExtremePlacementsNeverLeaveThePictureOrTheBuffer) {
  std::vector<uint32_t> screen(40 * 30, 0xFF000000);
  const pixel_target target{screen.data(), 40, 30, 40, false};
  // A 5 x 3 rectangle of a 7 x 4 picture; the guard texels around it are red.
  std::vector<uint32_t> picture(7 * 4, 0xFFFF0000);
  for (int y = 1; y < 4; ++y)
    for (int x = 1; x < 6; ++x) picture[y * 7 + x] = 0xFF00FF00;
  const pixel_source source{picture.data(), 7, 1, 1, 5, 3};
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    float Dest[4];
    float Degrees;
  } cases[] = {
      {{-100, -100, 1000, 1000}, 0},    {{-100, -100, 1000, 1000}, 33},  {{10, 10, 0.001f, 0.001f}, 0},
      {{10, 10, 0.0001f, 30}, 90},      {{39.9f, 29.9f, 5, 3}, 0},        {{-4.9f, -2.9f, 5, 3}, 180},
      {{1e9f, 1e9f, 5, 3}, 45},         {{10, 10, 1e8f, 1e8f}, 12},       {{10, 10, 5, 3}, 1e6f},
      {{10, 10, 5, 3}, nan},            {{nan, 10, 5, 3}, 0},             {{10, 10, inf, 3}, 0},
      {{10, 10, -5, 3}, 0},             {{0, 0, 40, 30}, -270},           {{3, 3, 17, 9}, 359.9f},
      {{3e38f, -3e38f, 3e38f, 3e38f}, 10}, {{10, 10, 1e-30f, 1e-30f}, 10},
  };
  for (const auto& c : cases) {
    for (uint8_t flip = 0; flip < 4; ++flip) {
      const float centre[2] = {c.Dest[2] / 2, c.Dest[3] / 2};
      BlitPicture(target, source, c.Dest, c.Degrees, centre, flip, 0xC0FFFFFF);
    }
  }
  for (uint32_t p : screen) EXPECT_EQ((p >> 16) & 0xFF, 0u) << "a guard texel was read";
  FillBlend(target, -1e9f, -1e9f, 1e9f, 1e9f, 0x80FFFFFF);
  FillBlend(target, nan, 0, 10, 10, 0x80FFFFFF);
}

TEST(direct_blit, UnturnedPictureLandsOnPixelCentres) {
  std::vector<uint32_t> screen(10 * 10, 0xFF000000);
  const pixel_target target{screen.data(), 10, 10, 10, true};
  const std::vector<uint32_t> white(4, 0xFFFFFFFF);
  const pixel_source source{white.data(), 2, 0, 0, 2, 2};
  const float dest[4] = {2.4f, 2.6f, 4, 4}, centre[2] = {0, 0};
  BlitPicture(target, source, dest, 0, centre, 0, 0xFFFFFFFF);
  // Centres x + 0.5 in [2.4, 6.4) -> x 2..5; y + 0.5 in [2.6, 6.6) -> y 3..6.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(screen[y * 10 + x], (x >= 2 && x <= 5 && y >= 3 && y <= 6) ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
}

}  // namespace
