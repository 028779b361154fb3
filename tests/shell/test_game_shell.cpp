/*
 * Tests the shell in three areas: turning elapsed time into game steps, preparing pictures, and
 * serving a world with images and sounds. The clock tests install a time source that moves when
 * told to, so the expected steps are exact. The picture tests use a video fixture with its own
 * folder and read back pixels or recorded draw calls. The last test connects a shell's world to a
 * recording sound device and counts the plays.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/memory_system.h"
#include "engine/sound_segment.h"
#include "engine/sound_test_support.h"
#include "engine/video_fixture.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "shell/game_shell.h"
#include "support/tga.h"
#include "world/game.h"
#include "world/sound_sink.h"
#include "world/world.h"

namespace {

// 20,000,000 counts of a 1 GHz counter are one 50 Hz tick.
constexpr int64_t kTick = 20000000;

class ShellClock : public ::testing::Test {
 protected:
  void SetUp() override {
    g_game_system = &System;
    ASSERT_EQ(System.Audio.Init(nullptr), 0);
    // Sets up the counters that Frame measures time with; the test without this call gets no
    // steps.
    Shell.CreateSyncCounters();
  }
  void TearDown() override {
    System.Audio.Deinit();
    g_game_system = nullptr;
  }
  // Members are built in this order and destroyed in reverse, so the manual clock is in place
  // before the system and the shell exist and outlasts both.
  manual_time_source Clock;
  scoped_time_source Installed{Clock};
  game_system System;
  game_shell Shell;
};

}  // namespace

TEST_F(ShellClock, AtMostThreeStepsAFrameAndTheSurplusIsDropped) {
  struct row {
    int64_t ticks;
    uint32_t steps;
  };
  const row rows[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 3}, {1000, 3}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.ticks);
    // The rows share one shell whose counters run on, so each row compares with the values at its
    // start.
    const uint32_t before = Shell.TickCount;
    const uint32_t stamp = g_memory_system.handle_stamp;
    Clock.Advance(r.ticks * kTick);
    Shell.Frame();
    EXPECT_EQ(Shell.TickCount - before, r.steps);
    // Each step makes the stamp the next odd number: 5 becomes 6 | 1 = 7. Being odd it cannot be
    // 0, even on overflow, where 0xFFFFFFFF wraps to 0 and the | 1 makes it 1.
    uint32_t expected = stamp;
    for (uint32_t i = 0; i < r.steps; ++i) expected = (expected + 1) | 1;
    EXPECT_EQ(g_memory_system.handle_stamp, expected);
    EXPECT_EQ(g_memory_system.handle_stamp & 1u, 1u);
    // The dropped ticks are never made up.
    Shell.Frame();
    EXPECT_EQ(Shell.TickCount - before, r.steps);
  }
}

TEST_F(ShellClock, NoStepWhileInactiveAndNoReplayAfter) {
  System.Active = 0;
  Clock.Advance(2 * kTick);
  Shell.Frame();
  EXPECT_EQ(Shell.TickCount, 0u);
  // By now 102 ticks have gone by without a step. The activation has to discard them, so the next
  // frame makes none and a single further tick makes exactly one.
  Clock.Advance(100 * kTick);
  System.Active = 1;
  Shell.OnActivate(1);
  Shell.Frame();
  EXPECT_EQ(Shell.TickCount, 0u);
  Clock.Advance(kTick);
  Shell.Frame();
  EXPECT_EQ(Shell.TickCount, 1u);
}

TEST_F(ShellClock, MusicMutedWhileInactiveRestoredAfterATick) {
  System.Config.MusicVolume = -1200;
  Shell.OnActivate(0);
  EXPECT_EQ(System.Audio.MusicVolume, MUSIC_VOLUME_INACTIVE);
  Clock.Advance(kTick);
  Shell.OnActivate(1);
  EXPECT_EQ(System.Audio.MusicVolume, -1200);

  // Back within 1/50 s of the previous activation: the music stays silent.
  Shell.OnActivate(0);
  // Half a tick is 10 ms, too soon for the volume to come back. The next round waits a whole tick
  // and gets -1200 again.
  Clock.Advance(kTick / 2);
  Shell.OnActivate(1);
  EXPECT_EQ(System.Audio.MusicVolume, MUSIC_VOLUME_INACTIVE);
  Shell.OnActivate(0);
  Clock.Advance(kTick);
  Shell.OnActivate(1);
  EXPECT_EQ(System.Audio.MusicVolume, -1200);
}

TEST(ShellBeforeInit, ActivationAndFrameAreHarmless) {
  game_system system;
  g_game_system = &system;
  // Neither the audio nor the sync counters are set up here, so both calls must cope with a shell
  // that has no running clock.
  game_shell shell;
  shell.OnActivate(0);
  shell.OnActivate(1);
  shell.Frame();
  EXPECT_EQ(shell.TickCount, 0u);
  g_game_system = nullptr;
}

class ShellPictures : public video_fixture {
 protected:
  void SetUp() override {
    // The size goes in before the base SetUp, so that it is there when the base runs.
    Width = 320;
    Height = 240;
    video_fixture::SetUp();
    Cwd = GetCurrentDirectory();
    ASSERT_TRUE(SetCurrentDirectory(Folder.c_str()));
    Shell = std::make_unique<game_shell>();
    Shell->GameDir = Folder;
  }
  void TearDown() override {
    // The shell goes first, while the video system its textures came from still exists. That is
    // why it is held by pointer and not as a plain member.
    Shell.reset();
    SetCurrentDirectory(Cwd.c_str());
    video_fixture::TearDown();
  }
  texture* Solid(int w, int h, uint32_t argb) {
    texture* t = nullptr;
    EXPECT_EQ(Video().CreateTexture(w, h, 1, 0, TEXTURE_FORMAT_A8R8G8B8, TEXTURE_POOL_MANAGED, &t), 0);
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, argb);
    Video().Device->UpdateTexture(t, pixels.data());
    return t;
  }
  std::unique_ptr<game_shell> Shell;
  std::string Cwd;
};

TEST_F(ShellPictures, IconScaleByWidth) {
  struct row {
    int width;
    float scale;
  };
  // From a width of 60 the scale is 48 / width: 48 / 60 = 0.8 and 48 / 150 = 0.32. Below that the
  // picture keeps its size, so 59 still gives 1.
  const row rows[] = {{36, 1.0f}, {59, 1.0f}, {60, 0.8f}, {100, 0.48f}, {150, 0.32f}};
  sprite* real = Video().Sprite;
  recording_sprite recorder;
  // Replaces the real sprite so that the draw arguments can be read. The recorder is a local, so
  // the real one has to be put back before the test ends.
  Video().Sprite = &recorder;
  for (const row& r : rows) {
    SCOPED_TRACE(r.width);
    Shell->Images[1] = Solid(r.width, 10, 0xFFFFFFFF);
    ASSERT_EQ(Shell->MakeIcon(1, 0), 0);
    ASSERT_FALSE(recorder.Draws.empty());
    const recorded_draw& d = recorder.Draws.back();
    EXPECT_EQ(d.Image, Shell->Images[1]);
    EXPECT_FLOAT_EQ(d.Scaling.X, r.scale);
    EXPECT_FLOAT_EQ(d.Scaling.Y, r.scale);
    EXPECT_FLOAT_EQ(d.Translation.X, 5.0f);
    EXPECT_FLOAT_EQ(d.Translation.Y, 5.0f);
    EXPECT_EQ(d.Colour, 0xFFFFFFFFu);
    video_system::ReleaseTexture(Shell->Images[0]);
    video_system::ReleaseTexture(Shell->Images[1]);
    // Cleared after the release, so the next row starts with empty slots and the shell keeps no
    // pointers to released textures.
    Shell->Images[0] = Shell->Images[1] = nullptr;
  }
  Video().Sprite = real;
}

TEST_F(ShellPictures, IconIsTheImageOnABlackSquareWithATransparentBorder) {
  Shell->Images[1] = Solid(20, 20, 0xFFFF0000);
  ASSERT_EQ(Shell->MakeIcon(1, 0), 0);
  const texture* icon = Shell->Images[0];
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(icon->Width(), 48);
  ASSERT_EQ(icon->Height(), 48);
  const uint32_t* p = icon->Pixels();
  EXPECT_EQ(p[0] >> 24, 0u);  // border
  EXPECT_EQ(p[1 * 48 + 47] >> 24, 0u);
  // The black square runs from 2 to 45 in both directions: (45, 45) is in it, (46, 46) is border
  // again.
  EXPECT_EQ(p[2 * 48 + 2], 0xFF000000u);  // the square
  EXPECT_EQ(p[45 * 48 + 45], 0xFF000000u);
  EXPECT_EQ(p[46 * 48 + 46] >> 24, 0u);
  // The 20 by 20 picture at (5, 5) covers 5 to 24, so (4, 4) and (25, 25) show the black around
  // it.
  EXPECT_EQ(p[10 * 48 + 10], 0xFFFF0000u);  // the picture at (5, 5)
  EXPECT_EQ(p[4 * 48 + 4], 0xFF000000u);
  EXPECT_EQ(p[25 * 48 + 25], 0xFF000000u);
}

TEST_F(ShellPictures, IconOfNothingFails) {
  // The source slot is empty; the call must fail and leave the target slot empty too.
  EXPECT_EQ(Shell->MakeIcon(1, 0), 255);
  EXPECT_EQ(Shell->Images[0], nullptr);
}

// A fragments picture too narrow for the third column: every row stops after
// two cells, and the rows fill the entries one after the other.
TEST_F(ShellPictures, FragmentCellRowsEndAtTheirFirstFailure) {
  std::vector<uint32_t> pixels(136 * 104, 0xFF808080);
  WriteTga("fragments.tga", 136, 104, pixels);
  // A position in the load order, not an image number. The loader moves it through the pointer and
  // leaves it on the last cell's entry, 205, even though the later cells stay empty.
  size_t at = 0;
  while (g_image_load_order[at] != 194) ++at;
  ASSERT_EQ(Shell->LoadFragmentCells(&at), 0);
  EXPECT_EQ(g_image_load_order[at], 205);
  for (int i = 194; i <= 205; ++i) {
    SCOPED_TRACE(i);
    // Four rows of two cells give 8 pictures, so 194 to 201 are filled without gaps and 202 to 205
    // stay null.
    EXPECT_EQ(Shell->Images[i] != nullptr, i < 194 + 8);
  }
}

TEST_F(ShellPictures, CursorKeysBlackAndFillsThirtyTwoSquare) {
  // Narrower and taller than the 32 by 32 surface, so one picture tests both cases: rows from 32
  // on are cut off and columns 20 to 31 stay 0. The one black pixel must also turn into 0.
  std::vector<uint32_t> pixels(20 * 40, 0xFFFFFFFF);
  pixels[0] = 0xFF000000;
  WriteTga("NormalCursor.tga", 20, 40, pixels);
  ASSERT_EQ(Shell->InitSurfaces(), 0);
  ASSERT_EQ(Shell->CursorSurface.size(), 32u * 32u);
  EXPECT_EQ(Shell->CursorSurface[0], 0u);
  EXPECT_EQ(Shell->CursorSurface[1], 0xFFFFFFFFu);
  EXPECT_EQ(Shell->CursorSurface[31 * 32 + 19], 0xFFFFFFFFu);
  EXPECT_EQ(Shell->CursorSurface[31 * 32 + 20], 0u);
}

TEST_F(ShellPictures, MissingCursorFails) { EXPECT_EQ(Shell->InitSurfaces(), 255); }

TEST_F(ShellClock, StepsTheRunningGameAndKeepsInactiveTimeOutOfPlay) {
  Shell.Game = new game();
  Shell.Game->SetState(GAME_RUNNING);
  const uint32_t tick = Shell.Game->Tick;
  Clock.Advance(7 * kTick);
  Shell.Frame();
  // Seven ticks have passed, but the limit of three steps a frame holds for the game as well.
  EXPECT_EQ(Shell.Game->Tick - tick, 3u);
  const uint32_t played = Shell.Game->PlayTime;

  Shell.OnActivate(0);
  System.Active = 0;
  // 5000 ms would be 250 ticks. After the return one more tick gives one step, 3 + 1 = 4, and play
  // time may grow by no more than that tick's 20 ms.
  Clock.AdvanceMilliseconds(5000);
  System.Active = 1;
  Shell.OnActivate(1);
  Clock.Advance(kTick);
  Shell.Frame();
  EXPECT_EQ(Shell.Game->Tick - tick, 4u);
  EXPECT_LE(Shell.Game->PlayTime - played, 20u);
  delete Shell.Game;
  Shell.Game = nullptr;
}

TEST(ShellGame, TheWorldDrawsTheShellsPicturesAndPlaysItsSounds) {
  game_system system;
  g_game_system = &system;
  auto* device = new sound_test::recording_device();
  ASSERT_EQ(system.Audio.Init(nullptr, device), 0);
  {
    // The inner block ends the shell before the audio is shut down and the global system pointer
    // is cleared.
    game_shell shell;
    shell.CreateGame();
    ASSERT_NE(shell.Game, nullptr);
    // The same array, not a copy, so the world sees pictures that the shell loads later.
    EXPECT_EQ(shell.Game->World->Images.Textures, shell.Images);
    EXPECT_EQ(shell.Game->World->Images.Count, IMAGE_COUNT);
    const world* w = shell.Game->World;
    EXPECT_EQ(w->Services.Sounds, &shell.WorldSounds);
    EXPECT_EQ(w->Services.Labels, &shell.WorldLabels);
    EXPECT_EQ(w->Services.Game, shell.Game);

    sound_segment* hit = new sound_segment();
    hit->Buffer = 1;
    shell.Sounds[SOUND_HIT1] = hit;
    PlayWorldSound3D(w, SOUND_HIT1, 6.4f, 5.12f, 3.84f, 1);
    PlayWorldSound(w, SOUND_HIT1, 1);
    // SOUND_COUNT is the first index past the end and -1 the last before the start. Of the five
    // calls here just the first two reach the device.
    PlayWorldSound(w, SOUND_COUNT, 1);  // outside the table: nothing
    PlayWorldSound(w, -1, 1);
    PlayWorldSound(w, SOUND_SHOT, 1);  // not loaded: nothing
    const auto plays = [&] {
      int n = 0;
      // rfind with position 0 can match only at the start, so this counts the calls that begin
      // with "Play ".
      for (const std::string& call : device->Calls) n += call.rfind("Play ", 0) == 0;
      return n;
    };
    EXPECT_EQ(plays(), 2);
    EXPECT_EQ(device->State(system.Audio.Tracks[0].AudioPath), VOICE_PLAYING);

    // A second shell's world plays from its own table (nothing loaded there),
    // and its end takes nothing from the first.
    {
      game_shell other;
      other.CreateGame();
      ASSERT_NE(other.Game, nullptr);
      EXPECT_EQ(other.Game->World->Services.Sounds, &other.WorldSounds);
      PlayWorldSound(other.Game->World, SOUND_HIT1, 1);
      EXPECT_EQ(plays(), 2);
    }
    PlayWorldSound(w, SOUND_HIT1, 1);
    EXPECT_EQ(plays(), 3);
    system.Audio.StopAll();
    // The slot is emptied before the release, so the shell holds no pointer to the segment when it
    // is destroyed at the end of the block.
    shell.Sounds[SOUND_HIT1] = nullptr;
    hit->Release();
  }
  system.Audio.Deinit();
  g_game_system = nullptr;
}
