#pragma once
// The world tests' fixture: a game with its world of the game's size and the
// built-in templates, whose services record what the objects play and which
// labels they show (the score is the game's own), with the injected clock
// moving only when the test moves it and the random generator restarted. Beside it, a probe
// object class that records its messages, a sprite that records its draws,
// and helpers that save a world to bytes and load bytes into one. Another
// world made in a test (a second game, a bare world) has services of its own:
// none unless the test fills them in.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/sprite.h"
#include "platform/clock.h"
#include "world/game.h"
#include "world/game_object.h"
#include "world/label_sink.h"
#include "world/level_file.h"
#include "world/ode_setup.h"
#include "world/record_io.h"
#include "world/sound_sink.h"
#include "world/spawn_effects.h"
#include "world/world.h"

// What probes saw, kept outside the probes since the world deletes them.
struct probe_event {
  uint32_t Handle;
  int32_t Message;
  intptr_t P1, P2;
};
extern std::vector<probe_event> g_probe_events;

// A test object class: records every message, answers OBJECT_CONTACT with
// ContactAnswer and reports TypeValue from GetType.
class probe_object : public game_object {
 public:
  uint32_t GetType() const override { return TypeValue; }
  intptr_t OnMessage(int32_t message, intptr_t p1, intptr_t p2) override {
    g_probe_events.push_back({Handle, message, p1, p2});
    if (message == OBJECT_TICK && OnTick) OnTick(this);
    if (message == OBJECT_CONTACT && OnContact) OnContact(this);
    const intptr_t base = game_object::OnMessage(message, p1, p2);
    return message == OBJECT_CONTACT ? ContactAnswer : base;
  }
  game_object* Clone() const override {
    probe_object* copy = CloneObject(*this);
    if (copy != nullptr) {
      copy->TypeValue = TypeValue;
      copy->ContactAnswer = ContactAnswer;
      copy->OnTick = OnTick;
      copy->OnContact = OnContact;
    }
    return copy;
  }
  uint32_t TypeValue = kTypeObject;
  intptr_t ContactAnswer = 0;
  void (*OnTick)(probe_object*) = nullptr;
  intptr_t (*OnContact)(probe_object*) = nullptr;  // called before the answer
};

// A template that makes probes (the way a later object class plugs in).
class probe_template : public object_template {
 public:
  object_template* Clone() const override { return new (std::nothrow) probe_template(*this); }
  game_object* CreateObject(world* w, uint32_t) const override {
    probe_object* p = NewObject<probe_object>(this, w);
    if (p != nullptr) {
      p->TypeValue = TypeValue;
      p->ContactAnswer = ContactAnswer;
      p->OnTick = OnTick;
      p->OnContact = OnContact;
    }
    return p;
  }
  uint32_t TypeValue = kTypeObject;
  intptr_t ContactAnswer = 0;
  void (*OnTick)(probe_object*) = nullptr;
  intptr_t (*OnContact)(probe_object*) = nullptr;
};

// A probe template of the given flags, box size (or sphere radius) and density 1.
probe_template MakeProbeTemplate(uint32_t flags, float sx, float sy, float sz);

struct sound_event {
  int32_t Slot;
  bool Positioned;
  float X, Y, Z;
  uint32_t Repeats;
};

// Sound and label sinks that keep what they are given, in order.
class recording_sinks : public sound_sink, public label_sink {
 public:
  void PlaySound(int32_t slot, uint32_t repeats) override { Sounds.push_back({slot, false, 0, 0, 0, repeats}); }
  void PlaySound3D(int32_t slot, float x, float y, float z, uint32_t repeats) override {
    Sounds.push_back({slot, true, x, y, z, repeats});
  }
  void ShowFloatingLabel(int32_t row) override { Labels.push_back(row); }
  // Fills both sinks into the services of `w`.
  void FillInto(world& w) {
    w.Services.Sounds = this;
    w.Services.Labels = this;
  }
  std::vector<sound_event> Sounds;
  std::vector<int32_t> Labels;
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

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OdeStart());
    g_probe_events.clear();
    RandClearScript();
    SRand(1);
    Game = new game();
    World = Game->World;
    ASSERT_EQ(World->Templates.Count(), static_cast<uint32_t>(kBuiltInTemplateCount));
    Sink.FillInto(*World);
  }
  void TearDown() override {
    delete Game;
    RandClearScript();
  }
  game_object* SpawnKind(uint32_t kind, float x, float y, float z = kPlayPlaneZ) {
    return SpawnKindAt(World, kind, x, y, z);
  }
  probe_object* SpawnProbe(const probe_template& t, float x, float y, float z) {
    return static_cast<probe_object*>(World->Spawn(&t, x, y, z, 0));
  }
  // Count of events of a message for a handle.
  int Count(uint32_t handle, int32_t message) const {
    int n = 0;
    for (const probe_event& e : g_probe_events) n += (e.Handle == handle && e.Message == message);
    return n;
  }
  int CountKind(uint32_t kind) const {
    int n = 0;
    for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
      n += (o->Template != nullptr && o->Template->KindId == kind);
    }
    return n;
  }
  // Sounds played from a slot.
  int CountSlot(int32_t slot) const {
    int n = 0;
    for (const sound_event& s : Sink.Sounds) n += s.Slot == slot;
    return n;
  }
  bool Listed(const game_object* object) const {
    for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
      if (o == object) return true;
    }
    return false;
  }
  int Score() const { return Game->Score; }

  recording_sinks Sink;
  manual_time_source Clock;
  scoped_time_source ClockInstalled{Clock};
  game* Game = nullptr;
  world* World = nullptr;
};

struct draw_record {
  const texture* Image;
  float X, Y;  // translation
  float ScaleX, ScaleY;
  float CentreX, CentreY;
  float Angle;
  uint32_t Colour;
};

class recording_sprite : public sprite {
 public:
  void Begin() override { ++Begins; }
  void End() override { ++Ends; }
  void Draw(const texture* image, const sprite_rect*, sprite_vector scaling, const sprite_vector* centre,
            float rotation, sprite_vector translation, uint32_t colour) override {
    Draws.push_back({image, translation.X, translation.Y, scaling.X, scaling.Y, centre ? centre->X : 0.0f,
                     centre ? centre->Y : 0.0f, rotation, colour});
  }
  sprite_viewport Viewport() const override { return {0, 0, 800, 600}; }
  std::vector<draw_record> Draws;
  int Begins = 0, Ends = 0;
};
