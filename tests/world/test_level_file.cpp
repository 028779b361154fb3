#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "world/ball.h"
#include "world/bat.h"
#include "world/brick.h"
#include "world/level_builder.h"
#include "world/level_dump.h"
#include "world/object_handles.h"
#include "world/record_limits.h"
#include "world/spawn_effects.h"
#include "world_fixture.h"

namespace {

using LevelFileTest = WorldTest;

// One object of every record class the world has, with keys, a turn and joints.
void BuildEveryRecord(world& w) {
  BeginLevel(w, false, 7);
  game_object* brick_a = PlaceObject(w, 0x111, 3.0f, 6.0f, kPlayPlaneZ, 0.3f);
  game_object* brick_b = PlaceObject(w, 0x118, 4.0f, 6.0f, kPlayPlaneZ, 0.0f);
  PlaceObject(w, 0x108, 5.0f, 7.0f, kPlayPlaneZ, 0.0f);
  PlaceObject(w, 0x117, 6.0f, 7.0f, kPlayPlaneZ, 0.0f);  // pendulum
  game_object* box = PlaceObject(w, 0x142, 7.0f, 7.0f, kPlayPlaneZ, 0.0f);
  // A stored kind set by hand gives the storage record's own field a chosen value to carry through
  // the file.
  SetStoredKind(box, 0x50d);
  PlaceObject(w, 0x113, 8.0f, 6.5f, kPlayPlaneZ, 0.0f);  // moving brick
  PlaceObject(w, 0x803, 9.0f, 6.5f, kPlayPlaneZ, 0.0f);  // carrier
  PlaceObject(w, 0x600, 3.0f, 4.0f, kPlayPlaneZ, 0.0f);  // bomb
  PlaceObject(w, 0x702, 5.0f, 5.0f, 5.0f, 0.0f);         // star
  PlaceObject(w, 0x501, 6.0f, 5.0f, kPlayPlaneZ, 0.0f);  // capsule
  game_object* spark = PlaceObject(w, 0x405, 6.5f, 5.0f, 3.2f, 0.0f);
  // Keys make a record longer by 12 bytes each (colour, scale, tick), so these two put 24 bytes
  // between the spark's base fields and the next object. A reader that miscounts keys loses its
  // place from here on.
  AppendKey(spark, 0xFFFFFFFF, 2.0f, 0);
  AppendKey(spark, 0x00FFFFFF, 1.0f, 10);
  PlaceObject(w, 0x201, 7.5f, 4.0f, kPlayPlaneZ, 0.0f);
  PlaceObject(w, 0x202, 8.0f, 4.0f, kPlayPlaneZ, 0.0f);
  PlaceObject(w, 0x203, 8.5f, 4.0f, kPlayPlaneZ, 0.0f);
  // Spawned directly, because the bat's type goes in as the last argument, where PlaceObject takes
  // a turn.
  game_object* b = w.Spawn(w.Templates.Find(0x200), 6.4f, 1.7f, kPlayPlaneZ, BAT_FLAT);
  static_cast<bat*>(b)->WeaponA = WEAPON_LAUNCHER;
  game_object* ba = PlaceObject(w, 0x300, 6.4f, 1.9f, kPlayPlaneZ, 0.0f);
  static_cast<ball*>(ba)->Satellites = 2;
  static_cast<ball*>(ba)->Kind = BALL_CUBE;
  // One joint of each stored type: this ball joint takes 28 bytes in the file and the hinge below
  // takes 60. The last four hinge arguments are low stop, high stop, bounce and stop CFM.
  JoinBall(w, b, ba, 6.4f, 1.9f);
  JoinHinge(w, brick_a, brick_b, 3.5f, 6.0f, -1.0f, 1.0f, 0.3f, 1000.0f);
}

// The empty size is 4 for the file version, 208 for the world head, 8 for the objects' version and
// count, and 4 for the joint count: 224. Three walls add a 4-byte kind and a 96-byte record each,
// so 224 + 300 = 524.
TEST_F(LevelFileTest, EmptyLevelIs224BytesAndWallsOnly524) {
  World->ClearObjects();
  EXPECT_EQ(SaveToBytes(*World).size(), 224u);
  BeginLevel(*World, false, 1);
  const std::vector<uint8_t> walls = SaveToBytes(*World);
  EXPECT_EQ(walls.size(), 524u);
  uint32_t word = 0;
  // Byte 220 is where the first object starts, with its kind word.
  std::memcpy(&word, walls.data() + 4 + 208 + 8, 4);
  EXPECT_EQ(word, 0x1000u);
  // Byte 228 is past the kind and the record's version, at the word that tells whether a body
  // follows.
  std::memcpy(&word, walls.data() + 4 + 208 + 8 + 4 + 4, 4);
  EXPECT_EQ(word, 0u) << "a wall has no body";
}

TEST_F(LevelFileTest, EveryRecordClassRoundTripsByteForByte) {
  BuildEveryRecord(*World);
  const std::vector<uint8_t> first = SaveToBytes(*World);
  const uint32_t count = World->Objects.Count();

  // A separate game takes the load, so what the second save writes can only have come from the
  // bytes.
  game other;
  ASSERT_EQ(LoadFromBytes(*other.World, first), 0);
  EXPECT_EQ(other.World->Objects.Count(), count);
  // Equal bytes alone cannot show a field that save and load both leave out or both swap, hence
  // the checks on live objects and the dump below.
  const std::vector<uint8_t> second = SaveToBytes(*other.World);
  EXPECT_EQ(first, second);

  // Kinds, classes and positions survive in order; bodies are at rest.
  game_object* a = World->Objects.Begin();
  game_object* b = other.World->Objects.Begin();
  // Only the first list's end is tested, so the walk relies on the equal counts checked above.
  for (; a != World->Objects.End(); a = a->Next, b = b->Next) {
    EXPECT_EQ(a->Template->KindId, b->Template->KindId);
    EXPECT_EQ(a->GetType(), b->GetType());
    EXPECT_NEAR(a->GetPosition()[0], b->GetPosition()[0], 1e-6);
    EXPECT_NEAR(a->Heading(), b->Heading(), 1e-5);
    if (b->Body != nullptr) {
      // Velocity is not part of the record, so a loaded body has to start at rest.
      EXPECT_EQ(dBodyGetLinearVel(b->Body)[0], 0.0);
    }
  }
  const std::string dump = DumpWorld(*other.World);
  EXPECT_NE(dump.find("hinge"), std::string::npos);
  EXPECT_NE(dump.find("ball"), std::string::npos);
  EXPECT_EQ(DumpWorld(*World), dump);
}

// The base record is 96 bytes. Most other classes add a version word (100) and their own fields:
// the ball has three more words, 112; a brick has its damage, 104; a storage box wraps the brick
// record in another version word and adds the stored kind, 4 + 104 + 4 = 112.
TEST_F(LevelFileTest, RecordSizesFollowTheirClasses) {
  struct row {
    uint32_t Kind;
    size_t Record;  // without keys
  } rows[] = {{0x1000, 96}, {0x401, 100}, {0x300, 112}, {0x101, 104}, {0x142, 112},
              {0x113, 112}, {0x803, 108}, {0x600, 100}, {0x702, 100}};
  for (const row& r : rows) {
    World->ClearObjects();
    // Keys left by the spawn would add 12 bytes each to the size, so they are dropped before
    // measuring.
    SpawnKind(r.Kind, 5.0f, 5.0f)->Keys.Clear();

    // The extra 4 bytes are the kind word that stands before the record.
    EXPECT_EQ(SaveToBytes(*World).size(), 224u + 4u + r.Record) << std::hex << r.Kind;
  }
  World->ClearObjects();
  World->Spawn(World->Templates.Find(0x200), 6.4f, 1.7f, kPlayPlaneZ, 0);
  // 145 is 100 for version and base, then 4 for the type, 12 for three floats, a single byte for
  // the magnet and 28 for seven more words. That byte leaves the words after it unaligned.
  EXPECT_EQ(SaveToBytes(*World).size(), 224u + 4u + 145u);
}

TEST_F(LevelFileTest, PendulumHangsWhereItStandsAndKeepsItsJointThroughALoad) {
  BeginLevel(*World, false, 1);
  game_object* p = PlaceObject(*World, 0x117, 5.0f, 6.0f, kPlayPlaneZ, 0.0f);
  // Placing the pendulum already makes its joint. The assertion also guards the lookup of joint 0
  // below.
  ASSERT_EQ(dBodyGetNumJoints(p->Body), 1);
  dVector3 anchor;
  dJointGetBallAnchor(dBodyGetJoint(p->Body, 0), anchor);
  // The anchor lies 0.18 to the right of the centre at x 5.0, not at the centre itself.
  EXPECT_NEAR(anchor[0], 5.18, 1e-5);
  EXPECT_NEAR(anchor[1], 6.0, 1e-5);
  for (int i = 0; i < 20; ++i) World->Step();
  EXPECT_NEAR(p->GetPosition()[1], 6.0, 1e-3) << "no drift toward the origin";

  const std::vector<uint8_t> bytes = SaveToBytes(*World);
  game other;
  ASSERT_EQ(LoadFromBytes(*other.World, bytes), 0);
  // Loading keeps the order of the list and the pendulum was placed last, so it is at the back.
  game_object* q = other.World->Objects.Back();
  // Creating the object during a load must not add the joint that placing it would, or the count
  // here would be 2.
  ASSERT_EQ(dBodyGetNumJoints(q->Body), 1) << "the file's joint, not a second one";
  dJointGetBallAnchor(dBodyGetJoint(q->Body, 0), anchor);
  EXPECT_NEAR(anchor[0], 5.18, 1e-4);
}

// A joint on the first object's body is stored with index 0, which reads
// back as the static environment. A designer who deleted the left wall must
// not lose the joints of the object that came first in its place.
TEST_F(LevelFileTest, JointsOfTheFirstObjectAreNeverSavedAsTheStaticEnvironment) {
  World->ClearObjects();
  game_object* p = PlaceObject(*World, 0x116, 5.0f, 6.0f, kPlayPlaneZ, 0.0f);  // pendulum, first
  game_object* b = PlaceObject(*World, 0x111, 7.0f, 6.0f, kPlayPlaneZ, 0.0f);
  ASSERT_TRUE(JoinHinge(*World, p, b, 6.0f, 6.0f, -1, 1, 0.3f, 1000));
  game_object* wall = World->Spawn(World->Templates.Find(0x1002), 6.4f, 5.12f, 10.0f, 0);
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(ObjectSavedFirst(*World), wall);
  const std::vector<uint8_t> bytes = SaveToBytes(*World);
  uint32_t kind = 0;
  std::memcpy(&kind, bytes.data() + 4 + 208 + 8, 4);
  EXPECT_EQ(kind, 0x1002u) << "the wall goes first";
  game other;
  ASSERT_EQ(LoadFromBytes(*other.World, bytes), 0);
  const game_object* q = other.World->Objects.Begin()->Next;
  ASSERT_EQ(q->Template->KindId, 0x116u);
  EXPECT_EQ(dBodyGetNumJoints(q->Body), 2) << "its hanging and its hinge";
  EXPECT_EQ(dBodyGetNumJoints(q->Next->Body), 1);

  // With no object without a body the save is refused and says why.
  World->RemoveObject(wall);
  memory_writer out;
  EXPECT_EQ(SaveLevel(*World, out), 255);
  ASSERT_NE(LastSaveRefusal(), nullptr);
  EXPECT_NE(std::string(LastSaveRefusal()).find("first object"), std::string::npos);

  // A file may still name index 0 on both sides: the joint joins nothing and is not made.
  std::vector<uint8_t> crafted = bytes;
  std::memset(crafted.data() + crafted.size() - 60, 0, 8);
  game g;
  ASSERT_EQ(LoadFromBytes(*g.World, crafted), 0);
  EXPECT_EQ(dBodyGetNumJoints(g.World->Objects.Begin()->Next->Next->Body), 0);
}

TEST_F(LevelFileTest, SaveAndLoadThroughFilesReplacingTheOldOne) {
  BuildEveryRecord(*World);
  const std::string path = std::string(ZARVO_BINARY_DIR) + "/objects_roundtrip.lev";
  // A null second argument means the path names a plain file; the package test below passes a zip
  // there.
  ASSERT_EQ(Game->SaveLevel(path.c_str(), nullptr), 0);
  game other;
  ASSERT_EQ(other.LoadLevel(path.c_str(), nullptr), 0);
  EXPECT_EQ(SaveToBytes(*other.World), SaveToBytes(*World));
  std::string dump;
  EXPECT_EQ(DumpLevelFile(path.c_str(), nullptr, &dump), 0);
  EXPECT_NE(dump.find("kind 0x200"), std::string::npos);
  // This game already holds a loaded level; a missing file must be reported as 255 even so.
  EXPECT_EQ(other.LoadLevel("no such level.lev", nullptr), 255);
  EXPECT_EQ(Game->SaveLevel("/no/such/folder/x.lev", nullptr), 255);
  std::remove(path.c_str());
}

// Offsets inside a walls-only level with one extra object and joint, used to
// break single fields.
struct breakage {
  const char* Name;
  // Counted from the start of the whole file. The four bytes there are replaced by Word.
  size_t Offset;
  uint32_t Word;
  // What the load should return: 0 when the changed level is still acceptable, 255 when it is
  // refused, and 6 for the wrong file version.
  uint8_t Expected;
};

// Copies the bits instead of converting the value, so 1.0f gives 0x3F800000 and a NaN stays a NaN.
uint32_t Bits(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return bits;
}

TEST_F(LevelFileTest, BrokenLevelsFailAndLeaveAWorldThatSteps) {
  BeginLevel(*World, false, 1);
  game_object* p = PlaceObject(*World, 0x116, 5.0f, 6.0f, kPlayPlaneZ, 0.0f);
  ASSERT_NE(p, nullptr);
  const std::vector<uint8_t> good = SaveToBytes(*World);
  // Layout: 4 file, 208 world head, 8 objects head, 3 walls of 100, then the
  // pendulum (kind + 104 record), then J and one 28-byte ball joint.
  const size_t objects = 4 + 208;
  const size_t pendulum = objects + 8 + 300;  // its kind word
  const size_t base = pendulum + 8;           // its base record
  const size_t joints = pendulum + 4 + 104;
  const size_t grid = 4 + 156;
  const size_t box = 8, view = box + 24, projection = view + 64;
  const size_t anchor = joints + 4 + 12;
  const uint32_t nan_bits = Bits(std::nanf(""));
  // The default box reaches one box size beyond each face: x -12.8 .. 25.6,
  // y and z -10.24 .. 20.48.
  const breakage cases[] = {
      {"file version 2", 0, 2, 6},
      {"world version", 4, 3, 255},
      {"grid version", grid, 2, 255},
      {"grid count 0", grid + 40, 0, 255},
      {"grid count -1", grid + 40, 0xFFFFFFFF, 255},
      {"grid count 2^30", grid + 40, 1u << 30, 255},
      {"objects version", objects, 9, 255},
      {"negative count", objects + 4, 0xFFFFFFFF, 255},
      {"unknown kind", pendulum, 0x999, 255},
      {"brick version", pendulum + 4, 2, 255},
      {"joint to an object stored without its body", base + 4, 0, 255},
      {"no geom on a kind with one", base + 8, 0, 255},
      {"body on a wall", objects + 8 + 4 + 4, 1, 255},
      {"NaN position", base + 12, nan_bits, 255},
      {"position far out of the field", base + 20, 0x7149F2CAu, 255},    // 1e30
      {"position just past the farthest", base + 12, 0x447A0001u, 255},  // 1000.0001
      {"image 9999", base + 76, 9999, 255},
      {"key count huge", base + 92, 0xFFFFFFFF, 255},
      {"damage negative", base + 96, 0xFFFFFFFF, 255},
      {"joint index past N", joints + 4, 4, 255},
      {"joint index N", joints + 4 + 4, 4, 255},
      {"joint to a wall", joints + 4 + 4, 1, 255},
      {"joint to itself", joints + 4 + 4, 3, 255},
      {"NaN anchor", joints + 4 + 12, nan_bits, 255},
      {"anchor far out of the field", joints + 4 + 12 + 4, 0xF149F2CAu, 255},  // -1e30
      // Far values that used to load and then drive ODE into its abort.
      {"pendulum at x -4.6e28", base + 12, Bits(-4.6e28f), 255},
      {"pendulum at z 4.9e32", base + 20, Bits(4.9e32f), 255},
      {"anchor at z 4.9e32", anchor + 8, Bits(4.9e32f), 255},
      {"anchor at x -4.6e28", anchor, Bits(-4.6e28f), 255},
      {"pendulum just beyond reach", base + 12, Bits(25.7f), 255},
      {"pendulum out of the box but in reach", base + 12, Bits(-12.0f), 0},
      {"anchor out of the box but in reach", anchor + 4, Bits(20.0f), 0},
      {"scale 1e30", base + 84, Bits(1e30f), 255},
      {"negative scale", base + 84, Bits(-1.0f), 255},
      {"box min above max", box + 12, Bits(-1.0f), 255},
      {"box a denormal wide", box + 12, Bits(1e-41f), 255},
      {"box corner at 1e6", box + 16, Bits(1e6f), 255},
      {"box of a thousand units", box + 12, Bits(1000.0f), 0},
      {"singular view", view, 0, 255},
      {"view entry 1e30", view + 48, Bits(1e30f), 255},
      {"projection entry 1e-30", projection + 40, Bits(1e-30f), 255},
      {"NaN projection", projection, nan_bits, 255},
  };
  for (const breakage& c : cases) {
    std::vector<uint8_t> bad = good;
    ASSERT_LE(c.Offset + 4, bad.size()) << c.Name;
    std::memcpy(bad.data() + c.Offset, &c.Word, 4);
    game g;
    EXPECT_EQ(LoadFromBytes(*g.World, bad), c.Expected) << c.Name;
    for (int i = 0; i < 3; ++i) g.World->Step();
  }
  // Every truncation fails with 255 and leaves a world that steps.
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + n);
    game g;
    ASSERT_EQ(LoadFromBytes(*g.World, cut), 255) << n;
    g.World->Step();
  }
}

