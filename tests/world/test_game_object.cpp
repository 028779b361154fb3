/*
 * Checks what world objects share: blending colour and scale between key frames, gaining and
 * losing a body, messages, heading, and the saved base record. The key-frame tests use bare
 * objects with no world, set Tick by hand and call UpdateKeys; the others spawn objects from the
 * fixture's templates. The record tests save into memory, damage or cut the bytes, and load them
 * into a second object of the same kind, so they depend on the exact byte layout of the record.
 */
#include <cmath>
#include <cstdint>
#include <vector>

#include "world/object_handles.h"
#include "world/record_io.h"
#include "world_fixture.h"

namespace {

using ObjectTest = WorldTest;

// UpdateKeys blends the two keys around Tick by the share of the distance covered. At tick 3 of 10
// the share is 0.3, so the scale is 1 + 0.3 * (3 - 1) = 1.6. It returns true once Tick has passed
// the last key.
TEST(KeyFrames, InterpolationTable) {
  const uint32_t A = 0x00FFFFFF, B = 0x64FFFFFF;
  struct row {
    int32_t tick;
    bool want_done;
    uint32_t want_colour;
    float want_scale;
  };
  // Keys {A, 1.0, 0}, {B, 3.0, 10}; the object starts at colour 0x12345678, scale 9.
  const row rows[] = {
      {-3, false, A, 1.0f},          // before the first key: the first key holds
      {0, false, A, 1.0f},           // exactly on a key
      {5, false, 0x32FFFFFF, 2.0f},  // halfway: alpha 50
      {3, false, 0x1EFFFFFF, 1.6f},  // 0.3 * 100 = 30 in single precision
      {10, false, B, 3.0f},          // on the last key
      {11, true, 0x12345678, 9.0f},  // past the last key: unchanged
  };
  for (const row& r : rows) {
    game_object o;
    o.Keys.PushBack(key_frame(0, A, 1.0f));
    o.Keys.PushBack(key_frame(10, B, 3.0f));
    // Values that neither key holds, so an untouched object can be told from one set to a key.
    o.Colour = 0x12345678;
    o.Scale = 9.0f;
    o.Tick = r.tick;
    EXPECT_EQ(o.UpdateKeys(), r.want_done) << "tick " << r.tick;
    EXPECT_EQ(o.Colour, r.want_colour) << "tick " << r.tick;
    EXPECT_FLOAT_EQ(o.Scale, r.want_scale) << "tick " << r.tick;
  }
}

// An empty key list counts as finished, hence the true result.
TEST(KeyFrames, NoKeysLeaveColourAndScale) {
  game_object o;
  o.Colour = 0x80102030;
  o.Scale = 2.5f;
  EXPECT_TRUE(o.UpdateKeys());
  EXPECT_EQ(o.Colour, 0x80102030u);
  EXPECT_EQ(o.Scale, 2.5f);
}

// The change is truncated, not the blended result: 0.999 * -255 = -254.745 becomes -254, and 255 -
// 254 leaves 1. Truncating the sum, 0.255, would give 0.
TEST(KeyFrames, FallingChannelTruncatesTowardZero) {
  game_object o;
  o.Keys.PushBack(key_frame(0, 0xFF00FF00, 1.0f));
  o.Keys.PushBack(key_frame(1000, 0x00FF00FF, 1.0f));
  o.Tick = 999;  // t = 0.999
  EXPECT_FALSE(o.UpdateKeys());
  EXPECT_EQ(o.Colour >> 24, 1u);             // 255 - 254.7 -> 1, not 0
  EXPECT_EQ((o.Colour >> 16) & 0xFF, 254u);  // 0 + 254.7 -> 254
}

// Two keys on one tick make a jump. At tick 5 the blend runs from the second key to the third, 2 +
// 0.5 * (4 - 2) = 3; starting from the first key it would give 2.5.
TEST(KeyFrames, TwoKeysOnOneTick) {
  game_object o;
  o.Keys.PushBack(key_frame(0, 0xFF000000, 1.0f));
  o.Keys.PushBack(key_frame(0, 0x00000000, 2.0f));
  o.Keys.PushBack(key_frame(10, 0x00000000, 4.0f));
  o.Tick = 0;
  o.UpdateKeys();
  EXPECT_EQ(o.Colour, 0xFF000000u);  // the first of the two holds at their tick
  o.Tick = 5;
  o.UpdateKeys();
  EXPECT_FLOAT_EQ(o.Scale, 3.0f);  // then interpolation starts from the second
  EXPECT_EQ(o.Colour, 0u);
}

// Keys a whole int32 range apart (as a level file may hold them): the
// position between them is still measured right.
TEST(KeyFrames, KeysAtTheEndsOfTheTickRange) {
  game_object o;
  o.Keys.PushBack(key_frame(INT32_MIN, 0x00000000, 0.0f));
  o.Keys.PushBack(key_frame(INT32_MAX, 0xC8000000, 4.0f));
  o.Tick = 0;
  // The keys are 4294967295 ticks apart, more than an int32 can hold, and tick 0 lies 2147483648
  // past the first. The share is therefore just about 0.5, which takes alpha to 100.
  EXPECT_FALSE(o.UpdateKeys());
  EXPECT_EQ(o.Colour >> 24, 100u);  // halfway from 0 to 200
  EXPECT_NEAR(o.Scale, 2.0f, 1e-3f);
  o.Tick = INT32_MAX;
  o.OnMessage(OBJECT_TICK, 0, 0);  // wraps rather than overflowing
  EXPECT_EQ(o.Tick, INT32_MIN);
}

TEST(KeyFrames, EleventhKeyGrowsStorageByTen) {
  game_object o;
  for (int i = 0; i < 10; ++i) o.Keys.PushBack(key_frame(i, 0, 1.0f));
  EXPECT_EQ(o.Keys.Capacity(), 10u);
  o.Keys.PushBack(key_frame(10, 0, 1.0f));
  EXPECT_EQ(o.Keys.Capacity(), 20u);
}

TEST_F(ObjectTest, CloneHasItsOwnHandleAndTheSameKeys) {
  game_object* o = SpawnKind(0x401, 5, 5, 5);
  ASSERT_NE(o, nullptr);
  o->Keys.PushBack(key_frame(3, 0x11223344, 0.5f));
  o->Keys.PushBack(key_frame(7, 0x55667788, 1.5f));
  game_object* copy = o->Clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->Handle, o->Handle);
  EXPECT_EQ(object_handles::Resolve(copy->Handle), copy);
  ASSERT_EQ(copy->Keys.Size(), 2u);
  EXPECT_EQ(copy->Keys[1].Colour, 0x55667788u);
  EXPECT_EQ(copy->Body, o->Body);  // taken over, not duplicated
  // Both objects point at one body, so the copy has to let go of it before the delete, or o could
  // be left with a destroyed body.
  copy->Body = nullptr;
  copy->Geom = nullptr;
  // Read before the delete, since the object cannot be asked for its handle afterwards.
  const uint32_t handle = copy->Handle;
  delete copy;
  EXPECT_EQ(object_handles::Resolve(handle), nullptr);
}

