/*
 * Drives the routines that put craft and backdrops into the world, move the camera and reshuffle
 * decoration depth, and checks what they leave behind. A test sets Game->Tick, queues raw random
 * values with RandScript and calls the routine, so the order in which the values are used is part
 * of what is tested. Results are read back from the object list and the physics bodies and joints.
 * The loops over extremes clear the world on each pass, or older objects would upset the counts.
 */
#include <cmath>

#include "world/bat.h"
#include "world/brick.h"
#include "world/craft.h"
#include "world_fixture.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
// The two ends of the 15-bit random range and the two values at its midpoint. A draw split in half
// flips between 16383 and 16384, and a scaled draw that overruns its range does so at 32767.
const int32_t kExtremes[] = {0, 16383, 16384, 32767};

bool InGood(uint32_t k) {
  const uint32_t good[] = {0x502, 0x505, 0x507, 0x503, 0x50F, 0x504, 0x508, 0x509, 0x50C, 0x50E, 0x50D, 0x510};
  for (uint32_t g : good) {
    if (g == k) return true;
  }
  return false;
}
bool InBad(uint32_t k) { return k == 0x501 || k == 0x506 || k == 0x50A || k == 0x50B; }

class SpawnerTest : public WorldTest {
 protected:
  game_object* Newest() { return World->Objects.Empty() ? nullptr : World->Objects.Back(); }
};

TEST_F(SpawnerTest, CraftComeOnlyEvery256StepsAndHalfOfThose) {
  Game->Tick = 255;
  RandScript({0, 0, 0, 0, 0});
  Game->SpawnCraft();
  EXPECT_TRUE(World->Objects.Empty());
  EXPECT_EQ(Rand(), 0);  // nothing was drawn
  Game->Tick = 512;
  // 512 is a multiple of 256, so the tick lets this call through and the first value alone stops
  // it: 0 goes on to make a craft, 16384 does not.
  RandScript({16384, 0, 0, 0});
  Game->SpawnCraft();
  EXPECT_TRUE(World->Objects.Empty());
  EXPECT_EQ(Rand(), 0);  // only the first value went
}

TEST_F(SpawnerTest, CraftTablesStayInsideAtTheDrawExtremes) {
  for (const int32_t r : kExtremes) {
    for (const int32_t choice : kExtremes) {
      SCOPED_TRACE(testing::Message() << "r " << r << " choice " << choice);
      World->ClearObjects();
      Game->Tick = 768;
      // The values are used in order: 0 passes the half-chance gate, two draws settle side and
      // height, the fourth picks the kind and the last picks what a fighter's box stores.
      RandScript({0, r, r, choice, r});
      Game->SpawnCraft();
      // The craft first, then (for a fighter) its box.
      game_object* craft = World->Objects.Begin();
      ASSERT_NE(craft, World->Objects.End());
      const uint32_t kind = craft->Template->KindId;
      // The cuts are a fifth and three fifths of 32768, rounded up from 6553.6 and 19660.8. Of the
      // four choices, 0 makes 0x801, 16383 and 16384 make 0x805, and 32767 makes 0x806.
      const uint32_t want = choice < 6554 ? 0x801 : choice < 19661 ? 0x805 : 0x806;
      EXPECT_EQ(kind, choice == 0 ? 0x801u : want);
      const dReal* p = craft->GetPosition();
      const bool left = r < 16384;
      EXPECT_NEAR(p[0], left ? World->Box[0] + 1.08 : World->Box[3] - 1.08, 1e-5);
      EXPECT_GE(p[1], 2.2 - 1e-5);
      EXPECT_LE(p[1], World->Box[4] - 1.28 + 1e-5);
      const fighter* f = static_cast<const fighter*>(craft);
      EXPECT_NEAR(f->WantedHeading, left ? -kPi : 0.0f, 1e-6);
      // The nose points into the playfield: heading pi (left side) is the direction +x.
      const float h = craft->Heading();
      EXPECT_NEAR(-std::cos(h), left ? 1.0 : -1.0, 1e-5);
      if (kind == 0x801 || kind == 0x802) {
        EXPECT_EQ(World->Objects.Count(), 1u);
        continue;
      }
      ASSERT_EQ(World->Objects.Count(), 2u);
      game_object* box = craft->Next;
      ASSERT_EQ(box->GetType(), kTypeStorage);
      const uint32_t stored = static_cast<storage*>(box)->StoredKind;
      EXPECT_TRUE(kind == 0x805 ? InGood(stored) : InBad(stored)) << std::hex << stored;
      if (r == 32767) {
        EXPECT_EQ(stored, kind == 0x805 ? 0x510u : 0x50Bu);
      }
      // The box hangs on the wall side of the craft. On the left the craft is 1.08 in from the
      // edge, the box 0.48, and the hinge anchor halfway at 0.78.
      EXPECT_NEAR(box->GetPosition()[0], p[0] + (left ? -0.6 : 0.6), 1e-5);
      ASSERT_EQ(dBodyGetNumJoints(craft->Body), 1);
      dJointID hinge = dBodyGetJoint(craft->Body, 0);
      EXPECT_EQ(dJointGetType(hinge), dJointTypeHinge);
      EXPECT_EQ(dJointGetBody(hinge, 0), craft->Body);
      EXPECT_EQ(dJointGetBody(hinge, 1), box->Body);
      dVector3 anchor, axis;
      dJointGetHingeAnchor(hinge, anchor);
      dJointGetHingeAxis(hinge, axis);
      EXPECT_NEAR(anchor[0], p[0] + (left ? -0.3 : 0.3), 1e-5);
      EXPECT_NEAR(axis[2], 1.0, 1e-9);
      EXPECT_DOUBLE_EQ(dJointGetHingeParam(hinge, dParamLoStop), -1.0);
      EXPECT_DOUBLE_EQ(dJointGetHingeParam(hinge, dParamHiStop), 1.0);
      EXPECT_DOUBLE_EQ(dJointGetHingeParam(hinge, dParamBounce), 0.3);
      EXPECT_DOUBLE_EQ(dJointGetHingeParam(hinge, dParamStopCFM), 1000.0);
    }
  }
}

