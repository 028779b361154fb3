// The video system on the headless software renderer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/font.h"
#include "engine/video_system.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "video_fixture.h"

namespace {

using video = video_fixture;

TEST(video_system, InitWithoutAWindowFailsWithTwoAndDeinitsTwice) {
  video_system v;
  window closed;
  // The return value 2 marks a failed start, but the size and the cursor flag are already stored
  // by then, so they hold the arguments of Init while Device stays null. The later calls go by
  // that null: those that need a device return 255, while EndFrame and Deinit return 0.
  EXPECT_EQ(v.Init(&closed, 800, 600, 1), 2);
  EXPECT_EQ(v.Width, 800);
  EXPECT_EQ(v.CursorVisible, 1);
  EXPECT_EQ(v.Device, nullptr);
  EXPECT_EQ(v.BeginFrame(), 255);
  EXPECT_EQ(v.EndFrame(), 0);
  EXPECT_EQ(v.ReInit(), 255);
  // The pointer starts as a non-null value that is not a real texture, so the null found
  // afterwards proves that the failing CreateTexture wrote to it.
  texture* t = reinterpret_cast<texture*>(1);
  EXPECT_EQ(v.CreateTexture(4, 4, 1, 0, TEXTURE_FORMAT_A8R8G8B8, TEXTURE_POOL_MANAGED, &t), 255);
  EXPECT_EQ(t, nullptr);
  EXPECT_EQ(v.Deinit(), 0);
  EXPECT_EQ(v.Deinit(), 0);
}

TEST_F(video, InitKeepsTheConfiguredSizeAndMakesDeviceAndSprite) {
  EXPECT_EQ(Video().Width, Width);
  EXPECT_EQ(Video().Height, Height);
  EXPECT_EQ(Video().Windowed, 1);
  EXPECT_EQ(Video().CursorVisible, 1);
  ASSERT_NE(Video().Device, nullptr);
  ASSERT_NE(Video().Sprite, nullptr);
  const sprite_viewport v = Video().Sprite->Viewport();
  EXPECT_EQ(v.Width, Width);
  EXPECT_EQ(v.Height, Height);
  // Deinit drops the sprite and may be called again: the second call finds nothing left and still
  // returns 0.
  EXPECT_EQ(Video().Deinit(), 0);
  EXPECT_EQ(Video().Sprite, nullptr);
  EXPECT_EQ(Video().Deinit(), 0);
}

TEST_F(video, FrameRateIsMeasuredOverAboutOneSecond) {
  manual_time_source clock;
  // Declared after the clock, so it is destroyed first, while the clock it was given still exists.
  scoped_time_source use(clock);
  // Init starts the first measurement at its own time.
  clock.SetMilliseconds(5000);
  Video().Deinit();
  ASSERT_EQ(Video().Init(&Window, Width, Height, 1), 0);
  // The clock moves just when the test sets it, so pacing, which depends on time passing, is
  // switched off for the frames below.
  Video().Device->Pacer().Enable(false);
  EXPECT_EQ(Video().FpsTime, 5000u);
  // The last of these frames begins at 5000 + 20 * 49 = 5980, which is 980 ms into the
  // measurement. That is short of a second, so the rate stays 0 while the frames add up.
  for (int i = 1; i <= 49; ++i) {
    clock.SetMilliseconds(5000 + 20 * i);
    ASSERT_EQ(Video().BeginFrame(), 0);
    Video().EndFrame();
  }
  EXPECT_EQ(Video().Fps, 0.0f) << "no window has closed yet";
  EXPECT_EQ(Video().FpsFrames, 49u);
  clock.SetMilliseconds(6250);
  // The frame being begun counts too: 49 + 1 = 50 frames in 6250 - 5000 = 1250 ms make 50 * 1000 /
  // 1250 = 40. The same call then starts the next measurement, with no frames and the current
  // time.
  ASSERT_EQ(Video().BeginFrame(), 0);
  EXPECT_FLOAT_EQ(Video().Fps, 40.0f);
  EXPECT_EQ(Video().FpsFrames, 0u);
  EXPECT_EQ(Video().FpsTime, 6250u);
  // Across the wrap of the millisecond count.
  clock.SetMilliseconds(0xFFFFFF00u);
  Video().FpsTime = 0xFFFFFF00u;
  Video().FpsFrames = 9;
  // The sum wraps to 744, yet the unsigned difference to FpsTime is still 1000. Nine frames plus
  // the one being begun give 10 per second, and exactly 1000 ms is enough to close the
  // measurement.
  clock.SetMilliseconds(0xFFFFFF00u + 1000);
  ASSERT_EQ(Video().BeginFrame(), 0);
  EXPECT_FLOAT_EQ(Video().Fps, 10.0f);
}

TEST_F(video, LostDeviceSkipsFramesUntilReInitCanReset) {
  ASSERT_EQ(Video().BeginFrame(), 0);
  Video().EndFrame();
  // Values other than zero, so that the zeros below can come only from ReInit, which clears the
  // measurement even when it fails.
  Video().Fps = 30;
  Video().FpsFrames = 7;
  Video().Device->SimulateLoss(DEVICE_LOST);
  EXPECT_EQ(Video().BeginFrame(), 255);
  EXPECT_EQ(Video().ReInit(), 255) << "not ready for a reset";
  EXPECT_EQ(Video().Fps, 0.0f);
  EXPECT_EQ(Video().FpsFrames, 0u);
  EXPECT_NE(Video().Sprite, nullptr) << "nothing else changed";
  // The system says the device was reset: ReInit now succeeds.
  platform_event reset;
  reset.Type = EVENT_DEVICE_RESET;
  DeliverEvent(reset);
  // The event makes the device ready for a reset but does not perform it, so frames keep failing
  // until ReInit has run.
  EXPECT_EQ(Video().BeginFrame(), 255);
  EXPECT_EQ(Video().ReInit(), 0);
  EXPECT_NE(Video().Sprite, nullptr);
  EXPECT_EQ(Video().BeginFrame(), 0);
}

// After a reset whose sprite could not be made the device is ready but has no
// sprite: frames keep failing, and the next ReInit makes the sprite again.
TEST_F(video, ReInitRetriesTheSpriteAfterAResetLeftNone) {
  Video().Sprite = nullptr;  // what a failed sprite creation leaves
  Video().FpsFrames = 3;
  EXPECT_EQ(Video().BeginFrame(), 255);
  // The device was not lost here, so the missing sprite alone makes ReInit do its work and return
  // 0. With the sprite back, the same call returns 255 at the end of the test.
  EXPECT_EQ(Video().ReInit(), 0);
  EXPECT_NE(Video().Sprite, nullptr);
  EXPECT_EQ(Video().FpsFrames, 0u);
  EXPECT_EQ(Video().BeginFrame(), 0);
  Video().EndFrame();
  // A ready device with its sprite still has nothing to reset.
  EXPECT_EQ(Video().ReInit(), 255);
}

// The log as plain text (it is UTF-16LE after its mark; these lines are ASCII).
std::string ReadLogText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::string text;
  // Starts behind the two bytes of the mark and keeps the low byte of each pair, so 45 00 72 00
  // gives "Er". The bound i + 1 drops an odd last byte and makes an empty or absent file an empty
  // text.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) text.push_back(bytes[i]);
  return text;
}

