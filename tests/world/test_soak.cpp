// A long run of a menu-background-like level with every class of object,
// the spawners on and a bot at the bat: nothing non-finite ever reaches a
// body and the number of objects stays bounded.
#include <cmath>

#include "engine/memory_system.h"
#include "support/soak_scenario.h"
#include "world_fixture.h"

namespace {

bool Finite(const dReal* v, int n) {
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(v[i])) return false;
  }
  return true;
}

class SoakTest : public WorldTest {};

TEST_F(SoakTest, ThirtyThousandStepsWithSpawnersAndABot) {
  StartSoak(*Game);
  uint32_t max_objects = 0;
  soak_tally tally;
  for (int step = 1; step <= kSoakSteps; ++step) {
    SoakBeforeStep(*Game, step, &tally);
    Game->Step();
    object_handles::AdvanceStamp();

    for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
      const bool ok =
          Finite(o->GetPosition(), 3) && Finite(o->GetRotation(), 11) &&
          (o->Body == nullptr || (Finite(dBodyGetLinearVel(o->Body), 3) && Finite(dBodyGetAngularVel(o->Body), 3)));
      ASSERT_TRUE(ok) << "step " << step << " kind 0x" << std::hex << o->Template->KindId;
    }
    const uint32_t n = World->Objects.Count();
    if (n > max_objects) max_objects = n;
    ASSERT_LT(n, 3000u) << "step " << step;
  }
  EXPECT_GT(tally.Catches, 90);
  EXPECT_GT(tally.Serves, 0);
  RecordProperty("max_objects", static_cast<int>(max_objects));
  RecordProperty("handles", static_cast<int>(g_memory_system.object_handles.Size()));
}

}  // namespace