TEST_F(LevelFileTest, HingeWithAZeroAxisOrUnknownJointType) {
  BeginLevel(*World, false, 1);
  game_object* a = PlaceObject(*World, 0x111, 3.0f, 6.0f, kPlayPlaneZ, 0.0f);
  game_object* b = PlaceObject(*World, 0x111, 4.0f, 6.0f, kPlayPlaneZ, 0.0f);
  ASSERT_TRUE(JoinHinge(*World, a, b, 3.5f, 6.0f, -1, 1, 0.3f, 1000));
  std::vector<uint8_t> good = SaveToBytes(*World);
  // Two bricks of 4 + 104 bytes and a hinge of 60; the joint count is already within the 524.
  ASSERT_EQ(good.size(), 524u + 2 * 108u + 60u);
  const size_t joint = good.size() - 60;
  std::vector<uint8_t> zero_axis = good;
  // Clears x, y and z of the axis. The fourth float is unused and stays as it was.
  std::memset(zero_axis.data() + joint + 28, 0, 12);
  game g1;
  EXPECT_EQ(LoadFromBytes(*g1.World, zero_axis), 255);
  g1.World->Step();
  // Record: indices, type, anchor (+12), axis (+28), lo stop, hi stop, bounce, stop CFM (+44).
  const breakage hinges[] = {
      {"axis 1e30 long", joint + 36, Bits(1e30f), 255},    {"axis 1e-6 long", joint + 36, Bits(1e-6f), 255},
      {"axis (1, 0, 1)", joint + 28, Bits(1.0f), 0},       {"anchor far out", joint + 12, Bits(4.9e32f), 255},
      {"lo stop 1e30", joint + 44, Bits(1e30f), 255},      {"hi stop -1e30", joint + 48, Bits(-1e30f), 255},
      {"hi stop pi", joint + 48, Bits(3.1415927f), 0},     {"bounce 2", joint + 52, Bits(2.0f), 255},
      {"negative stop CFM", joint + 56, Bits(-1.0f), 255}, {"stop CFM 1e30", joint + 56, Bits(1e30f), 255},
  };
  // The saved axis is (0, 0, 1), so writing +36 changes its length and writing +28 tilts it. A
  // length of about 1.41 loads, so the axis need not be a unit vector, but 1e-6 and 1e30 are
  // refused. A high stop of 3.1415927f loads although as a float it lies slightly above pi.
  for (const breakage& c : hinges) {
    std::vector<uint8_t> bad = good;
    std::memcpy(bad.data() + c.Offset, &c.Word, 4);
    game g;
    EXPECT_EQ(LoadFromBytes(*g.World, bad), c.Expected) << c.Name;
    for (int i = 0; i < 3; ++i) g.World->Step();
  }
  // Type 7 ends the record after 12 bytes and makes no joint.
  std::vector<uint8_t> other(good.begin(), good.begin() + joint + 12);
  const uint32_t seven = 7;
  // The type follows the two indices. The joint count still says 1, so the reader has to take this
  // record as complete after its 12 bytes.
  std::memcpy(other.data() + joint + 8, &seven, 4);
  game g2;
  EXPECT_EQ(LoadFromBytes(*g2.World, other), 0);
  EXPECT_EQ(dBodyGetNumJoints(g2.World->Objects.Back()->Body), 0);
}