TEST_F(video, StartFailureAndFontCuttingLogTheirLines) {
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  // The console is started from inside the fixture's folder and the old directory is restored
  // right after. The log is read from the old directory later, so Console.Path has to hold from
  // there as well.
  ASSERT_EQ(chdir(Folder.c_str()), 0);
  System->Console.Init(1);
  ASSERT_EQ(chdir(here), 0);
  Files.push_back(System->Console.Path);
  {
    video_system v;
    window closed;
    EXPECT_EQ(v.Init(&closed, 800, 600, 1), 2);
  }
  EXPECT_EQ(ReadLogText(System->Console.Path), "Error: video_system::Init() : Direct3DCreate8\n");
  const std::string cells = WriteTga("cells.tga", 16, 10, std::vector<uint32_t>(160, 0xFF000000), 24);
  font f;
  ASSERT_EQ(f.CreateSymbols(cells.c_str(), nullptr, 2, 1, 8, 10, u"ab"), 0);
  // The log grows from step to step, so the line of the failed Init is expected again in front of
  // the one from the font.
  EXPECT_EQ(ReadLogText(System->Console.Path),
            "Error: video_system::Init() : Direct3DCreate8\n"
            "Info: font::CreateSymbols() : Texture Format = 21, MipLevels = 1\n");
}

