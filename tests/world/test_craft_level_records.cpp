// Level files with every class of the craft, carriers, bombs, capsules and
// decorations: what is saved loads back as the same classes with the same
// fields, and saving the loaded world gives the same bytes.
#include <vector>

#include "world/carrier.h"
#include "world/craft.h"
#include "world/level_builder.h"
#include "world/level_file.h"
#include "world/record_io.h"
#include "world_fixture.h"

namespace {

std::vector<uint8_t> Save(const world& w) {
  memory_writer out;
  EXPECT_EQ(SaveLevel(w, out), 0);
  return std::vector<uint8_t>(out.Bytes.Begin(), out.Bytes.End());
}

class RecordsTest : public WorldTest {};

TEST_F(RecordsTest, EveryClassRoundTripsThroughALevel) {
  BeginLevel(*World, false, 1);
  PlaceObject(*World, 0x701, 3.0f, 4.0f, 5.0f, 0)->Scale = 0.4f;
  PlaceObject(*World, 0x704, 4.0f, 4.0f, 6.0f, 0)->Colour = 0x80A0B0C0;
  PlaceObject(*World, 0x731, 5.0f, 4.0f, 6.5f, 0.3f);
  game_object* bomb = PlaceObject(*World, 0x600, 6.0f, 6.0f, kPlayPlaneZ, 0);
  bomb->OnMessage(OBJECT_HIT, 0, 0);  // a burning bomb goes on from its tick
  bomb->Tick = 7;
  PlaceObject(*World, 0x50c, 7.0f, 7.0f, kPlayPlaneZ, 0);
  fighter* f = static_cast<fighter*>(PlaceObject(*World, 0x805, 8.0f, 5.0f, kPlayPlaneZ, 1.0f));
  f->WantedHeading = 1.0f;
  f->Tick = 120;
  f->Thrusting = 1;
  game_object* box = PlaceObject(*World, 0x143, 8.6f, 5.0f, kPlayPlaneZ, 0);
  SetStoredKind(box, 0x507);
  ASSERT_TRUE(JoinHinge(*World, f, box, 8.3f, 5.0f, -1.0f, 1.0f, 0.3f, 1000.0f));
  scout* s = static_cast<scout*>(PlaceObject(*World, 0x802, 9.0f, 7.0f, kPlayPlaneZ, 2.0f));
  s->WantedHeading = 2.0f;
  s->HuntPause = 33;
  s->FireCooldown = 12;
  carrier* c = static_cast<carrier*>(PlaceObject(*World, 0x804, 10.0f, 8.0f, kPlayPlaneZ, 0));
  c->OnMessage(OBJECT_HIT, 2, 0);
  const std::vector<uint8_t> bytes = Save(*World);

  game other;
  memory_reader in(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_EQ(LoadLevel(*other.World, in), 0);
  ASSERT_EQ(other.World->Objects.Count(), World->Objects.Count());
  for (game_object *a = World->Objects.Begin(), *b = other.World->Objects.Begin(); a != World->Objects.End();
       a = a->Next, b = b->Next) {
    EXPECT_EQ(a->Template->KindId, b->Template->KindId);
    EXPECT_EQ(a->GetType(), b->GetType());
    EXPECT_EQ(a->State, b->State);
    EXPECT_EQ(a->Tick, b->Tick);
    EXPECT_EQ(a->Colour, b->Colour);
    EXPECT_EQ(a->Scale, b->Scale);
    EXPECT_EQ(a->Keys.Size(), b->Keys.Size());
    if (a->GetType() == kTypeFighter || a->GetType() == kTypeScout) {
      const fighter* fa = static_cast<const fighter*>(a);
      const fighter* fb = static_cast<const fighter*>(b);
      EXPECT_FLOAT_EQ(fa->WantedHeading, fb->WantedHeading);
      EXPECT_EQ(fa->FireCooldown, fb->FireCooldown);
      EXPECT_EQ(fa->Thrusting, fb->Thrusting);
    }
    if (a->GetType() == kTypeScout) {
      EXPECT_EQ(static_cast<const scout*>(b)->HuntPause, 33);
      EXPECT_EQ(static_cast<const scout*>(b)->Target, 0u);
    }
    if (a->GetType() == kTypeCarrier) {
      EXPECT_EQ(static_cast<const carrier*>(b)->Damage, 2);
    }
    if (a->GetType() == kTypeFighter) {
      EXPECT_EQ(dBodyGetNumJoints(b->Body), 1);
    }
  }
  const std::vector<uint8_t> again = Save(*other.World);
  ASSERT_EQ(again.size(), bytes.size());
  // Rotations pass through the bodies' quaternions, so their floats may move
  // in the last bits; everything else is the same.
  int different = 0;
  for (size_t i = 0; i < bytes.size(); ++i) different += again[i] != bytes[i];
  EXPECT_LT(different, 40);

  // The loaded fighter goes on from its tick: the tow ends at its 301st (the
  // hunters are taken out first, so nothing shoots it down meanwhile).
  for (game_object* o = other.World->Objects.Begin(); o != other.World->Objects.End();) {
    game_object* const next = o->Next;
    if (o->GetType() == kTypeScout || o->GetType() == kTypeCarrier) other.World->RemoveObject(o);
    o = next;
  }
  other.SetState(GAME_RUNNING);
  fighter* loaded = nullptr;
  for (game_object* o = other.World->Objects.Begin(); o != other.World->Objects.End(); o = o->Next) {
    if (o->GetType() == kTypeFighter) loaded = static_cast<fighter*>(o);
  }
  ASSERT_NE(loaded, nullptr);
  for (int i = 0; i < 180; ++i) other.World->Step();
  EXPECT_EQ(loaded->State, STATE_IDLE);
  other.World->Step();
  EXPECT_EQ(loaded->State, STATE_LEAVING);
  EXPECT_EQ(dBodyGetNumJoints(loaded->Body), 0);
}

}  // namespace