TEST_F(ObjectTest, BodyOnlyObjectHasSmallBoundsAtItsPosition) {
  game_object* o = SpawnKind(0x401, 2.0f, 3.0f, 4.0f);  // a particle: body, no geom
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->Geom, nullptr);
  ASSERT_NE(o->Body, nullptr);
  // Bounds holds minimum and maximum in pairs, x first, then y and z. With no geom to measure, the
  // box starts at the position and reaches 0.01 further.
  EXPECT_FLOAT_EQ(o->Bounds[0], 2.0f);
  EXPECT_FLOAT_EQ(o->Bounds[1], 2.01f);
  EXPECT_FLOAT_EQ(o->Bounds[2], 3.0f);
  EXPECT_FLOAT_EQ(o->Bounds[5], 4.01f);
  // A sphere of density 5 and radius 0.1.
  dMass m;
  dBodyGetMass(o->Body, &m);
  // 0.001 is the radius cubed, which makes the mass about 0.0209.
  EXPECT_NEAR(m.mass, 5.0 * 4.0 / 3.0 * M_PI * 0.001, 1e-6);
}

TEST_F(ObjectTest, CreateBodyWithoutTheFlagDestroysTheBody) {
  game_object* o = SpawnKind(0x401, 2.0f, 3.0f, 4.0f);
  ASSERT_NE(o->Body, nullptr);
  // A local copy, so that clearing the flag does not alter the template other objects of this kind
  // use.
  object_template no_body = *o->Template;
  no_body.Flags &= ~kHasBody;
  o->Template = &no_body;
  o->CreateBody();
  EXPECT_EQ(o->Body, nullptr);
  // The object outlives no_body, which ends with this function, so its template pointer must not
  // be left on the local copy.
  o->Template = World->Templates.Find(0x401);
}