// The joint between ball and bat marks the ball as waiting. Raising the ball count to 2 is enough
// to let a craft in, although the joint is still there.
TEST_F(SpawnerTest, NoCraftWhileTheOnlyBallWaitsOnTheBat) {
  game_object* b = SpawnKind(0x200, 6.4f, 1.7f, kPlayPlaneZ);
  game_object* held = SpawnKind(0x300, 6.4f, 1.9f, kPlayPlaneZ);
  dJointID j = dJointCreateBall(World->PhysicsWorld, nullptr);
  dJointAttach(j, b->Body, held->Body);
  dJointSetBallAnchor(j, 6.4, 1.9, 3.84);
  Game->BatHandle = b->Handle;
  Game->BallsInPlay = 1;
  Game->Tick = 256;
  RandScript({0, 0, 0, 0});
  Game->SpawnCraft();
  EXPECT_EQ(CountKind(0x801), 0);
  Game->BallsInPlay = 2;  // another ball in play: craft may come
  Game->SpawnCraft();
  EXPECT_EQ(CountKind(0x801), 1);
  // A bat that is gone clears the handle and does not keep craft away.
  Game->BallsInPlay = 1;
  // UpdateObjects drops the finished bat, so BatHandle no longer finds an object. BallsInPlay is
  // back at 1, which leaves the missing bat, not a second ball, as the reason a craft can come.
  b->State = STATE_FINISHED;
  World->UpdateObjects();
  RandScript({0, 0, 0, 0});
  Game->SpawnCraft();
  EXPECT_EQ(Game->BatHandle, 0u);
  EXPECT_EQ(CountKind(0x801), 2);
}

TEST_F(SpawnerTest, BackdropsEvery128StepsInsideTheirRanges) {
  Game->Tick = 119;
  RandScript({0});
  Game->SpawnBackdrop();
  EXPECT_TRUE(World->Objects.Empty());
  for (const int32_t r : kExtremes) {
    for (const int32_t edge : kExtremes) {
      World->ClearObjects();
      Game->Tick = 118 + 128 * 3;
      RandScript({edge, r, r, r, r, r, r, r, r, r, r, r});
      Game->SpawnBackdrop();
      ASSERT_EQ(World->Objects.Count(), 1u);
      game_object* o = World->Objects.Begin();
      const uint32_t kind = o->Template->KindId;
      EXPECT_EQ(kind, r < 16384 ? 0x721u : 0x722u);
      const dReal* p = o->GetPosition();
      const float* box = World->Box;
      // The first draw is scaled to four edges, so the samples give 0, 1, 2 and 3 in turn: 16383 *
      // 4 / 32768 is just under 2 and is cut to 1, while 16384 gives exactly 2.
      const int e = edge == 0 ? 0 : edge == 32767 ? 3 : edge < 16384 ? 1 : 2;
      if (e == 0) {
        EXPECT_NEAR(p[0], box[0] + 0.64, 1e-5);
      }
      if (e == 1) {
        EXPECT_NEAR(p[0], box[3] - 0.64, 1e-5);
      }
      if (e == 2) {
        EXPECT_NEAR(p[1], box[1] + 0.64, 1e-5);
      }
      if (e == 3) {
        EXPECT_NEAR(p[1], box[4] - 0.64, 1e-5);
      }
      EXPECT_GE(p[0], box[0] + 0.64 - 1e-5);
      EXPECT_LE(p[0], box[3] - 0.64 + 1e-5);
      EXPECT_GE(p[1], box[1] + 0.64 - 1e-5);
      EXPECT_LE(p[1], box[4] - 0.64 + 1e-5);
      EXPECT_GE(p[2], 3.9 - 1e-5);
      EXPECT_LE(p[2], 7.0 + 1e-5);
      EXPECT_GE(o->Scale, 0.2f);
      EXPECT_LE(o->Scale, 1.0f + 1e-6f);
      EXPECT_EQ(o->Colour >> 24, 0x80u);
      for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t c = (o->Colour >> shift) & 0xFF;
        EXPECT_GE(c, 128u);
        EXPECT_LE(c, 255u);
      }
      const dReal* w = dBodyGetAngularVel(o->Body);
      EXPECT_LE(std::fabs(w[2]), 0.4 + 1e-6);
      const dReal* v = dBodyGetLinearVel(o->Body);
      EXPECT_LE(std::fabs(v[0]), 0.5 + 1e-6);
      EXPECT_LE(std::fabs(v[1]), 0.5 + 1e-6);
    }
  }
}