// The physics solves every group of jointed bodies as one dense system: 700
// joints on one pair cost seconds a step, so a level keeps 64 to a group.
TEST_F(LevelFileTest, AGroupOfBodiesHoldsAtMost64Joints) {
  BeginLevel(*World, false, 1);
  game_object* a = PlaceObject(*World, 0x111, 5.0f, 6.0f, kPlayPlaneZ, 0.0f);
  game_object* b = PlaceObject(*World, 0x111, 5.5f, 6.0f, kPlayPlaneZ, 0.0f);
  // All 64 joints link the same two bricks, which makes them one group exactly at the limit.
  for (int i = 0; i < 64; ++i) ASSERT_TRUE(JoinBall(*World, a, b, 5.25f, 6.0f));
  std::vector<uint8_t> full = SaveToBytes(*World);
  game g;
  EXPECT_EQ(LoadFromBytes(*g.World, full), 0);
  // One more record of the same joint.
  const size_t count_at = full.size() - 64 * 28 - 4;
  const int32_t more = 65;
  // The count has to be raised along with the extra record, because the reader goes by the count.
  std::memcpy(full.data() + count_at, &more, 4);
  full.insert(full.end(), full.end() - 28, full.end());
  game h;
  EXPECT_EQ(LoadFromBytes(*h.World, full), 255);
  h.World->Step();
  // The game never writes what it cannot read back.
  ASSERT_TRUE(JoinBall(*World, a, b, 5.25f, 6.0f));
  memory_writer out;
  // Saving applies the same limit as loading, so 65 joints are refused before they can become an
  // unreadable file.
  EXPECT_EQ(SaveLevel(*World, out), 255);

  // Joints to the static environment join no group: a pendulum each is fine.
  BeginLevel(*World, false, 1);
  // Four rows of 20: the last one, i = 79, hangs at x 1.6 + 19 * 0.5 = 11.1 and y 3.0 + 3 * 0.5 =
  // 4.5. With 80 joints in the level, more than 64, only a limit counted per group lets it load.
  for (int i = 0; i < 80; ++i) {
    const float x = 1.6f + 0.5f * static_cast<float>(i % 20), y = 3.0f + 0.5f * static_cast<float>(i / 20);
    ASSERT_NE(PlaceObject(*World, 0x116, x, y, kPlayPlaneZ, 0.0f), nullptr);
  }
  game p;
  EXPECT_EQ(LoadFromBytes(*p.World, SaveToBytes(*World)), 0);
  int jointed = 0;
  for (game_object* o = p.World->Objects.Begin(); o != p.World->Objects.End(); o = o->Next) {
    // Walls have no body, and the null test comes first so that they are never asked for joints.
    jointed += o->Body != nullptr && dBodyGetNumJoints(o->Body) == 1;
  }
  EXPECT_EQ(jointed, 80);
}