// Starting applies the keys at once: the colour is that of the key at tick 0 before any
// OBJECT_TICK arrives.
TEST_F(ObjectTest, StartResetsTickAndAppliesKeys) {
  game_object* o = SpawnKind(0x401, 2.0f, 3.0f, 4.0f);
  o->Tick = 40;
  o->Keys.PushBack(key_frame(0, 0x80FF0000, 2.0f));
  EXPECT_EQ(o->OnMessage(OBJECT_START, 0, 0), 0);
  EXPECT_EQ(o->Tick, 0);
  EXPECT_EQ(o->Colour, 0x80FF0000u);
  o->OnMessage(OBJECT_TICK, 0, 0);
  EXPECT_EQ(o->Tick, 1);
  EXPECT_EQ(o->OnMessage(99, 0, 0), 0);
}

TEST_F(ObjectTest, HeadingOfATurnAboutZ) {
  game_object* o = SpawnKind(0x101, 5.0f, 5.0f, kPlayPlaneZ);
  const float angles[] = {0.0f, 0.5f, -1.2f, 2.0f, 3.5f, 4.5f};
  for (const float psi : angles) {
    dMatrix3 r;
    dRFromEulerAngles(r, 0, 0, psi);
    o->SetRotation(r);
    // Heading is the negated angle brought into the range from -pi/2 up to, but not including,
    // 3pi/2. For psi = 2.0, -2.0 lies below -1.5708, so a full turn is added and 4.2832 is
    // expected.
    float want = -psi;
    while (want < -M_PI / 2) want += 2 * M_PI;
    while (want >= 3 * M_PI / 2) want -= 2 * M_PI;
    EXPECT_NEAR(o->Heading(), want, 1e-5) << psi;
  }
}

// The base object record.
class ObjectRecordTest : public WorldTest {
 protected:
  // Saves an object whose fields are set to distinctive values, so that one left out of the record
  // shows up on loading. The turn is about z because a record tilted out of the plane is refused.
  game_object* Saved(memory_writer& out) {
    game_object* o = SpawnKind(0x111, 3.0f, 4.0f, kPlayPlaneZ);  // body and geom
    dMatrix3 r;
    dRFromAxisAndAngle(r, 0, 0, 1, 0.7);
    o->SetRotation(r);
    o->State = STATE_DYING;
    o->Image = 30;
    o->Colour = 0x80402010;
    o->Scale = 1.25f;
    o->Tick = 17;
    o->Keys.PushBack(key_frame(20, 0xFFFFFFFF, 1.0f));
    o->Keys.PushBack(key_frame(30, 0x00FFFFFF, 2.0f));
    // The qualified call writes the base record alone, without what a derived class adds in its
    // own Save.
    EXPECT_EQ(o->game_object::Save(out), 0);
    return o;
  }
  // The caller owns the new object and deletes it.
  game_object* Fresh() { return World->Templates.Find(0x111)->CreateObject(World, 0); }
  // Overwrites a 32-bit field at a byte offset.
  static void Poke(memory_writer& w, uint32_t offset, uint32_t value) {
    // Lowest byte first: 0xBF800000 is stored as 00 00 80 BF.
    for (int i = 0; i < 4; ++i) w.Bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  }
};

