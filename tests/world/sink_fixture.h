#pragma once
// A world test with a recording world sink installed and the random script
// cleared, plus small helpers to count objects by kind.
#include <vector>

#include "engine/random.h"
#include "world/world_sink.h"
#include "world_fixture.h"

struct sound_event {
  int32_t Slot;
  bool Positioned;
  float X, Y, Z;
};

class recording_sink : public world_sink {
 public:
  void PlaySound(int32_t slot) override { Sounds.push_back({slot, false, 0, 0, 0}); }
  void PlaySound3D(int32_t slot, float x, float y, float z) override {
    Sounds.push_back({slot, true, x, y, z});
  }
  void AddScore(int32_t points) override { Score += points; }
  void AddSpareBall() override { ++SpareBalls; }
  void ShowFloatingLabel(int32_t row) override { Labels.push_back(row); }
  std::vector<sound_event> Sounds;
  std::vector<int32_t> Labels;
  int32_t Score = 0;
  int32_t SpareBalls = 0;
};

class SinkWorldTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    RandClearScript();
    SRand(1);
    g_world_sink = &Sink;
  }
  void TearDown() override {
    g_world_sink = nullptr;
    RandClearScript();
    WorldTest::TearDown();
  }
  int CountKind(uint32_t kind) const {
    int n = 0;
    for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
      n += (o->Template != nullptr && o->Template->KindId == kind);
    }
    return n;
  }
  int CountCategory(uint32_t category) const {
    int n = 0;
    for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
      n += (o->Template != nullptr && o->Template->Category() == category);
    }
    return n;
  }
  bool Listed(const game_object* object) const {
    for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
      if (o == object) return true;
    }
    return false;
  }
  recording_sink Sink;
};
