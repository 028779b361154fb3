// The level file's records byte for byte. A round trip cannot see two fields
// that the writer and the reader both swap, so each record here is written
// out by hand from its layout, field after field, and compared with what the
// class writes for an object whose every field holds a different value; the
// same bytes are then read back and every field is checked by name.
#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

#include "world/ball.h"
#include "world/bat.h"
#include "world/brick.h"
#include "world/craft.h"
#include "world/level_builder.h"
#include "world/object_grid.h"
#include "world_fixture.h"

namespace {

// Expected bytes, little-endian, one field at a time.
class golden {
 public:
  golden& U32(uint32_t v) { return Put(&v, 4); }
  golden& I32(int32_t v) { return Put(&v, 4); }
  golden& F32(float v) { return Put(&v, 4); }
  golden& U8(uint8_t v) { return Put(&v, 1); }
  golden& Append(const golden& other) {
    Bytes.insert(Bytes.end(), other.Bytes.begin(), other.Bytes.end());
    return *this;
  }
  std::vector<uint8_t> Bytes;

 private:
  golden& Put(const void* v, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(v);
    Bytes.insert(Bytes.end(), p, p + n);
    return *this;
  }
};

// Values for the base record, no two alike. The turn about z is by
// atan2(0.8, 0.6): its matrix holds cos 0.6 and sin 0.8, exact enough in
// double that the floats stored are 0.6f and 0.8f.
constexpr float kX = 2.5f, kY = 3.25f, kZ = 3.75f;
constexpr double kCos = 0.6, kSin = 0.8;
constexpr int32_t kState = STATE_IDLE;
constexpr int32_t kImage = 77;
constexpr uint32_t kColour = 0x8A7B6C5D;
constexpr float kScale = 1.75f;
constexpr int32_t kTick = 1234;
const key_frame kKeys[2] = {key_frame(7, 0x11223344, 0.5f), key_frame(19, 0x55667788, 1.25f)};

// The base object record: version, has body, has geom (the writer stores 1
// for "has one"), position, the rotation as 3 rows of 4 (the fourth unused,
// written as 0), state, image, colour, scale, tick, key count and keys.
golden BaseRecord(bool body, bool geom) {
  golden g;
  g.U32(1).U32(body ? 1 : 0).U32(geom ? 1 : 0);
  g.F32(kX).F32(kY).F32(kZ);
  g.F32(0.6f).F32(-0.8f).F32(0).F32(0);
  g.F32(0.8f).F32(0.6f).F32(0).F32(0);
  // A body's matrix comes back from its quaternion, which leaves -0 below the cosine.
  g.F32(body ? -0.0f : 0.0f).F32(0).F32(1).F32(0);
  g.I32(kState).I32(kImage).U32(kColour).F32(kScale).I32(kTick).U32(2);
  for (const key_frame& k : kKeys) g.U32(k.Colour).F32(k.Scale).I32(k.Tick);
  return g;
}

// Gives `o` the values of BaseRecord.
void SetBase(game_object* o) {
  ASSERT_NE(o, nullptr);
  o->SetPosition(kX, kY, kZ);
  const dMatrix3 r = {kCos, -kSin, 0, 0, kSin, kCos, 0, 0, 0, 0, 1, 0};
  o->SetRotation(r);
  o->State = kState;
  o->Image = kImage;
  o->Colour = kColour;
  o->Scale = kScale;
  o->Tick = kTick;
  o->Keys.Clear();
  for (const key_frame& k : kKeys) o->Keys.PushBack(k);
}

// The values of BaseRecord, read back.
void ExpectBase(const game_object& o, bool body, bool geom) {
  EXPECT_EQ(o.Body != nullptr, body);
  EXPECT_EQ(o.Geom != nullptr, geom);
  const dReal* p = o.GetPosition();
  EXPECT_EQ(p[0], kX);
  EXPECT_EQ(p[1], kY);
  EXPECT_EQ(p[2], kZ);
  const dReal* r = o.GetRotation();
  EXPECT_NEAR(r[0], kCos, 1e-6);
  EXPECT_NEAR(r[1], -kSin, 1e-6);
  EXPECT_NEAR(r[4], kSin, 1e-6);
  EXPECT_NEAR(r[5], kCos, 1e-6);
  EXPECT_NEAR(r[10], 1.0, 1e-6);
  EXPECT_EQ(o.State, kState);
  EXPECT_EQ(o.Image, kImage);
  EXPECT_EQ(o.Colour, kColour);
  EXPECT_EQ(o.Scale, kScale);
  EXPECT_EQ(o.Tick, kTick);
  ASSERT_EQ(o.Keys.Size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(o.Keys.Begin()[i].Colour, kKeys[i].Colour);
    EXPECT_EQ(o.Keys.Begin()[i].Scale, kKeys[i].Scale);
    EXPECT_EQ(o.Keys.Begin()[i].Tick, kKeys[i].Tick);
  }
}

// Equal bytes; otherwise the first offset where they part, with the four
// bytes from there on each side.
::testing::AssertionResult SameBytes(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& want) {
  if (actual == want) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < actual.size() && at < want.size() && actual[at] == want[at]) ++at;
  auto word = [at](const std::vector<uint8_t>& b) {
    uint32_t w = 0;
    if (at < b.size()) std::memcpy(&w, b.data() + at, std::min<size_t>(4, b.size() - at));
    return w;
  };
  std::ostringstream what;
  what << "sizes " << actual.size() << " and " << want.size() << "; first difference at byte " << at << ": 0x"
       << std::hex << word(actual) << " written, 0x" << word(want) << " in the layout";
  return ::testing::AssertionFailure() << what.str();
}