TEST_F(LevelFileTest, OutOfRangeClassFieldsAreRefused) {
  struct field_case {
    const char* Name;
    uint32_t Kind;
    // Begins after the kind word and assumes a record without keys: 4 + 96 passes the class
    // version and the base record. The bat's size level is then at 100 + 4 + 12 + 1 + 4 = 121.
    size_t FieldOffset;  // from the start of the class record
    uint32_t Word;
  } cases[] = {
      {"bat type 2", 0x200, 4 + 96, 2},
      {"bat size 3", 0x200, 4 + 96 + 4 + 12 + 1 + 4, 3},
      {"bat weapon 4", 0x200, 4 + 96 + 4 + 12 + 1 + 8, 4},
      {"ball kind 7", 0x300, 4 + 96 + 4, 7},
      {"ball satellites 4", 0x300, 4 + 96 + 8, 4},
      {"ball speed NaN", 0x300, 4 + 96, 0x7FC00000},
  };
  for (const field_case& c : cases) {
    World->ClearObjects();
    World->Spawn(World->Templates.Find(c.Kind), 6.0f, 3.0f, kPlayPlaneZ, 0);
    std::vector<uint8_t> bytes = SaveToBytes(*World);
    // With the level cleared, the object is the first one and its class record starts at byte 224.
    // The bat's size level is thus at 224 + 121 = 345, an unaligned place that needs a byte copy.
    std::memcpy(bytes.data() + 4 + 208 + 8 + 4 + c.FieldOffset, &c.Word, 4);
    game g;
    EXPECT_EQ(LoadFromBytes(*g.World, bytes), 255) << c.Name;
    g.World->Step();
  }
}

