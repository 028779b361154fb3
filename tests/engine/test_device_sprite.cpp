// Pixel tests of the device's sprite on the software renderer: scale, turn,
// mirror, source rectangles and modulation land on the expected pixels, and
// the renderer and the direct drawing agree.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/device_sprite.h"
#include "platform/image_load.h"
#include "platform/render_device.h"
#include "platform/window.h"
#include "support/frame_quads.h"
#include "support/render_fixture.h"
#include "support/tga.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Every pixel test runs twice on the software renderer: through the renderer's
// own drawing and through the direct drawing into the window's pixels.
class sprite_fixture : public render_fixture {};

TEST_P(sprite_fixture, ScaledSpriteCoversTwiceItsSize) {
  texture* t = Make(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
  device_sprite s(Device);
  s.Draw(t, nullptr, {2, 2}, nullptr, 0, {10, 10}, 0xFFFF8000);
  ExpectNear(Pixel(10, 10), 0xFFFF8000, "top left");
  ExpectNear(Pixel(17, 17), 0xFFFF8000, "bottom right");
  ExpectNear(Pixel(18, 14), 0xFF000000, "right of it");
  ExpectNear(Pixel(14, 18), 0xFF000000, "below it");
  ExpectNear(Pixel(9, 9), 0xFF000000, "above left");
  render_device::ReleaseTexture(t);
}

// A craft's nose points along its body's -x axis; flying straight down its
// heading is a quarter turn, and the world hands that angle to the sprite.
TEST_P(sprite_fixture, CraftFlyingDownIsDrawnNoseDown) {
  // 8 x 4 picture, nose (two left columns) white, body grey.
  std::vector<uint32_t> px(32, 0xFF808080);
  for (int y = 0; y < 4; ++y) px[y * 8] = px[y * 8 + 1] = 0xFFFFFFFF;
  texture* t = Make(8, 4, px);
  device_sprite s(Device);
  // Scale 2: 16 x 8 centred on (32, 32), turned about its centre, tinted green.
  const sprite_vector centre{8, 4};
  s.Draw(t, nullptr, {2, 2}, &centre, kPi / 2, {24, 28}, 0xFF00FF00);
  ExpectNear(Pixel(32, 38), 0xFF00FF00, "nose below the centre");
  ExpectNear(Pixel(32, 26), 0xFF008000, "tail above the centre");
  ExpectNear(Pixel(38, 32), 0xFF000000, "nothing right: the picture stands upright");
  ExpectNear(Pixel(32, 41), 0xFF000000, "nothing beyond the nose");
  render_device::ReleaseTexture(t);
}

TEST_P(sprite_fixture, SmallPositiveRotationTurnsCounterclockwise) {
  // A long bar turned by a tenth of a turn about its left end rises to the right.
  texture* t = Make(20, 2, std::vector<uint32_t>(40, 0xFFFFFFFF));
  device_sprite s(Device);
  const sprite_vector centre{0, 1};
  s.Draw(t, nullptr, {1, 1}, &centre, 0.6f, {20, 31}, 0xFFFFFFFF);
  // At distance 15 along 0.6 rad: (20 + 12.4, 32 - 8.5).
  ExpectNear(Pixel(32, 23), 0xFFFFFFFF, "the bar rises");
  ExpectNear(Pixel(32, 40), 0xFF000000, "not falls");
  render_device::ReleaseTexture(t);
}

TEST_P(sprite_fixture, AlphaModulationBlendsOverWhatIsBelow) {
  Device->Clear(0xFF0000FF);
  texture* t = Make(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
  device_sprite s(Device);
  s.Draw(t, nullptr, {4, 4}, nullptr, 0, {0, 0}, 0x80FF0000);
  ExpectNear(Pixel(3, 3), 0xFF80007F, "half red over blue");
  render_device::ReleaseTexture(t);
}

TEST_P(sprite_fixture, SourceRectangleAndNegativeScale) {
  // Left half red, right half green (pictures are filtered: test inside even areas).
  std::vector<uint32_t> px(8);
  for (int i = 0; i < 8; ++i) px[i] = (i % 4) < 2 ? 0xFFFF0000 : 0xFF00FF00;
  texture* t = Make(4, 2, px);
  device_sprite s(Device);
  const sprite_rect right{2, 0, 4, 2};
  s.Draw(t, &right, {4, 4}, nullptr, 0, {0, 0}, 0xFFFFFFFF);
  ExpectNear(Pixel(1, 1), 0xFF00FF00, "right half only");
  ExpectNear(Pixel(6, 6), 0xFF00FF00, "right half only");
  ExpectNear(Pixel(9, 1), 0xFF000000, "eight pixels wide");
  // Mirrored: reaches left from the translation, red now on the right.
  s.Draw(t, nullptr, {-4, 4}, nullptr, 0, {40, 20}, 0xFFFFFFFF);
  ExpectNear(Pixel(26, 22), 0xFF00FF00, "green left");
  ExpectNear(Pixel(37, 22), 0xFFFF0000, "red right");
  ExpectNear(Pixel(41, 22), 0xFF000000, "nothing right of the translation");
  ExpectNear(Pixel(22, 22), 0xFF000000, "nothing beyond its width");
  s.Draw(nullptr, nullptr, {1, 1}, nullptr, 0, {0, 0}, 0xFFFFFFFF);  // draws nothing
  render_device::ReleaseTexture(t);
}

// Past the direct blitter's 16.16 range (a side above 8192 texels) the
// renderer draws the picture.
TEST_P(sprite_fixture, AVeryWidePictureIsStillDrawn) {
  texture* t = Make(10000, 1, std::vector<uint32_t>(10000, 0xFFFFFFFF));
  ASSERT_NE(t, nullptr);
  device_sprite s(Device);
  s.Draw(t, nullptr, {0.004f, 4}, nullptr, 0, {10, 10}, 0xFF00FF00);
  ExpectNear(Pixel(30, 12), 0xFF00FF00, "inside");
  ExpectNear(Pixel(52, 12), 0xFF000000, "right of its 40 pixels");
  render_device::ReleaseTexture(t);
}

TEST_P(sprite_fixture, ColourKeyedBlackIsTransparent) {
  // Black and white checks, keyed: the black ones let the background through.
  // Left half black, right half white, from a 24-bit file.
  std::vector<uint32_t> argb(16);
  for (int i = 0; i < 16; ++i) argb[i] = (i % 4) < 2 ? 0xFF000000 : 0xFFFFFFFF;
  const std::vector<uint8_t> file = test_tga::Encode(4, 4, argb, 24);
  image img;
  ASSERT_EQ(DecodeImage(file.data(), file.size(), &img), 0);
  std::vector<uint32_t> cut(16);
  ASSERT_EQ(CutImage(img, nullptr, 0xFF000000, cut.data()), 0);
  EXPECT_EQ(cut[0], 0x00000000u);
  EXPECT_EQ(cut[3], 0xFFFFFFFFu);
  texture* t = Make(4, 4, cut);
  Device->Clear(0xFF0000FF);
  device_sprite s(Device);
  s.Draw(t, nullptr, {4, 4}, nullptr, 0, {0, 0}, 0xFFFFFFFF);
  ExpectNear(Pixel(2, 6), 0xFF0000FF, "keyed pixels show the background");
  ExpectNear(Pixel(13, 6), 0xFFFFFFFF, "white stays");
  render_device::ReleaseTexture(t);
}

INSTANTIATE_TEST_SUITE_P(both_ways, sprite_fixture, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "direct" : "renderer"; });

// The two ways of drawing agree, apart from a few pixels along turned edges.
TEST(device_sprite, DirectDrawingMatchesTheRenderer) {
  window win;
  ASSERT_EQ(win.Open("Zarvo", 96, 96, true), 0);
  render_device* d = render_device::Create(&win, 96, 96);
  ASSERT_NE(d, nullptr);
  std::vector<uint32_t> px(12 * 8);
  for (int i = 0; i < 12 * 8; ++i) px[i] = 0xFF000000u | ((i * 37) % 256) << 16 | ((i * 11) % 256) << 8 | (i % 12) * 20;
  px[5] = 0x00000000;
  px[17] = 0x80FFFFFF;
  texture* t = d->CreateTexture(12, 8, false);
  ASSERT_EQ(d->UpdateTexture(t, px.data()), 0);
  texture* plain = d->CreateTexture(12, 8, false);
  const std::vector<uint32_t> grey(12 * 8, 0xFFC0C0C0);
  ASSERT_EQ(d->UpdateTexture(plain, grey.data()), 0);
  device_sprite s(d);
  std::vector<uint32_t> shots[2];
  for (int way = 0; way < 2; ++way) {
    d->SetDirectDrawing(way == 1);
    d->Clear(0xFF203040);
    const render_vertex quad[6] = {{4, 60, 0x80FF8000},  {90, 60, 0x80FF8000}, {4, 92, 0x80FF8000},
                                   {90, 60, 0x80FF8000}, {90, 92, 0x80FF8000}, {4, 92, 0x80FF8000}};
    d->DrawTriangles(quad, 6);
    s.Draw(t, nullptr, {2, 2}, nullptr, 0, {4, 4}, 0xFFFFFFFF);
    s.Draw(t, nullptr, {3, 3}, nullptr, 0, {40, 4}, 0xC080FF40);
    const sprite_rect part{2, 1, 10, 7};
    s.Draw(t, &part, {-2, 3}, nullptr, 0, {40, 50}, 0xFFFFFFFF);
    const sprite_vector centre{12, 8};
    // Turned pictures are sampled a little differently; an even one shows only edges.
    s.Draw(plain, nullptr, {2, 2}, &centre, 0.5f, {50, 60}, 0xA0FFFFFF);
    shots[way].resize(96 * 96);
    ASSERT_EQ(d->ReadPixels(render_rect{0, 0, 96, 96}, shots[way].data()), 0);
  }
  int differ = 0;
  for (int i = 0; i < 96 * 96; ++i) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int a = (shots[0][i] >> shift) & 0xFF, b = (shots[1][i] >> shift) & 0xFF;
      if (std::abs(a - b) > 4) {  // the renderer rounds its products down
        ++differ;
        break;
      }
    }
  }
  EXPECT_LT(differ, 60) << "of " << 96 * 96 << " pixels";
  render_device::ReleaseTexture(t);
  render_device::ReleaseTexture(plain);
  delete d;
}