std::vector<uint8_t> Saved(const game_object& o) {
  memory_writer out;
  EXPECT_EQ(o.Save(out), 0);
  return std::vector<uint8_t>(out.Bytes.Begin(), out.Bytes.End());
}

// A new object of `kind`'s class (outside the world's list) that has read
// `bytes` as its record, all of them; null when it refused them.
std::unique_ptr<game_object> Loaded(world& w, uint32_t kind, const std::vector<uint8_t>& bytes) {
  const object_template* t = w.Templates.Find(kind);
  if (t == nullptr) return nullptr;
  std::unique_ptr<game_object> o(t->CreateObject(&w, 0));
  memory_reader in(bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (o == nullptr || o->Load(in) != 0) return nullptr;
  EXPECT_EQ(in.Remaining(), 0u) << "the whole record is read";
  return o;
}

class LevelGoldenTest : public WorldTest {
 protected:
  game_object* Placed(uint32_t kind) {
    game_object* o = PlaceObject(*World, kind, 5.0f, 5.0f, kPlayPlaneZ, 0);
    SetBase(o);
    return o;
  }
  // Save gives `want` (of the stated size), and reading it gives an object
  // that saves the same bytes again.
  std::unique_ptr<game_object> Check(const game_object* o, const golden& want, size_t size) {
    if (o == nullptr) return nullptr;
    EXPECT_EQ(want.Bytes.size(), size) << "the layout's size with two key frames";
    EXPECT_TRUE(SameBytes(Saved(*o), want.Bytes)) << "kind 0x" << std::hex << o->Template->KindId;
    std::unique_ptr<game_object> back = Loaded(*World, o->Template->KindId, want.Bytes);
    EXPECT_NE(back, nullptr) << "kind 0x" << std::hex << o->Template->KindId;
    if (back != nullptr) {
      EXPECT_EQ(back->GetType(), o->GetType());
      EXPECT_TRUE(SameBytes(Saved(*back), want.Bytes)) << "saved again";
    }
    return back;
  }
};

TEST_F(LevelGoldenTest, WallIsTheBaseRecordAlone) {
  std::unique_ptr<game_object> back = Check(Placed(0x1000), BaseRecord(false, true), 96 + 24);
  ASSERT_NE(back, nullptr);
  ExpectBase(*back, false, true);
}

TEST_F(LevelGoldenTest, GenericRecordsAreAVersionWordAndTheBaseRecord) {
  const struct {
    uint32_t Kind, Type;
  } rows[] = {
      {0x401, kTypeParticle}, {0x405, kTypeImageParticle}, {0x501, kTypeModifier}, {0x600, kTypeBomb},
      {0x201, kTypeShot},     {0x203, kTypeFlame},         {0x202, kTypeRocket},   {0x701, kTypeStar},
      {0x704, kTypeFog},      {0x731, kTypeBackdrop},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << "kind 0x" << std::hex << row.Kind);
    game_object* o = Placed(row.Kind);
    ASSERT_EQ(o->GetType(), row.Type);
    const bool body = o->Template->HasBody(), geom = o->Template->HasGeom();
    std::unique_ptr<game_object> back = Check(o, golden().U32(1).Append(BaseRecord(body, geom)), 100 + 24);
    ASSERT_NE(back, nullptr);
    ExpectBase(*back, body, geom);
  }
}