TEST_F(LevelFileTest, FailedWriteReportsFailure) {
  BuildEveryRecord(*World);
  const size_t full = SaveToBytes(*World).size();
  // The limits fall before the first byte, inside the first word, in the world head, halfway, and
  // just before the last byte. The last one shows that a failure at the very end is reported as
  // well.
  for (size_t limit : {size_t{0}, size_t{3}, size_t{100}, full / 2, full - 1}) {
    memory_writer out;
    out.Limit = static_cast<uint32_t>(limit);
    EXPECT_EQ(SaveLevel(*World, out), 255) << limit;
  }
}

}  // namespace

#include "../engine/files_test_support.h"

namespace {

TEST_F(LevelFileTest, LoadsFromAPackageMember) {
  BuildEveryRecord(*World);
  const std::vector<uint8_t> level = SaveToBytes(*World);
  const std::string zip = std::string(ZARVO_BINARY_DIR) + "/objects_levels.zip";
  // The same level goes in twice, as ZIP method 0 (stored) and method 8 (deflate), so both ways of
  // reading a member must give identical bytes.
  ASSERT_TRUE(files_test::WriteAll(
      zip, files_test::BuildZip({{"stored_objects.lev", level, 0, "", ""}, {"packed_objects.lev", level, 8, "", ""}})));
  for (const char* name : {"stored_objects.lev", "packed_objects.lev"}) {
    game other;
    ASSERT_EQ(other.LoadLevel(name, zip.c_str()), 0) << name;
    EXPECT_EQ(SaveToBytes(*other.World), level) << name;
  }
  game other;
  // The archive itself opens; it is the member that is missing, and that gives 255 as a missing
  // file does.
  EXPECT_EQ(other.LoadLevel("missing_objects.lev", zip.c_str()), 255);
  std::remove(zip.c_str());
}

}  // namespace