TEST_F(ObjectRecordTest, RoundTripKeepsEveryField) {
  memory_writer out;
  game_object* o = Saved(out);
  // 96 fixed bytes and 12 for each key, 120 in all.
  ASSERT_EQ(out.Bytes.Size(), 96u + 12u * 2u);
  game_object* back = Fresh();
  memory_reader in(out.Bytes.Begin(), static_cast<uint32_t>(out.Bytes.Size()));
  ASSERT_EQ(back->game_object::Load(in), 0);
  EXPECT_EQ(in.Remaining(), 0u);
  ASSERT_NE(back->Body, nullptr);
  ASSERT_NE(back->Geom, nullptr);
  EXPECT_NEAR(back->GetPosition()[0], 3.0, 1e-6);
  EXPECT_NEAR(back->Heading(), o->Heading(), 1e-5);
  EXPECT_EQ(back->State, STATE_DYING);
  EXPECT_EQ(back->Image, 30);
  EXPECT_EQ(back->Colour, 0x80402010u);
  EXPECT_EQ(back->Scale, 1.25f);
  EXPECT_EQ(back->Tick, 17);
  ASSERT_EQ(back->Keys.Size(), 2u);
  EXPECT_EQ(back->Keys[1].Tick, 30);
  delete back;
}

// Load answers 0 for success, 6 for an unknown version and 255 for other bad data. The rotation
// starts at byte 24, so R[2][2], its eleventh float in rows of four, is at 24 + 10 * 4 = 64. Keys
// start at 96 and end with their tick, which puts the first key's tick at 104.
TEST_F(ObjectRecordTest, BadRecordsAreRefused) {
  struct row {
    const char* what;
    uint32_t offset, value;
    uint8_t want;
  };
  const row rows[] = {
      {"version 2", 0, 2, 6},
      {"body word on a kind with a body: a static object", 4, 0, 0},
      {"no geom for a kind with one", 8, 0, 255},
      {"NaN position", 12, 0x7FC00000u, 255},
      {"infinite rotation", 24, 0x7F800000u, 255},
      {"turn about x", 64, 0xBF800000u, 255},  // R[2][2] = -1
      {"image outside the table", 76, 9999, 255},
      {"negative image", 76, 0xFFFFFFFFu, 255},
      {"NaN scale", 84, 0x7FC00000u, 255},
      {"key count past the data", 92, 0xFFFFFFFFu, 255},
      {"key count one too many", 92, 3, 255},
      {"tick near the int32 limit", 88, 0x7FFFFFFFu, 255},
      {"tick far below zero", 88, 0xB0000000u, 255},
      {"key tick near the int32 limit", 104, 0x7FFFFFF0u, 255},
      {"tick of 2^30", 88, 0x40000000u, 0},
  };
  for (const row& r : rows) {
    // Saved anew for each row, so that one field at a time is wrong.
    memory_writer out;
    Saved(out);
    Poke(out, r.offset, r.value);
    game_object* back = Fresh();
    memory_reader in(out.Bytes.Begin(), static_cast<uint32_t>(out.Bytes.Size()));
    EXPECT_EQ(back->game_object::Load(in), r.want) << r.what;
    // An object whose load was refused must still be fit to delete.
    delete back;
  }
}