TEST_F(LevelGoldenTest, BatRecord) {
  game_object* o = World->Spawn(World->Templates.Find(0x200), 6.4f, 1.7f, kPlayPlaneZ, BAT_CURVED);
  SetBase(o);
  bat* b = static_cast<bat*>(o);
  b->BatType = BAT_CURVED;
  b->TargetX = 5.5f;
  b->TargetY = 1.625f;
  b->TiltTarget = -0.375f;
  b->Magnet = 1;
  b->MagnetCooldown = 5;
  b->SizeLevel = -1;
  b->WeaponA = WEAPON_LAUNCHER;
  b->CooldownA = 9;
  b->WeaponB = WEAPON_FLAMETHROWER;
  b->CooldownB = 11;
  b->NextMount = 1;
  golden want;
  want.U32(1).Append(BaseRecord(true, true));
  want.U32(0).F32(5.5f).F32(1.625f).F32(-0.375f).U8(1).I32(5).I32(-1);
  want.I32(2).I32(9).I32(3).I32(11).I32(1);

  std::unique_ptr<game_object> back = Check(o, want, 145 + 24);
  ASSERT_NE(back, nullptr);
  ExpectBase(*back, true, true);
  const bat& l = static_cast<const bat&>(*back);
  EXPECT_EQ(l.BatType, 0u);
  EXPECT_EQ(l.TargetX, 5.5f);
  EXPECT_EQ(l.TargetY, 1.625f);
  EXPECT_EQ(l.TiltTarget, -0.375f);
  EXPECT_EQ(l.Magnet, 1);
  EXPECT_EQ(l.MagnetCooldown, 5);
  EXPECT_EQ(l.SizeLevel, -1);
  EXPECT_EQ(l.WeaponA, WEAPON_LAUNCHER);
  EXPECT_EQ(l.CooldownA, 9);
  EXPECT_EQ(l.WeaponB, WEAPON_FLAMETHROWER);
  EXPECT_EQ(l.CooldownB, 11);
  EXPECT_EQ(l.NextMount, 1);
}

TEST_F(LevelGoldenTest, BallRecord) {
  ball* b = static_cast<ball*>(Placed(0x300));
  b->Speed = 2.75f;
  b->Kind = BALL_CUBE;
  b->Satellites = 2;
  golden want;
  want.U32(1).Append(BaseRecord(true, true)).F32(2.75f).I32(4).I32(2);

  std::unique_ptr<game_object> back = Check(b, want, 112 + 24);
  ASSERT_NE(back, nullptr);
  ExpectBase(*back, true, true);
  const ball& l = static_cast<const ball&>(*back);
  EXPECT_EQ(l.Speed, 2.75f);
  EXPECT_EQ(l.Kind, BALL_CUBE);
  EXPECT_EQ(l.Satellites, 2);
}

// Brick, pendulum, storage box, moving brick and carrier: the brick record
// (version, base record, damage); the other three put their own version word
// around it and their own fields after it.
TEST_F(LevelGoldenTest, BrickFamilyRecords) {
  constexpr uint32_t kStored = 0x50c;
  constexpr float kPatrol = -0.625f;
  const struct {
    uint32_t Kind, Type;
    int32_t Damage;
    bool Wrapped;
    golden Own;
    size_t Size;
  } rows[] = {
      {0x108, kTypeBrick, 3, false, golden(), 104},  // fixed: no body
      {0x117, kTypeBrick, 2, false, golden(), 104},  // pendulum
      {0x143, kTypeStorage, 0, true, golden().U32(kStored), 112},
      {0x114, kTypeMovingBrick, 1, true, golden().F32(kPatrol), 112},
      {0x804, kTypeCarrier, 4, true, golden(), 108},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << "kind 0x" << std::hex << row.Kind);
    brick* b = static_cast<brick*>(Placed(row.Kind));
    ASSERT_EQ(b->GetType(), row.Type);
    b->Damage = row.Damage;
    if (row.Type == kTypeStorage) static_cast<storage*>(b)->StoredKind = kStored;
    if (row.Type == kTypeMovingBrick) static_cast<moving_brick*>(b)->Speed = kPatrol;
    const bool body = b->Body != nullptr;
    const golden brick_record = golden().U32(1).Append(BaseRecord(body, true)).I32(row.Damage);
    const golden want = row.Wrapped ? golden().U32(1).Append(brick_record).Append(row.Own) : brick_record;

    std::unique_ptr<game_object> back = Check(b, want, row.Size + 24);
    ASSERT_NE(back, nullptr);
    ExpectBase(*back, body, true);
    EXPECT_EQ(static_cast<const brick&>(*back).Damage, row.Damage);
    if (row.Type == kTypeStorage) {
      EXPECT_EQ(static_cast<const storage&>(*back).StoredKind, kStored);
    }
    if (row.Type == kTypeMovingBrick) {
      EXPECT_EQ(static_cast<const moving_brick&>(*back).Speed, kPatrol);
    }
  }
}