TEST_F(video, TextureRequirementsEchoTheOneFormat) {
  int32_t w = 26, h = 40;
  uint32_t levels = 0, format = 22;
  // The size comes back as given, without rounding to powers of two, while the level count 0
  // becomes 1 and the format 22 is replaced by the one supported format.
  ASSERT_EQ(Video().CheckTextureRequirements(&w, &h, &levels, 0, &format, TEXTURE_POOL_MANAGED), 0);
  EXPECT_EQ(w, 26);
  EXPECT_EQ(h, 40);
  EXPECT_EQ(levels, 1u);
  EXPECT_EQ(format, TEXTURE_FORMAT_A8R8G8B8);
  texture* t = nullptr;
  ASSERT_EQ(Video().CreateTexture(48, 48, 1, TEXTURE_USAGE_RENDER_TARGET, format, TEXTURE_POOL_MANAGED, &t), 0);
  EXPECT_TRUE(t->IsTarget());
  EXPECT_EQ(t->Width(), 48);
  video_system::ReleaseTexture(t);
  // At this point t still holds the address of the released texture, so the null below shows that
  // a failing call clears it.
  EXPECT_EQ(Video().CreateTexture(0, 48, 1, 0, format, TEXTURE_POOL_MANAGED, &t), 255);
  EXPECT_EQ(t, nullptr);
}

// A 6 x 4 sheet: a red 2 x 2 square with a black pixel in it at (1..2, 1..2).
std::vector<uint32_t> Sheet() {
  // Pixels are stored row by row, at y * 6 + x. The background differs from both red and black, so
  // a cut that is off by a row or column shows up in the compared pixels.
  std::vector<uint32_t> px(24, 0xFF102030);
  px[1 * 6 + 1] = 0xFFFF0000;
  px[1 * 6 + 2] = 0xFF000000;
  px[2 * 6 + 1] = 0xFFFF0000;
  px[2 * 6 + 2] = 0xFFFF0000;
  return px;
}

TEST_F(video, LoadTextureCutsTheRectangleAndKeysBlack) {
  const std::string name = WriteTga("sheet.tga", 6, 4, Sheet(), 24);
  texture* t = nullptr;
  ASSERT_EQ(
      Video().LoadTexture(name.c_str(), nullptr, sprite_rect{1, 1, 3, 3}, TEXTURE_FORMAT_A8R8G8B8, 0xFF000000, &t), 0);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->Width(), 2);
  ASSERT_EQ(t->Height(), 2);
  const uint32_t* px = t->Pixels();
  EXPECT_EQ(px[0], 0xFFFF0000u);
  EXPECT_EQ(px[1], 0x00000000u) << "opaque black becomes transparent black";
  EXPECT_EQ(px[2], 0xFFFF0000u);
  video_system::ReleaseTexture(t);
  // Without a key black stays.
  ASSERT_EQ(Video().LoadTexture(name.c_str(), nullptr, sprite_rect{1, 1, 3, 3}, TEXTURE_FORMAT_A8R8G8B8, 0, &t), 0);
  EXPECT_EQ(t->Pixels()[1], 0xFF000000u);
  video_system::ReleaseTexture(t);
}

TEST_F(video, LoadTextureFailuresLeaveNoTexture) {
  const std::string name = WriteTga("sheet.tga", 6, 4, Sheet(), 32);
  std::vector<uint8_t> cut = test_tga::Encode(6, 4, Sheet(), 32);
  // The 24 pixels of 32 bits take 96 bytes, so a file of 40 bytes ends within the picture.
  cut.resize(40);
  const std::string truncated = WriteFile("short.tga", cut);
  const std::string junk = WriteFile("junk.tga", std::vector<uint8_t>(64, 0xAB));
  const int32_t before = Video().Device->TextureCount();
  struct {
    std::string Name;
    sprite_rect Rect;
    // A file that is not there gives 5; a bad rectangle or unreadable content gives 255.
    uint8_t Result;
  } cases[] = {
      {Folder + "/missing.tga", {0, 0, 2, 2}, 5},
      {name, {4, 2, 7, 4}, 255},  // one column past the right edge
      {name, {0, -1, 2, 2}, 255},
      {name, {3, 3, 3, 4}, 255},  // empty
      {name, {3, 3, 1, 4}, 255},  // reversed
      {truncated, {0, 0, 2, 2}, 255},
      {junk, {0, 0, 2, 2}, 255},
  };
  for (const auto& c : cases) {
    texture* t = reinterpret_cast<texture*>(1);
    EXPECT_EQ(Video().LoadTexture(c.Name.c_str(), nullptr, c.Rect, TEXTURE_FORMAT_A8R8G8B8, 0xFF000000, &t), c.Result)
        << c.Name << " " << c.Rect.Left << "," << c.Rect.Top << "," << c.Rect.Right << "," << c.Rect.Bottom;
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(Video().Device->TextureCount(), before) << "nothing leaked";
  }
}

