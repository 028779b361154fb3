/*
 * Gives each test a fresh game with a fixed random seed, a clock under the test's control and a
 * world whose sounds end up in a list. Tests spawn objects by kind, then count what is in the
 * world or what was played. SetUp replaces the global time source before it creates the game, and
 * TearDown undoes this after deleting it, so one test's time and scripted draws do not reach the
 * next.
 */
#pragma once
// Shared pieces of the object and level tests: a game with its world, a sound
// sink that records what the objects play, a manual clock, and helpers that
// save a world to bytes and load bytes into one.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/random.h"
#include "platform/clock.h"
#include "world/game.h"
#include "world/level_file.h"
#include "world/ode_setup.h"
#include "world/record_io.h"
#include "world/sound_sink.h"
#include "world/spawn_effects.h"
#include "world/world.h"

struct played_sound {
  int32_t Slot;
  bool Positioned;
  float X, Y, Z;
  uint32_t Repeats;
};

class recording_sound_sink : public sound_sink {
 public:
  void PlaySound(int32_t slot, uint32_t repeats) override {
    // The zeros are fillers; Positioned tells this entry from a sound really played at the origin.
    Played.push_back({slot, false, 0, 0, 0, repeats});
  }
  void PlaySound3D(int32_t slot, float x, float y, float z, uint32_t repeats) override {
    Played.push_back({slot, true, x, y, z, repeats});
  }
  std::vector<played_sound> Played;
};

inline std::vector<uint8_t> SaveToBytes(const world& w) {
  memory_writer out;
  EXPECT_EQ(SaveLevel(w, out), 0);
  return std::vector<uint8_t>(out.Bytes.Begin(), out.Bytes.End());
}

inline uint8_t LoadFromBytes(world& w, const std::vector<uint8_t>& bytes) {
  memory_reader in(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return LoadLevel(w, in);
}

class ObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OdeStart());
    PreviousClock = SetTimeSource(&Clock);
    RandClearScript();
    SRand(1);
    Game = new game();
    W = Game->World;
    W->Services.Sounds = &Sounds;
  }
  void TearDown() override {
    // The game goes first, while the sink and clock it may use still exist. Both are members of
    // the fixture, so the global time source must stop pointing at Clock before the fixture is
    // destroyed.
    delete Game;
    SetTimeSource(PreviousClock);
    RandClearScript();
  }
  game_object* Spawn(uint32_t kind, float x, float y, float z = kPlayPlaneZ) {
    return SpawnKindAt(W, kind, x, y, z);
  }
  int CountKind(uint32_t kind) const {
    int n = 0;
    for (game_object* o = W->Objects.Begin(); o != W->Objects.End(); o = o->Next) {
      n += o->Template != nullptr && o->Template->KindId == kind;
    }
    return n;
  }
  int CountSlot(int32_t slot) const {
    int n = 0;
    for (const played_sound& s : Sounds.Played) n += s.Slot == slot;
    return n;
  }
  game* Game = nullptr;
  world* W = nullptr;
  recording_sound_sink Sounds;
  manual_time_source Clock;
  time_source* PreviousClock = nullptr;
};