// The base record's values and a fighter's (or scout's) own three fields, read back.
void ExpectFighter(const game_object& o, float heading, int32_t cooldown, int32_t thrusting) {
  ExpectBase(o, true, true);
  const fighter& f = static_cast<const fighter&>(o);
  EXPECT_EQ(f.WantedHeading, heading);
  EXPECT_EQ(f.FireCooldown, cooldown);
  EXPECT_EQ(f.Thrusting, thrusting);
}

// The fighter record (version 1, base record, heading, cooldown, thrusting);
// the scout's version 2 wraps it and adds the hunt pause; its version 1 held
// the fighter's fields without their version word, and is still read.
TEST_F(LevelGoldenTest, FighterAndScoutRecords) {
  auto fighter_record = [](float heading, int32_t cooldown, int32_t thrusting) {
    return golden().U32(1).Append(BaseRecord(true, true)).F32(heading).I32(cooldown).I32(thrusting);
  };
  fighter* f = static_cast<fighter*>(Placed(0x806));
  f->WantedHeading = 1.5f;
  f->FireCooldown = 6;
  f->Thrusting = 1;
  std::unique_ptr<game_object> back = Check(f, fighter_record(1.5f, 6, 1), 112 + 24);
  ASSERT_NE(back, nullptr);
  ExpectFighter(*back, 1.5f, 6, 1);

  scout* s = static_cast<scout*>(Placed(0x801));
  s->WantedHeading = 2.25f;
  s->FireCooldown = 13;
  s->Thrusting = 0;
  s->HuntPause = 40;
  golden want = golden().U32(2).Append(fighter_record(2.25f, 13, 0)).I32(40);
  back = Check(s, want, 120 + 24);
  ASSERT_NE(back, nullptr);
  ExpectFighter(*back, 2.25f, 13, 0);
  EXPECT_EQ(static_cast<const scout&>(*back).HuntPause, 40);
  EXPECT_EQ(static_cast<const scout&>(*back).Target, 0u);

  golden old;
  old.U32(1).Append(BaseRecord(true, true)).F32(0.75f).I32(21).I32(1);
  ASSERT_EQ(old.Bytes.size(), 112u + 24u);
  back = Loaded(*World, 0x802, old.Bytes);
  ASSERT_NE(back, nullptr);
  ExpectFighter(*back, 0.75f, 21, 1);
  EXPECT_EQ(static_cast<const scout&>(*back).HuntPause, 0);
}

// version, cell size x y z, origin x y z, extent x y z, counts nx ny nz.
golden GridRecord() {
  golden g;
  g.U32(1).F32(0.5f).F32(0.375f).F32(0.25f);
  g.F32(0.125f).F32(-0.0625f).F32(0.03125f);
  g.F32(1.625f).F32(1.5f).F32(1.375f);
  g.I32(3).I32(4).I32(5);
  return g;
}

void ExpectGridRecordValues(const object_grid& g) {
  const float cell[3] = {0.5f, 0.375f, 0.25f}, origin[3] = {0.125f, -0.0625f, 0.03125f},
              extent[3] = {1.625f, 1.5f, 1.375f};
  const int32_t counts[3] = {3, 4, 5};
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(g.CellSize[a], cell[a]) << "axis " << a;
    EXPECT_EQ(g.Origin[a], origin[a]) << "axis " << a;
    EXPECT_EQ(g.Extent[a], extent[a]) << "axis " << a;
    EXPECT_EQ(g.Counts[a], counts[a]) << "axis " << a;
  }
}