// The level editor makes objects static: the geom stays where the body held
// it and the body goes. Such a record comes back without its body; a record
// left with neither body nor geom is refused.
TEST_F(ObjectRecordTest, StaticObjectComesBackWithItsGeomAlone) {
  memory_writer out;
  game_object* o = Saved(out);
  const float heading = o->Heading();
  // Offset 4 holds the body word; the pose and the geom word stay as they were saved.
  Poke(out, 4, 0);
  game_object* back = Fresh();
  memory_reader in(out.Bytes.Begin(), static_cast<uint32_t>(out.Bytes.Size()));
  ASSERT_EQ(back->game_object::Load(in), 0);
  EXPECT_EQ(back->Body, nullptr);
  ASSERT_NE(back->Geom, nullptr);
  EXPECT_NEAR(back->GetPosition()[0], 3.0, 1e-6);
  EXPECT_NEAR(back->GetPosition()[1], 4.0, 1e-6);
  EXPECT_NEAR(back->Heading(), heading, 1e-5);
  memory_writer again;
  ASSERT_EQ(back->game_object::Save(again), 0);
  // With no body the pose is written from the geom, and it must match the saved one to the last
  // bit, with the body word still 0.
  EXPECT_EQ(std::vector<uint8_t>(again.Bytes.Begin(), again.Bytes.End()),
            std::vector<uint8_t>(out.Bytes.Begin(), out.Bytes.End()));
  delete back;

  Poke(out, 8, 0);
  game_object* neither = Fresh();
  memory_reader in2(out.Bytes.Begin(), static_cast<uint32_t>(out.Bytes.Size()));
  EXPECT_EQ(neither->game_object::Load(in2), 255);
  delete neither;
}

TEST_F(ObjectRecordTest, EveryTruncationFails) {
  memory_writer out;
  Saved(out);
  // Sizes 0 to 119 of 120. A cut at 108, right after the first whole key, must fail too, because
  // the key count still promises two.
  for (uint32_t size = 0; size < out.Bytes.Size(); ++size) {
    game_object* back = Fresh();
    memory_reader in(out.Bytes.Begin(), size);
    EXPECT_EQ(back->game_object::Load(in), 255) << size;
    delete back;
  }
}

TEST_F(ObjectRecordTest, FailedWriteReports255) {
  // The limits run from 0 to 119 in steps of 7, and the last is one byte short of the 120 this
  // object needs.
  for (uint32_t limit = 0; limit < 120; limit += 7) {
    memory_writer out;
    out.Limit = limit;
    game_object* o = SpawnKind(0x101, 3.0f, 4.0f, kPlayPlaneZ);
    o->Keys.PushBack(key_frame(1, 0, 1.0f));
    o->Keys.PushBack(key_frame(2, 0, 1.0f));
    EXPECT_EQ(o->game_object::Save(out), 255) << limit;
    EXPECT_EQ(o->SaveVersioned(out), 255) << limit;
  }
}

TEST_F(ObjectRecordTest, GenericRecordCarriesItsOwnVersion) {
  game_object* o = SpawnKind(0x401, 3.0f, 4.0f, 5.0f);
  memory_writer out;
  ASSERT_EQ(o->SaveVersioned(out), 0);
  // Four bytes for the outer version, then the 96-byte base record with no keys.
  ASSERT_EQ(out.Bytes.Size(), 100u);
  game_object* back = World->Templates.Find(0x401)->CreateObject(World, 0);
  {
    memory_reader in(out.Bytes.Begin(), 100);
    EXPECT_EQ(back->LoadVersioned(in), 0);
  }
  Poke(out, 0, 2);
  {
    memory_reader in(out.Bytes.Begin(), 100);
    EXPECT_EQ(back->LoadVersioned(in), 6);
  }
  // The outer version is put right again so that loading gets as far as the inner one.
  Poke(out, 0, 1);
  Poke(out, 4, 3);  // inner version
  {
    memory_reader in(out.Bytes.Begin(), 100);
    // The base Load reports 6 for its own version, but here that becomes 255, so 6 from
    // LoadVersioned points to the outer version.
    EXPECT_EQ(back->LoadVersioned(in), 255);
  }
  delete back;
}

}  // namespace
