#pragma once
// Shared pieces of the world tests: a world of the game's size with the
// built-in templates, a probe object class that records its messages, and a
// sprite that records its draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sprite.h"
#include "world/game_object.h"
#include "world/ode_setup.h"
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

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OdeStart());
    g_probe_events.clear();
    World = new world(DefaultWorldSizeX(), DefaultWorldSizeY(), DefaultWorldSizeY());
    ASSERT_TRUE(World->BuildTemplates());
  }
  void TearDown() override {
    delete World;
    World = nullptr;
  }
  probe_object* SpawnProbe(const probe_template& t, float x, float y, float z) {
    return static_cast<probe_object*>(World->Spawn(&t, x, y, z, 0));
  }
  game_object* SpawnKind(uint32_t kind, float x, float y, float z) {
    return World->Spawn(World->Templates.Find(kind), x, y, z, 0);
  }
  // Count of events of a message for a handle.
  int Count(uint32_t handle, int32_t message) const {
    int n = 0;
    for (const probe_event& e : g_probe_events) n += (e.Handle == handle && e.Message == message);
    return n;
  }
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
  void Draw(const texture* image, const sprite_rect*, sprite_vector scaling,
            const sprite_vector* centre, float rotation, sprite_vector translation,
            uint32_t colour) override {
    Draws.push_back({image, translation.X, translation.Y, scaling.X, scaling.Y,
                     centre ? centre->X : 0.0f, centre ? centre->Y : 0.0f, rotation, colour});
  }
  sprite_viewport Viewport() const override { return {0, 0, 800, 600}; }
  std::vector<draw_record> Draws;
  int Begins = 0, Ends = 0;
};