TEST(LevelGolden, GridRecord) {
  const golden want = GridRecord();
  ASSERT_EQ(want.Bytes.size(), 52u);
  object_grid grid(0.5f, 0.25f, 3, 4, 5);
  grid.CellSize[1] = 0.375f;
  grid.Origin[0] = 0.125f;
  grid.Origin[1] = -0.0625f;
  grid.Origin[2] = 0.03125f;
  grid.Extent[0] = 1.625f;
  grid.Extent[1] = 1.5f;
  grid.Extent[2] = 1.375f;
  memory_writer out;
  ASSERT_EQ(grid.Save(out), 0);
  EXPECT_TRUE(SameBytes(std::vector<uint8_t>(out.Bytes.Begin(), out.Bytes.End()), want.Bytes));

  object_grid back(1.0f, 1.0f, 1, 1, 1);
  memory_reader in(want.Bytes.data(), 52);
  ASSERT_EQ(back.Load(in), 0);
  ExpectGridRecordValues(back);
}

// Entry (r, c) of the test's view matrix, counted from 1 as the layout names
// them (11, 12, ... 44), plus 100 on the diagonal so that it can be inverted;
// the projection is the same times -0.5.
float ViewEntry(int r, int c) { return static_cast<float>(10 * r + c + (r == c ? 100 : 0)); }
float ProjectionEntry(int r, int c) { return -0.5f * ViewEntry(r, c); }

// version, box (min x, min y, min z, max x, max y, max z), view and
// projection row by row, the grid record, an empty objects section.
TEST_F(LevelGoldenTest, WorldSection) {
  World->ClearObjects();
  const float box[6] = {-0.5f, -0.25f, -0.125f, 12.75f, 10.5f, 10.25f};
  for (int i = 0; i < 6; ++i) World->Box[i] = box[i];
  for (int r = 1; r <= 4; ++r) {
    for (int c = 1; c <= 4; ++c) {
      World->View.M[r - 1][c - 1] = ViewEntry(r, c);
      World->Projection.M[r - 1][c - 1] = ProjectionEntry(r, c);
    }
  }
  const golden grid = GridRecord();
  memory_reader grid_in(grid.Bytes.data(), 52);
  ASSERT_EQ(World->Grid.Load(grid_in), 0);

  golden want;
  want.U32(1).F32(-0.5f).F32(-0.25f).F32(-0.125f).F32(12.75f).F32(10.5f).F32(10.25f);
  for (int r = 1; r <= 4; ++r) {
    for (int c = 1; c <= 4; ++c) want.F32(ViewEntry(r, c));
  }
  for (int r = 1; r <= 4; ++r) {
    for (int c = 1; c <= 4; ++c) want.F32(ProjectionEntry(r, c));
  }
  want.Append(grid).U32(1).I32(0).I32(0);
  ASSERT_EQ(want.Bytes.size() + 4, 224u) << "an empty level is 224 bytes";
  memory_writer out;
  ASSERT_EQ(SaveWorld(*World, out), 0);
  EXPECT_TRUE(SameBytes(std::vector<uint8_t>(out.Bytes.Begin(), out.Bytes.End()), want.Bytes));
  EXPECT_TRUE(SameBytes(SaveToBytes(*World), golden().U32(1).Append(want).Bytes))
      << "the file's version word, then the world section";

  game other;
  const float target[3] = {1.5f, 2.5f, 3.5f};
  for (int i = 0; i < 3; ++i) other.World->CameraTarget[i] = target[i];
  memory_reader in(want.Bytes.data(), static_cast<uint32_t>(want.Bytes.size()));
  ASSERT_EQ(LoadWorld(*other.World, in), 0);
  EXPECT_EQ(in.Remaining(), 0u);
  const world& l = *other.World;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(l.Box[i], box[i]) << "box value " << i;
  for (int r = 1; r <= 4; ++r) {
    for (int c = 1; c <= 4; ++c) {
      EXPECT_EQ(l.View.M[r - 1][c - 1], ViewEntry(r, c)) << "view " << r << c;
      EXPECT_EQ(l.Projection.M[r - 1][c - 1], ProjectionEntry(r, c)) << "projection " << r << c;
    }
  }
  ExpectGridRecordValues(l.Grid);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(l.CameraTarget[i], target[i]) << "not stored";
  EXPECT_EQ(l.Objects.Count(), 0u);
}

// A joint of `type` between `b0` and `b1` anchored at (x, y).
void ExpectJoint(dJointID j, int type, dBodyID b0, dBodyID b1, float x, float y) {
  ASSERT_EQ(dJointGetType(j), type);
  EXPECT_EQ(dJointGetBody(j, 0), b0);
  EXPECT_EQ(dJointGetBody(j, 1), b1);
  dVector3 anchor;
  if (type == dJointTypeBall) {
    dJointGetBallAnchor(j, anchor);
  } else {
    dJointGetHingeAnchor(j, anchor);
  }
  EXPECT_NEAR(anchor[0], x, 1e-6);
  EXPECT_NEAR(anchor[1], y, 1e-6);
}

