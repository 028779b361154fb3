/*
 * Gives each test its own game_system, published through g_game_system, with a window and a video
 * device opened on it. Set-up goes from the engine object to the scratch folder, the window and
 * the device, and a failed step ends it there. Pictures written through the fixture are remembered
 * in Files so that tear-down can delete them. The sprite class stands apart: it draws nothing and
 * keeps the arguments of its draws for comparison.
 */
#pragma once
// A running engine object with a headless window and video system, a scratch
// folder for picture files, and a sprite that records what is drawn.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_system.h"
#include "platform/window.h"
#include "support/tga.h"

// The two Has flags tell a null pointer from a rectangle or centre that is really all zero.
struct recorded_draw {
  const texture* Image;
  bool HasSource;
  sprite_rect Source;
  sprite_vector Scaling;
  bool HasCentre;
  sprite_vector Centre;
  float Rotation;
  sprite_vector Translation;
  uint32_t Colour;
};

class recording_sprite : public sprite {
 public:
  void Begin() override { ++Begins; }
  void End() override { ++Ends; }
  void Draw(const texture* image, const sprite_rect* source, sprite_vector scaling, const sprite_vector* centre,
            float rotation, sprite_vector translation, uint32_t colour) override {
    // The pointed-to values are copied, since the caller's may be gone by the time a test looks;
    // the texture is kept only as a pointer.
    Draws.push_back(recorded_draw{image, source != nullptr, source ? *source : sprite_rect{}, scaling,
                                  centre != nullptr, centre ? *centre : sprite_vector{}, rotation, translation,
                                  colour});
  }
  sprite_viewport Viewport() const override { return sprite_viewport{0, 0, 800, 600}; }
  int Begins = 0, Ends = 0;
  std::vector<recorded_draw> Draws;
};

class video_fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    System = std::make_unique<game_system>();
    g_game_system = System.get();
    // A writable array, because mkdtemp replaces the X's in place.
    char dir[] = "/tmp/zarvo_video_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    Folder = dir;
    ASSERT_EQ(Window.Open("Zarvo", Width, Height, true), 0);
    ASSERT_EQ(Video().Init(&Window, Width, Height, 1), 0);
    Video().Device->Pacer().Enable(false);
  }
  void TearDown() override {
    // The engine goes first: its video system was given the address of Window.
    System.reset();
    g_game_system = nullptr;
    Window.Close();
    // rmdir removes only an empty folder, so the files have to go before it.
    for (const std::string& f : Files) std::remove(f.c_str());
    rmdir(Folder.c_str());
  }
  video_system& Video() { return System->Video; }
  // Writes a TGA into the scratch folder; returns its full name.
  std::string WriteTga(const char* name, int w, int h, const std::vector<uint32_t>& argb, int bits = 32) {
    const std::vector<uint8_t> bytes = test_tga::Encode(w, h, argb, bits);
    return WriteFile(name, bytes);
  }
  std::string WriteFile(const char* name, const std::vector<uint8_t>& bytes) {
    const std::string path = Folder + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    Files.push_back(path);
    return path;
  }
  // One pixel of the screen, alpha forced opaque.
  uint32_t Pixel(int x, int y) {
    uint32_t p = 0;
    EXPECT_EQ(Video().Device->ReadPixels(render_rect{x, y, 1, 1}, &p), 0);
    return p | 0xFF000000;
  }

  int Width = 160, Height = 120;
  std::unique_ptr<game_system> System;
  window Window;
  std::string Folder;
  std::vector<std::string> Files;
};