// A busy frame as the game draws one (pictures of mixed sizes scaled,
// mirrored, modulated and turned, glyph cells that are mostly clear, frame
// borders and translucent fills) comes out alike both ways. The renderer
// samples shrunk and turned pictures a little differently, so those are of
// one colour (with clear parts): only their edges may differ.
TEST(device_sprite, DirectDrawingMatchesTheRendererOnABusyFrame) {
  constexpr int kW = 200, kH = 150;
  window win;
  ASSERT_EQ(win.Open("Zarvo", kW, kH, true), 0);
  render_device* d = render_device::Create(&win, kW, kH);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->DirectDrawing()) << "the headless renderer is the software one";
  std::vector<texture*> textures;
  auto make = [&](int w, int h, auto colour_at) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = colour_at(x, y);
    texture* t = d->CreateTexture(w, h, false);
    EXPECT_NE(t, nullptr);
    if (t) {
      EXPECT_EQ(d->UpdateTexture(t, px.data()), 0);
    }
    textures.push_back(t);
    return t;
  };
  // Bricks and balls with keyed corners and holes, and a soft flare.
  texture* brick = make(24, 12, [](int x, int y) {
    return (x < 2 && y < 2) || (x / 4 + y / 4) % 3 == 0 ? 0u : 0xFF000000u | (x * 10) << 16 | (y * 20) << 8 | 0x40;
  });
  texture* ball = make(12, 12, [](int x, int y) {
    const int dx = 2 * x - 11, dy = 2 * y - 11;
    return dx * dx + dy * dy > 121 ? 0u : 0xFFF0E0D0u - static_cast<uint32_t>(x * 0x0A0503);
  });
  texture* flare = make(16, 16, [](int x, int y) {
    const int dx = x - 8, dy = y - 8;
    const int a = 255 - 3 * (dx * dx + dy * dy);
    return a <= 0 ? 0u : static_cast<uint32_t>(a) << 24 | 0x00FFC080;
  });
  // A glyph cell: a block of ink in a clear cell, drawn shrunk.
  texture* glyph = make(26, 40, [](int x, int y) { return y > 6 && y < 32 && x > 1 && x < 13 ? 0xFFFFFFFFu : 0u; });
  // Pictures to turn.
  texture* plain = make(20, 10, [](int, int) { return 0xFFC0C0C0u; });
  texture* plain_half = make(14, 14, [](int x, int y) { return x + y < 4 ? 0u : 0x80FF8040u; });
  device_sprite s(d);
  std::vector<uint32_t> shots[2];
  for (int way = 0; way < 2; ++way) {
    d->SetDirectDrawing(way == 1);
    d->Clear(0xFF102030);
    for (int q = 0; q < 6; ++q) {
      render_vertex v[12];
      FrameQuads(6.0f + (q % 3) * 64, 8.0f + (q / 3) * 70, 56, 24, 0xFFC0A040, 0x80203060, v);
      d->DrawTriangles(v, 12);
    }
    texture* unturned[] = {brick, ball, flare};
    for (int i = 0; i < 60; ++i) {
      const float scale = static_cast<float>(1 + i % 3);
      const sprite_vector mirror{(i % 7) == 3 ? -scale : scale, (i % 11) == 5 ? -scale : scale};
      const uint32_t colour = (i % 3) == 0 ? 0xFFFFFFFF : 0x80FFFFFFu + static_cast<uint32_t>(i % 4) * 0x3F00FF00u;
      s.Draw(unturned[i % 3], nullptr, mirror, nullptr, 0,
             {static_cast<float>((i * 37) % 190), static_cast<float>((i * 53) % 140)}, colour);
    }
    for (int i = 0; i < 24; ++i) {
      texture* t = (i % 2) ? plain : plain_half;
      const sprite_vector centre{t->Width() * 0.75f, t->Height() * 0.75f};
      s.Draw(t, nullptr, {1.5f, 1.5f}, &centre, 0.3f + i * 0.45f,
             {static_cast<float>((i * 71) % 180), static_cast<float>((i * 29) % 130)},
             0xFFFFFFFF - (i % 3) * 0x40000000u);
    }
    for (int line = 0; line < 5; ++line)
      for (int c = 0; c < 14; ++c)
        s.Draw(glyph, nullptr, {line % 2 ? 0.5f : 0.75f, line % 2 ? 0.5f : 0.75f}, nullptr, 0,
               {4.0f + c * 14, 6.0f + line * 28}, 0xFFFFFFFF);
    shots[way].resize(kW * kH);
    ASSERT_EQ(d->ReadPixels(render_rect{0, 0, kW, kH}, shots[way].data()), 0);
  }
  // The renderer rounds its products down: a few steps apart count as alike.
  auto alike = [](uint32_t p, uint32_t q) {
    for (int shift = 0; shift < 24; shift += 8)
      if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) > 4) return false;
    return true;
  };
  // Whether (x, y) lies on an edge of what either way drew.
  auto on_edge = [&](int x, int y) {
    for (const std::vector<uint32_t>& shot : shots)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx >= 0 && ny >= 0 && nx < kW && ny < kH && !alike(shot[y * kW + x], shot[ny * kW + nx])) return true;
        }
    return false;
  };
  int differ = 0, inside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (alike(shots[0][y * kW + x], shots[1][y * kW + x])) continue;
      ++differ;
      if (!on_edge(x, y)) {
        ++inside;
        ADD_FAILURE() << "the ways differ inside an even area at " << x << "," << y << std::hex << ": 0x"
                      << shots[0][y * kW + x] << " and 0x" << shots[1][y * kW + x];
        if (inside > 5) break;
      }
    }
  EXPECT_LT(differ, kW * kH / 10) << "of " << kW * kH << " pixels";
  for (texture* t : textures) render_device::ReleaseTexture(t);
  delete d;
}

}  // namespace
