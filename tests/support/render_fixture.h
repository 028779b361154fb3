#pragma once
// A 64 x 64 window with its drawing device for pixel tests on the software
// renderer, and a loose comparison of pixels. The fixture's parameter picks
// the way pictures are drawn: through the renderer (false) or by the direct
// drawing into the window's pixels (true).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render_device.h"
#include "platform/window.h"

class render_fixture : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_EQ(Window.Open("Zarvo", 64, 64, true), 0);
    Device = render_device::Create(&Window, 64, 64);
    ASSERT_NE(Device, nullptr);
    Device->Pacer().Enable(false);
    Device->SetDirectDrawing(GetParam());
    Device->Clear(0xFF000000);
  }
  void TearDown() override {
    delete Device;
    Window.Close();
  }
  texture* Make(int w, int h, const std::vector<uint32_t>& px, bool target = false) {
    texture* t = Device->CreateTexture(w, h, target);
    EXPECT_NE(t, nullptr);
    if (t) {
      EXPECT_EQ(Device->UpdateTexture(t, px.data()), 0);
    }
    return t;
  }
  uint32_t Pixel(int x, int y) {
    uint32_t p = 0;
    EXPECT_EQ(Device->ReadPixels(render_rect{x, y, 1, 1}, &p), 0);
    return p | 0xFF000000;  // the screen's alpha is of no interest
  }
  window Window;
  render_device* Device = nullptr;
};

// Channels within a small tolerance (filtering at edges is not tested here).
inline void ExpectNear(uint32_t got, uint32_t want, const char* where) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
    EXPECT_NEAR(g, w, 3) << where << std::hex << " got 0x" << got << " want 0x" << want;
  }
}