namespace {

TEST_F(LevelFileTest, BuiltLevelsAreTheSameBytesForTheSameSeed) {
  // Runs the same steps on any world. The refused calls are part of it, so whatever they might
  // leave behind would show up in the bytes compared.
  auto build = [](world& w, uint32_t seed) {
    BeginLevel(w, true, seed);
    game_object* a = PlaceObject(w, 0x111, 3.0f, 6.0f, kPlayPlaneZ, 0.5f);
    PlaceObject(w, 0x116, 5.0f, 6.0f, kPlayPlaneZ, 0.0f);
    // A null second object ties the brick to the static environment. A null first object or the
    // same object twice is refused, as the next lines check.
    EXPECT_TRUE(JoinBall(w, a, nullptr, 3.0f, 6.2f));
    EXPECT_FALSE(JoinBall(w, a, a, 3.0f, 6.2f));
    EXPECT_FALSE(JoinHinge(w, static_cast<game_object*>(nullptr), a, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(PlaceObject(w, 0x999, 3.0f, 6.0f, kPlayPlaneZ, 0.0f), nullptr);
    return SaveToBytes(w);
  };
  game one, two;
  const std::vector<uint8_t> a = build(*one.World, 5);
  const std::vector<uint8_t> b = build(*two.World, 5);
  EXPECT_EQ(a, b);
  // The second game is built again over its earlier level, this time with only the seed changed.
  EXPECT_NE(build(*two.World, 6), a) << "another seed, another sky";
  // The builds went into the two local games, so the fixture's own world must still have none of
  // this kind.
  EXPECT_EQ(CountKind(0x701), 0);
}

}  // namespace

namespace {

// The writer refuses, saying why, exactly the values the reader refuses; at
// the limits themselves both accept.
TEST_F(LevelFileTest, TheWriterRefusesWhatTheReaderRefusesAndSaysWhy) {
  struct limit_case {
    const char* Name;
    void (*Break)(world& w, game_object* brick, game_object* other);
    const char* Why;  // null: the save succeeds and loads back
  };
  const limit_case cases[] = {
      {"star scale 150",
       [](world& w, game_object*, game_object*) { PlaceObject(w, 0x701, 6.0f, 5.0f, 6.0f, 0.0f)->Scale = 150.0f; },
       "scale"},
      {"star scale 100",
       [](world& w, game_object*, game_object*) { PlaceObject(w, 0x701, 6.0f, 5.0f, 6.0f, 0.0f)->Scale = 100.0f; },
       nullptr},
      {"key frame scale 200", [](world&, game_object* b, game_object*) { AppendKey(b, 0xFFFFFFFF, 200.0f, 5); },
       "key frame"},
      {"brick beyond reach", [](world&, game_object* b, game_object*) { b->SetPosition(40.0, 5.0, 3.84); }, "position"},
      {"brick out of the box but in reach",
       [](world&, game_object* b, game_object*) { b->SetPosition(20.0, 5.0, 3.84); }, nullptr},
      {"image 9999", [](world&, game_object* b, game_object*) { b->Image = 9999; }, "image"},
      {"damage -1", [](world&, game_object* b, game_object*) { static_cast<brick*>(b)->Damage = -1; }, "damage"},
      {"hinge stop 5",
       [](world& w, game_object* b, game_object* o) { JoinHinge(w, b, o, 5.5f, 6.0f, -1, 5, 0.3f, 1000); }, "stops"},
      {"hinge stop pi",
       [](world& w, game_object* b, game_object* o) {
         JoinHinge(w, b, o, 5.5f, 6.0f, -3.1415927f, 3.1415927f, 0.3f, 1000);
       },
       nullptr},
      {"hinge bounce 2",
       [](world& w, game_object* b, game_object* o) { JoinHinge(w, b, o, 5.5f, 6.0f, -1, 1, 2, 1000); }, "bounce"},
      {"ball joint anchored beyond reach",
       [](world& w, game_object* b, game_object*) { JoinBall(w, b, nullptr, 60, 6); }, "anchor"},
      {"ball speed 1000",
       [](world& w, game_object*, game_object*) {
         static_cast<ball*>(PlaceObject(w, 0x300, 6.0f, 3.0f, kPlayPlaneZ, 0.0f))->Speed = 1000.0f;
       },
       "speed"},
      {"moving brick speed -1000",
       [](world& w, game_object*, game_object*) {
         static_cast<moving_brick*>(PlaceObject(w, 0x113, 8.0f, 6.5f, kPlayPlaneZ, 0.0f))->Speed = -1000.0f;
       },
       "speed"},
      {"bat without its body",
       [](world& w, game_object*, game_object*) {
         game_object* bat_object = w.Spawn(w.Templates.Find(0x200), 6.4f, 1.7f, kPlayPlaneZ, BAT_FLAT);
         bat_object->CreateGeom();  // the single box a loaded bat has
         dGeomSetBody(bat_object->Geom, nullptr);
         bat_object->DestroyBody();
       },
       "without its body"},
      {"brick without its body",
       [](world&, game_object* b, game_object*) {
         dGeomSetBody(b->Geom, nullptr);
         b->DestroyBody();
       },
       nullptr},
      {"empty world box", [](world& w, game_object*, game_object*) { w.Box[3] = w.Box[0]; }, "box"},
      {"world box a hundredth wide", [](world& w, game_object*, game_object*) { w.Box[3] = w.Box[0] + 0.001f; }, "box"},
      {"ball joints on the edge of reach",
       [](world& w, game_object*, game_object*) {
         w.Box[0] = 6.4f;  // the reach begins at x 0 exactly, where floats lie densest
         w.Box[3] = 2.0f * w.Box[0];
         float edge = static_cast<float>(double{w.Box[0]} - (double{w.Box[3]} - w.Box[0]));
         while (!w.InReach(edge, 5.0, kPlayPlaneZ)) edge = std::nextafter(edge, 1.0f);
         for (int i = 0; i < 8; ++i) {
           const float x = edge + 0.05f * static_cast<float>(i + 1);
           game_object* turned = PlaceObject(w, 0x111, x, 6.0f, kPlayPlaneZ, 0.3f * static_cast<float>(i));
           JoinBall(w, turned, nullptr, edge, 5.0f + 0.37f * static_cast<float>(i));
         }
       },
       nullptr},
  };
  float box[6];
  std::memcpy(box, World->Box, sizeof box);
  for (const limit_case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::memcpy(World->Box, box, sizeof box);
    BeginLevel(*World, false, 1);
    game_object* b = PlaceObject(*World, 0x111, 5.0f, 6.0f, kPlayPlaneZ, 0.0f);
    game_object* o = PlaceObject(*World, 0x111, 6.0f, 6.0f, kPlayPlaneZ, 0.0f);
    c.Break(*World, b, o);
    memory_writer out;
    const uint8_t saved = SaveLevel(*World, out);
    if (c.Why == nullptr) {
      ASSERT_EQ(saved, 0) << (LastSaveRefusal() ? LastSaveRefusal() : "");
      EXPECT_EQ(LastSaveRefusal(), nullptr);
      memory_reader in(out.Bytes.Begin(), static_cast<uint32_t>(out.Bytes.Size()));
      game g;
      EXPECT_EQ(LoadLevel(*g.World, in), 0);
      continue;
    }
    EXPECT_EQ(saved, 255);
    ASSERT_NE(LastSaveRefusal(), nullptr);
    EXPECT_NE(std::string(LastSaveRefusal()).find("Cannot save level"), std::string::npos);
    EXPECT_NE(std::string(LastSaveRefusal()).find(c.Why), std::string::npos) << LastSaveRefusal();
  }
}

}  // namespace

namespace {

// A turn a little off a true rotation, as the reader accepts it, would skew
// the body: a hinge on it would not hold its anchor, and the next save would
// store another one.
TEST_F(LevelFileTest, ASkewedTurnComesBackTrueAndItsHingeKeepsItsAnchor) {
  BeginLevel(*World, false, 1);
  game_object* a = PlaceObject(*World, 0x111, 3.0f, -0.5f, kPlayPlaneZ, 0.0f);
  game_object* b = PlaceObject(*World, 0x118, 4.0f, 6.0f, kPlayPlaneZ, 0.0f);
  ASSERT_TRUE(JoinHinge(*World, a, b, 3.5f, 6.0f, -1, 1, 0.3f, 1000));
  std::vector<uint8_t> bytes = SaveToBytes(*World);
  const size_t rotation = 4 + 208 + 8 + 300 + 4 + 4 + 24;  // the first brick's, after the walls
  const float skewed[2][2] = {{0.955291321f, -0.295666185f}, {0.295520216f, 0.955336511f}};
  std::memcpy(bytes.data() + rotation, skewed[0], 8);
  std::memcpy(bytes.data() + rotation + 16, skewed[1], 8);
  game g;
  ASSERT_EQ(LoadFromBytes(*g.World, bytes), 0);
  const game_object* turned = g.World->Objects.Back()->Prev;
  const dReal* r = turned->GetRotation();
  EXPECT_NEAR(r[0] * r[0] + r[4] * r[4], 1.0, 1e-6);
  EXPECT_NEAR(r[1], -r[4], 1e-6);
  dVector3 anchor;
  dJointGetHingeAnchor(dBodyGetJoint(turned->Body, 0), anchor);
  EXPECT_NEAR(anchor[0], 3.5, 1e-5);
  EXPECT_NEAR(anchor[1], 6.0, 1e-5);
}

}  // namespace
