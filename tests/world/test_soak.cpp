// A long run of a menu-background-like level with every class of object,
// the spawners on and a bot at the bat: nothing non-finite ever reaches a
// body and the number of objects stays bounded.
#include <cmath>

#include "sink_fixture.h"
#include "engine/memory_system.h"
#include "world/ball.h"
#include "world/bat.h"
#include "world/level_builder.h"
#include "world/object_handles.h"

namespace {

void BuildBackLevel(world& w) {
  BeginLevel(w, true, 7);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 12; ++col) {
      const float x = 2.2f + 0.75f * static_cast<float>(col);
      const float y = 6.0f + 0.45f * static_cast<float>(row);
      const uint32_t kinds[] = {0x101, 0x104, 0x108, 0x109, 0x111, 0x141, 0x142, 0x600};
      game_object* o = PlaceObject(w, kinds[(row * 12 + col) % 8], x, y, kPlayPlaneZ, 0);
      if (o != nullptr && o->Template->KindId >= 0x141 && o->Template->KindId <= 0x142) {
        SetStoredKind(o, 0x501 + static_cast<uint32_t>((row * 12 + col) % 16));
      }
    }
  }
  PlaceObject(w, 0x116, 3.0f, 8.4f, kPlayPlaneZ, 0);
  PlaceObject(w, 0x112, 6.0f, 4.5f, kPlayPlaneZ, 0);
  PlaceObject(w, 0x803, 2.5f, 5.2f, kPlayPlaneZ, 0);
  PlaceObject(w, 0x804, 10.0f, 5.2f, kPlayPlaneZ, 0.5f);
  PlaceObject(w, 0x706, 4.0f, 5.0f, 6.0f, 0);
  PlaceObject(w, 0x731, 9.0f, 7.0f, 6.5f, 0);
  PlaceObject(w, 0x73b, 6.0f, 3.0f, 5.5f, 0);
}

bool Finite(const dReal* v, int n) {
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(v[i])) return false;
  }
  return true;
}

class SoakTest : public SinkWorldTest {};

TEST_F(SoakTest, ThirtyThousandStepsWithSpawnersAndABot) {
  BuildBackLevel(*World);
  SRand(12345);
  Game->Start(BAT_FLAT);
  Game->SetState(GAME_RUNNING);
  const int kSteps = 30000;
  uint32_t max_objects = 0;
  int catches = 0, serves = 0;
  // Every kind in turn; blade and comet (the trail makers) are undone by the next one.
  const uint32_t capsules[16] = {0x501, 0x502, 0x503, 0x504, 0x505, 0x506, 0x507, 0x508,
                                 0x50d, 0x509, 0x50c, 0x50a, 0x50e, 0x50b, 0x50f, 0x510};
  for (int step = 1; step <= kSteps; ++step) {
    if (step % 997 == 0) RandScript({0, 32767, 16384, 16383, 0, 32767, 0, 0, 32767, 32767});
    game_object* b = object_handles::Resolve(Game->BatHandle);
    bat* the_bat = b != nullptr && b->GetType() == kTypeBat ? static_cast<bat*>(b) : nullptr;
    // The bot: under the lowest ball, and a click now and then.
    const game_object* lowest = nullptr;
    int balls = 0;
    for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
      if (o->GetType() != kTypeBall) continue;
      ++balls;
      if (lowest == nullptr || o->GetPosition()[1] < lowest->GetPosition()[1]) lowest = o;
    }
    if (the_bat != nullptr) {
      // Every third window of 1500 steps it looks away, so balls are lost and
      // served again (and their satellites and trails go with them).
      if (lowest != nullptr) {
        const float x = static_cast<float>(lowest->GetPosition()[0]);
        the_bat->TargetX = (step / 1500) % 3 == 2 ? World->Box[3] - x : x;
      }
      if (step % 120 == 0) the_bat->OnMessage(OBJECT_FIRE, 0, 0);
      if (step % 251 == 0) {
        const uint32_t kind = capsules[(step / 251) % 16];
        if (kind != 0x503 || balls < 3) {
          const dReal* p = the_bat->GetPosition();
          SpawnKind(kind, static_cast<float>(p[0]), 3.0f, kPlayPlaneZ);
          ++catches;
        }
      }
    }
    switch (Game->State) {
      case GAME_BALL_LOST:
      case GAME_OVER:
        Game->SpareBalls = 3;
        Game->ServeBall();
        Game->SetState(GAME_RUNNING);
        ++serves;
        break;
      case GAME_LEVEL_COMPLETED:
        for (int i = 0; i < 10; ++i) {
          PlaceObject(*World, 0x101 + static_cast<uint32_t>(i % 7), 2.5f + 0.8f * i, 7.5f,
                      kPlayPlaneZ, 0);
        }
        PlaceObject(*World, 0x803, 6.4f, 8.5f, kPlayPlaneZ, 0);
        Game->SetState(GAME_RUNNING);
        break;
      default:
        break;
    }
    Game->Step();
    object_handles::AdvanceStamp();

    for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
      const bool ok = Finite(o->GetPosition(), 3) && Finite(o->GetRotation(), 11) &&
                      (o->Body == nullptr || (Finite(dBodyGetLinearVel(o->Body), 3) &&
                                              Finite(dBodyGetAngularVel(o->Body), 3)));
      ASSERT_TRUE(ok) << "step " << step << " kind 0x" << std::hex << o->Template->KindId;
    }
    const uint32_t n = World->Objects.Count();
    if (n > max_objects) max_objects = n;
    ASSERT_LT(n, 3000u) << "step " << step;
  }
  EXPECT_GT(catches, 90);
  EXPECT_GT(serves, 0);
  RecordProperty("max_objects", static_cast<int>(max_objects));
  RecordProperty("handles", static_cast<int>(g_memory_system.object_handles.Size()));
}

}  // namespace