// A whole frame as the game draws it: sprites, a line of text and a frame's
// border and fill, read back from the screen.
TEST_F(video, HeadlessFrameWithSpritesTextAndAFrameQuad) {
  // A font of two 8 x 10 cells: 'A' a solid white block, ' ' blank.
  std::vector<uint32_t> cells(16 * 10, 0xFF000000);
  // Fills 7 of the 8 columns and 9 of the 10 rows, so the last column and row of the cell stay
  // black and are keyed out when the font is cut.
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 7; ++x) cells[y * 16 + x] = 0xFFFFFFFF;
  const std::string font_file = WriteTga("font.tga", 16, 10, cells, 24);
  font f;
  ASSERT_EQ(f.CreateSymbols(font_file.c_str(), nullptr, 2, 1, 8, 10, u"A "), 0);
  const std::vector<uint32_t> white(16, 0xFFFFFFFF);
  const std::string pic = WriteTga("pic.tga", 4, 4, white, 32);
  texture* t = nullptr;
  ASSERT_EQ(Video().LoadTexture(pic.c_str(), nullptr, sprite_rect{0, 0, 4, 4}, TEXTURE_FORMAT_A8R8G8B8, 0xFF000000, &t),
            0);

  ASSERT_EQ(Video().BeginFrame(), 0);
  // Frame: a 2-pixel yellow border around a translucent blue fill at (100, 60, 40, 30).
  const uint32_t border = 0xFFFFFF00, fill = 0x800000FF;
  const render_vertex quads[12] = {{98, 58, border},  {142, 58, border}, {98, 92, border}, {142, 58, border},
                                   {142, 92, border}, {98, 92, border},  {100, 60, fill},  {140, 60, fill},
                                   {100, 90, fill},   {140, 60, fill},   {140, 90, fill},  {100, 90, fill}};
  // Drawn in array order: the border rectangle covers the whole area from (98, 58) to (142, 92),
  // and the fill is blended over it.
  Video().Device->DrawTriangles(quads, 12);
  Video().Sprite->Begin();
  Video().Sprite->Draw(t, nullptr, {3, 3}, nullptr, 0, {10, 10}, 0xFF00FF00);  // green 12 x 12
  Video().Sprite->Draw(t, nullptr, {2, 2}, nullptr, 0, {30, 10}, 0x80FF0000);  // half red 8 x 8
  Video().Sprite->End();
  f.Draw(u"A A", 10, 40, 1.0f, 0xFFFFFFFF);  // 'A' at 10, ' ' at 19, 'A' at 25

  uint32_t frame[160 * 120];
  // Read before EndFrame, while the frame is still being built.
  ASSERT_EQ(Video().Device->ReadPixels(render_rect{0, 0, 160, 120}, frame), 0);
  // Sets the alpha byte to full, so that the comparisons depend on the colour alone.
  auto at = [&](int x, int y) { return frame[y * 160 + x] | 0xFF000000; };
  EXPECT_EQ(at(0, 0), 0xFF000000u) << "cleared to black";
  EXPECT_EQ(at(15, 15), 0xFF00FF00u);
  // The green sprite is 4 * 3 = 12 pixels wide and covers columns 10 to 21, so 22 is the first
  // column beside it.
  EXPECT_EQ(at(22, 15), 0xFF000000u);
  EXPECT_NEAR(static_cast<int>((at(33, 13) >> 16) & 0xFF), 0x80, 2) << "half red over black";
  EXPECT_EQ(at(12, 44), 0xFFFFFFFFu) << "first glyph";
  EXPECT_EQ(at(17, 44), 0xFF000000u) << "the glyph's keyed last column";
  EXPECT_EQ(at(21, 44), 0xFF000000u) << "the blank";
  EXPECT_EQ(at(26, 44), 0xFFFFFFFFu) << "second glyph after 9 + 6";
  EXPECT_EQ(at(99, 59), border);
  EXPECT_NEAR(static_cast<int>(at(120, 75) & 0xFF), 0x80, 2) << "fill blended over the border colour";
  // The fill's alpha 0x80 leaves about 127 of the 255 red in the yellow border; the tolerance of 2
  // allows for rounding.
  EXPECT_NEAR(static_cast<int>((at(120, 75) >> 16) & 0xFF), 0x7F, 2);
  EXPECT_EQ(at(145, 75), 0xFF000000u);
  EXPECT_EQ(Video().EndFrame(), 0);
  video_system::ReleaseTexture(t);
}

}  // namespace
