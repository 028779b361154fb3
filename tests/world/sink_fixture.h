/*
 * Prepares a world whose sounds and floating labels both go to one recording object, so a test can
 * act on the world and then read what it reported. SetUp empties the global probe log and restarts
 * the random numbers before the game exists, so each test starts from the same state. The helpers
 * walk the world's object list and look at it as it is at the time of the call.
 */
#pragma once
// A game with its world for the tests of the craft, bombs, decorations,
// capsules and spawners: sounds and labels recorded, the random script
// cleared and the generator restarted, plus helpers to count objects.
#include <vector>

#include "engine/random.h"
#include "world/label_sink.h"
#include "world/game.h"
#include "world/sound_sink.h"
#include "world/spawn_effects.h"
#include "world_fixture.h"

struct sound_event {
  int32_t Slot;
  bool Positioned;
  float X, Y, Z;
  uint32_t Repeats;
};

class recording_sinks : public sound_sink, public label_sink {
 public:
  void PlaySound(int32_t slot, uint32_t repeats) override {
    Sounds.push_back({slot, false, 0, 0, 0, repeats});
  }
  void PlaySound3D(int32_t slot, float x, float y, float z, uint32_t repeats) override {
    Sounds.push_back({slot, true, x, y, z, repeats});
  }
  void ShowFloatingLabel(int32_t row) override { Labels.push_back(row); }
  std::vector<sound_event> Sounds;
  std::vector<int32_t> Labels;
};

class SinkWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OdeStart());
    g_probe_events.clear();
    RandClearScript();
    SRand(1);
    Game = new game();
    World = Game->World;
    World->Services.Sounds = &Sink;
    World->Services.Labels = &Sink;
  }
  void TearDown() override {
    delete Game;
    RandClearScript();
  }
  game_object* SpawnKind(uint32_t kind, float x, float y, float z) {
    return SpawnKindAt(World, kind, x, y, z);
  }
  probe_object* SpawnProbe(const probe_template& t, float x, float y, float z) {
    // The cast is unchecked and relies on a probe template creating probe objects; a null result
    // stays null.
    return static_cast<probe_object*>(World->Spawn(&t, x, y, z, 0));
  }
  int CountKind(uint32_t kind) const {
    int n = 0;
    for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
      n += (o->Template != nullptr && o->Template->KindId == kind);
    }
    return n;
  }
  // Compares addresses and never follows the pointer passed in, so it can be asked about an object
  // that the world has already removed.
  bool Listed(const game_object* object) const {
    for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
      if (o == object) return true;
    }
    return false;
  }
  int Score() const { return Game->Score; }
  recording_sinks Sink;
  game* Game = nullptr;
  world* World = nullptr;
};
