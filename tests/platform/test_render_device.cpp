// Pixel tests of the drawing device on the software renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render_device.h"
#include "platform/window.h"
#include "support/render_fixture.h"

namespace {

// Every pixel test runs twice on the software renderer: through the renderer's
// own drawing and through the direct drawing into the window's pixels.
TEST_P(render_fixture, TrianglesBlendWithVertexColours) {
  Device->Clear(0xFF000000);
  const render_vertex quad[6] = {{10, 10, 0xFFFF0000}, {30, 10, 0xFFFF0000}, {10, 30, 0xFFFF0000},
                                 {30, 10, 0xFFFF0000}, {30, 30, 0xFFFF0000}, {10, 30, 0xFFFF0000}};
  Device->DrawTriangles(quad, 6);
  const render_vertex half[6] = {{15, 15, 0x8000FF00}, {25, 15, 0x8000FF00}, {15, 25, 0x8000FF00},
                                 {25, 15, 0x8000FF00}, {25, 25, 0x8000FF00}, {15, 25, 0x8000FF00}};
  Device->DrawTriangles(half, 6);
  ExpectNear(Pixel(12, 12), 0xFFFF0000, "opaque border");
  ExpectNear(Pixel(20, 20), 0xFF7F8000, "translucent fill over it");
  ExpectNear(Pixel(35, 35), 0xFF000000, "outside");
}

TEST_P(render_fixture, RenderTargetKeepsItsPictureAcrossAReset) {
  texture* target = Device->CreateTexture(8, 8, true);
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(Device->SetTarget(target), 0);
  Device->Clear(0x00000000);
  Device->ClearRect(render_rect{2, 2, 4, 4}, 0xFF000000);
  ASSERT_EQ(Device->SetTarget(nullptr), 0);
  EXPECT_EQ(target->Pixels()[0], 0x00000000u);
  EXPECT_EQ(target->Pixels()[2 * 8 + 2], 0xFF000000u);

  EXPECT_EQ(Device->Status(), DEVICE_READY);
  Device->SimulateLoss(DEVICE_LOST);
  EXPECT_EQ(Device->Reset(), 255) << "not yet ready for a reset";
  Device->SimulateLoss(DEVICE_NOT_RESET);
  EXPECT_EQ(Device->Reset(), 0);
  EXPECT_EQ(Device->Status(), DEVICE_READY);

  // The remade target still holds the square.
  Device->Clear(0xFFFFFFFF);
  const float dest[4] = {0, 0, 32, 32};
  const float pivot[2] = {0, 0};
  Device->DrawTexture(target, nullptr, dest, 0, pivot, FLIP_NONE, 0xFFFFFFFF);
  ExpectNear(Pixel(4, 4), 0xFFFFFFFF, "transparent border");
  ExpectNear(Pixel(16, 16), 0xFF000000, "black square");
  EXPECT_EQ(Device->SetTarget(nullptr), 0);
  render_device::ReleaseTexture(target);
}

TEST_P(render_fixture, TexturesOutliveTheDevice) {
  texture* t = Device->CreateTexture(4, 4, false);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Device->CreateTexture(0, 4, false), nullptr);
  EXPECT_EQ(Device->CreateTexture(4, -1, false), nullptr);
  EXPECT_EQ(Device->SetTarget(t), 255) << "not a target";
  delete Device;
  Device = nullptr;
  render_device::ReleaseTexture(t);  // frees the bare picture
  render_device::ReleaseTexture(nullptr);
}

TEST_P(render_fixture, CursorNeedsADriverWithAPointer) {
  const std::vector<uint32_t> arrow(32 * 32, 0xFFFFFFFF);
  // The dummy driver has none; a desktop driver takes it.
  const uint8_t r = Device->SetCursorImage(arrow.data(), 32, 32);
  if (std::string(window::DriverName()) == "dummy") {
    EXPECT_EQ(r, 255);
  }
  Device->ShowCursor(false);
  EXPECT_FALSE(Device->CursorShown());
  Device->ShowCursor(true);
  EXPECT_TRUE(Device->CursorShown());
}

INSTANTIATE_TEST_SUITE_P(both_ways, render_fixture, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "direct" : "renderer"; });

TEST(present_pacer, HoldsFramesToSixtyASecondWithoutSleepingInTests) {
  static uint32_t now = 1000;
  static uint32_t slept = 0;
  present_pacer p;
  p.SetSeams([] { return now; }, [](uint32_t ms) { slept += ms, now += ms; });
  p.Enable(true);
  p.FramePresented();  // starts the run
  for (int i = 0; i < 60; ++i) {
    now += 5;  // a frame that takes 5 ms
    p.FramePresented();
  }
  EXPECT_EQ(now, 2000u) << "60 frames last one second";
  EXPECT_EQ(slept, 700u);
  // Far behind: no burst of frames to catch up.
  now += 500;
  slept = 0;
  p.FramePresented();
  now += 1;
  p.FramePresented();
  EXPECT_EQ(slept, 15u);
  p.Enable(false);
  now += 1;
  p.FramePresented();
  EXPECT_EQ(slept, 15u);
}

}  // namespace

// Full screen covers the desktop and the renderer scales the configured size
// onto it, while the interface keeps the configured size.
TEST(render_device, FullScreenWindowCoversTheDesktop) {
  window win;
  ASSERT_EQ(win.Open("Zarvo", 800, 600, false), 0);
  SDL_DisplayMode desktop;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  int w = 0, h = 0;
  SDL_GetWindowSize(win.Handle, &w, &h);
  EXPECT_EQ(w, desktop.w);
  EXPECT_EQ(h, desktop.h);
  EXPECT_EQ(win.Width(), 800);  // the interface is still laid out for the configured size
  EXPECT_EQ(win.Height(), 600);
  render_device* d = render_device::Create(&win, 800, 600);
  ASSERT_NE(d, nullptr);
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(SDL_GetRenderer(win.Handle), &lw, &lh);
  EXPECT_EQ(lw, 800);
  EXPECT_EQ(lh, 600);
  // What the renderer really draws into is the whole desktop too.
  for (int pass = 0; pass < 10; ++pass) SDL_PumpEvents();
  int ow = 0, oh = 0;
  ASSERT_EQ(SDL_GetRendererOutputSize(SDL_GetRenderer(win.Handle), &ow, &oh), 0);
  EXPECT_EQ(ow, desktop.w);
  EXPECT_EQ(oh, desktop.h);
  delete d;
}