// The joint section after the objects: the count, then per joint the
// 0-based positions of its two bodies' objects (0: no body), its type, the
// anchor (x, y, z and an unused fourth value, written as 0), and for a hinge
// the axis (the same) and the low stop, high stop, bounce and stop CFM.
TEST_F(LevelGoldenTest, JointRecords) {
  BeginLevel(*World, false, 1);                                              // the three walls: objects 0, 1 and 2
  game_object* a = PlaceObject(*World, 0x111, 3.5f, 6.0f, kPlayPlaneZ, 0);   // 3
  game_object* b = PlaceObject(*World, 0x118, 4.25f, 6.0f, kPlayPlaneZ, 0);  // 4
  game_object* c = PlaceObject(*World, 0x111, 5.0f, 6.0f, kPlayPlaneZ, 0);   // 5
  PlaceObject(*World, 0x116, 7.0f, 7.0f, kPlayPlaneZ, 0);                    // 6, on its own joint
  ASSERT_TRUE(JoinBall(*World, a, b, 3.875f, 6.0f));
  ASSERT_TRUE(JoinHinge(*World, c, b, 4.625f, 6.0f, -0.75f, 0.5f, 0.25f, 0.0625f));

  golden want;
  want.I32(3);
  want.U32(3).U32(4).U32(1).F32(3.875f).F32(6.0f).F32(kPlayPlaneZ).F32(0);
  want.U32(5).U32(4).U32(2).F32(4.625f).F32(6.0f).F32(kPlayPlaneZ).F32(0);
  want.F32(0).F32(0).F32(1).F32(0).F32(-0.75f).F32(0.5f).F32(0.25f).F32(0.0625f);
  want.U32(6).U32(0).U32(1).F32(7.0f).F32(7.0f).F32(kPlayPlaneZ).F32(0);
  ASSERT_EQ(want.Bytes.size(), 4u + 28u + 60u + 28u);

  const std::vector<uint8_t> level = SaveToBytes(*World);
  ASSERT_GT(level.size(), want.Bytes.size());
  const std::vector<uint8_t> tail(level.end() - static_cast<long>(want.Bytes.size()), level.end());
  EXPECT_TRUE(SameBytes(tail, want.Bytes));
  golden head;
  head.U32(1).I32(7);  // the objects section opens after the file word and 208 bytes
  EXPECT_EQ(std::vector<uint8_t>(level.begin() + 212, level.begin() + 220), head.Bytes);

  game other;
  ASSERT_EQ(LoadFromBytes(*other.World, level), 0);
  std::vector<game_object*> objects;
  const object_list<game_object>& list = other.World->Objects;
  for (game_object* o = list.Begin(); o != list.End(); o = o->Next) objects.push_back(o);
  ASSERT_EQ(objects.size(), 7u);
  dBodyID la = objects[3]->Body, lb = objects[4]->Body, lc = objects[5]->Body, lp = objects[6]->Body;
  ASSERT_EQ(dBodyGetNumJoints(la), 1);
  ASSERT_EQ(dBodyGetNumJoints(lb), 2);
  ASSERT_EQ(dBodyGetNumJoints(lc), 1);
  ASSERT_EQ(dBodyGetNumJoints(lp), 1);

  ExpectJoint(dBodyGetJoint(la, 0), dJointTypeBall, la, lb, 3.875f, 6.0f);
  const dJointID hinge = dBodyGetJoint(lc, 0);
  ExpectJoint(hinge, dJointTypeHinge, lc, lb, 4.625f, 6.0f);
  dVector3 axis;
  dJointGetHingeAxis(hinge, axis);
  EXPECT_NEAR(axis[2], 1.0, 1e-6);
  EXPECT_EQ(dJointGetHingeParam(hinge, dParamLoStop), -0.75);
  EXPECT_EQ(dJointGetHingeParam(hinge, dParamHiStop), 0.5);
  EXPECT_EQ(dJointGetHingeParam(hinge, dParamBounce), 0.25);
  EXPECT_EQ(dJointGetHingeParam(hinge, dParamStopCFM), 0.0625);
  ExpectJoint(dBodyGetJoint(lp, 0), dJointTypeBall, lp, nullptr, 7.0f, 7.0f);
}

}  // namespace