TEST_F(SpawnerTest, BackdropColourTakesGreenBlueRedInThatOrder) {
  Game->Tick = 118;
  // edge 0, y, kind, z, scale, then g, b, r.
  RandScript({0, 0, 0, 0, 0, 0, 32767, 16384, 0, 0, 0, 0});
  // A channel is 128 plus the draw scaled by 127, cut to a whole number: 16384 gives 191.5, cut to
  // 191, and 32767 gives just under 255, cut to 254. Three different draws make a swapped channel
  // show.
  Game->SpawnBackdrop();
  ASSERT_EQ(World->Objects.Count(), 1u);
  const uint32_t c = World->Objects.Begin()->Colour;
  EXPECT_EQ((c >> 8) & 0xFF, 128u);   // green
  EXPECT_EQ(c & 0xFF, 254u);          // blue: the top of the range, never 255
  EXPECT_EQ((c >> 16) & 0xFF, 191u);  // red
}

TEST_F(SpawnerTest, FollowBallDriftsTheCameraTowardTheLastBall) {
  const float cx = World->CameraTarget[0], cy = World->CameraTarget[1];
  Game->FollowBall();
  EXPECT_EQ(World->CameraTarget[0], cx);
  SpawnKind(0x300, 2.0f, 2.0f, kPlayPlaneZ);
  SpawnKind(0x300, 10.4f, 9.12f, kPlayPlaneZ);  // the last one counts
  Game->FollowBall();
  // One call closes a twentieth of the gap in x and y, while z goes straight to the play plane.
  // From a target x of 6.4 the result is 6.4 + 4.0 * 0.05 = 6.6; following the first ball would
  // move it the other way.
  EXPECT_NEAR(World->CameraTarget[0], cx + (10.4f - cx) * 0.05f, 1e-5);
  EXPECT_NEAR(World->CameraTarget[1], cy + (9.12f - cy) * 0.05f, 1e-5);
  EXPECT_FLOAT_EQ(World->CameraTarget[2], kPlayPlaneZ);
}

TEST_F(SpawnerTest, ShuffleMovesOnlyDecorationsWithinTheirDepths) {
  for (const int32_t r : {0, 32767}) {
    World->ClearObjects();
    game_object* star = SpawnKind(0x701, 3.0f, 4.0f, 5.0f);
    game_object* picture = SpawnKind(0x73b, 5.0f, 6.0f, 5.0f);
    game_object* brick = SpawnKind(0x101, 7.0f, 6.0f, kPlayPlaneZ);
    RandScript({r, r, r});
    EXPECT_EQ(Game->ShuffleBackdropDepth(), 0);
    const double want = r == 0 ? 3.9 : 7.0;
    EXPECT_NEAR(star->GetPosition()[2], want, 1e-5);
    EXPECT_NEAR(picture->GetPosition()[2], want, 1e-5);
    EXPECT_NEAR(picture->GetPosition()[0], 5.0, 1e-6);
    EXPECT_NEAR(brick->GetPosition()[2], kPlayPlaneZ, 1e-6);
  }
}

}  // namespace

namespace {

// A kind without a template gives no object; the spawners go on without it.
TEST_F(SpawnerTest, MissingKindsAreSkipped) {
  // 0x801 is the scout, 0x143 the fighter's box, and the other two are the kinds SpawnBackdrop
  // chooses between.
  for (const uint32_t kind : {0x801u, 0x143u, 0x721u, 0x722u}) {
    World->Templates.Erase(const_cast<object_template*>(World->Templates.Find(kind)));
  }
  Game->Tick = 256;
  RandScript({0, 0, 0, 0});  // a scout of kind 0x801
  Game->SpawnCraft();
  EXPECT_TRUE(World->Objects.Empty());
  RandScript({0, 0, 0, 16384, 0});  // a fighter whose box cannot come
  Game->SpawnCraft();
  ASSERT_EQ(World->Objects.Count(), 1u);
  // The fighter stays although its box failed, and no hinge may be left on it: a joint with one
  // body would tie it to the static world.
  EXPECT_EQ(dBodyGetNumJoints(World->Objects.Begin()->Body), 0);
  Game->Tick = 118;
  RandScript({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  Game->SpawnBackdrop();
  EXPECT_EQ(World->Objects.Count(), 1u);
}

}  // namespace
