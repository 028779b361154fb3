#include <cmath>

#include "world_fixture.h"

namespace {

// A fake image table: entry i is the address of Slots[i].
class DrawTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    for (int i = 0; i < kImageCount; ++i) Table[i] = reinterpret_cast<const texture*>(&Slots[i]);
    World->Images = {Table, kImageCount};
  }
  const texture* Tex(int i) const { return Table[i]; }
  int ImageOf(const draw_record& r) const {
    for (int i = 0; i < kImageCount; ++i) {
      if (Table[i] == r.Image) return i;
    }
    return -1;
  }
  char Slots[kImageCount] = {};
  const texture* Table[kImageCount] = {};
  recording_sprite Sprite;
};

TEST_F(DrawTest, DecorationsFirstThenFarToNear) {
  // Images tell the objects apart.
  struct spawn {
    uint32_t kind;
    float z;
    int image;
  };
  const spawn spawns[] = {
      {0x101, kPlayPlaneZ, 10},  // earlier brick on the plane
      {0x701, 5.0f, 20},         // decoration
      {0x101, kPlayPlaneZ, 11},  // later brick, same depth
      {0x401, 6.0f, 30},         // far particle
      {0x701, 4.0f, 21},         // later decoration, nearer
      {0x1000, 5.12f, 40},       // wall: not drawn
      {0x401, 2.0f, 31},         // near particle
  };
  for (const spawn& s : spawns) {
    game_object* o = SpawnKind(s.kind, 6.4f, 5.12f, s.z);
    ASSERT_NE(o, nullptr);
    o->Image = s.image;
  }
  ASSERT_EQ(World->Draw(Sprite, 0), 0);
  const int want[] = {21, 20, 30, 11, 10, 31};
  ASSERT_EQ(Sprite.Draws.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ImageOf(Sprite.Draws[i]), want[i]) << i;
  EXPECT_EQ(Sprite.Begins, 6);
  EXPECT_EQ(Sprite.Ends, 6);
}

TEST_F(DrawTest, SpriteIsCentredScaledTurnedAndTinted) {
  game_object* brick = SpawnKind(0x101, 6.4f, 5.12f, kPlayPlaneZ);  // half size 17 x 7
  brick->Scale = 2.0f;
  brick->Colour = 0x80FF8040;
  dMatrix3 r;
  dRFromEulerAngles(r, 0, 0, -0.5);  // heading 0.5
  brick->SetRotation(r);
  World->Draw(Sprite, 5);
  ASSERT_EQ(Sprite.Draws.size(), 1u);
  const draw_record& d = Sprite.Draws[0];
  EXPECT_EQ(d.Image, Tex(1));
  EXPECT_NEAR(d.X, 400.0f - 34.0f, 1e-3f);
  EXPECT_NEAR(d.Y, 300.0f - 14.0f, 1e-3f);
  EXPECT_EQ(d.ScaleX, 2.0f);
  EXPECT_EQ(d.ScaleY, 2.0f);
  EXPECT_EQ(d.CentreX, 34.0f);
  EXPECT_EQ(d.CentreY, 14.0f);
  EXPECT_NEAR(d.Angle, 0.5f, 1e-5f);
  EXPECT_EQ(d.Colour, 0x80FF8040u);
}

TEST_F(DrawTest, ParallaxShiftsOnlyObjectsOffThePlane) {
  game_object* behind = SpawnKind(0x701, 7.4f, 6.12f, kPlayPlaneZ + 1.0f);  // half 25 x 25
  SpawnKind(0x101, 7.4f, 6.12f, kPlayPlaneZ);
  World->Draw(Sprite, 5);
  ASSERT_EQ(Sprite.Draws.size(), 2u);
  // One unit right and up of the camera target, one unit behind: t = 5.
  const float sx = 400.0f + 78.125f, sy = 300.0f - 78.125f;
  EXPECT_NEAR(Sprite.Draws[0].X, sx + 5.0f - 25.0f, 1e-2f);
  EXPECT_NEAR(Sprite.Draws[0].Y, sy + 5.0f - 25.0f, 1e-2f);  // added as it stands: down
  EXPECT_NEAR(Sprite.Draws[1].X, sx - 17.0f, 1e-2f);
  EXPECT_NEAR(Sprite.Draws[1].Y, sy - 7.0f, 1e-2f);
  // No parallax: exactly at the projected point.
  Sprite.Draws.clear();
  World->Draw(Sprite, 0);
  EXPECT_NEAR(Sprite.Draws[0].X, sx - 25.0f, 1e-2f);
  // The camera target moves the offset, not the projection.
  World->CameraTarget[0] = 7.4f;
  Sprite.Draws.clear();
  World->Draw(Sprite, 5);
  EXPECT_NEAR(Sprite.Draws[0].X, sx - 25.0f, 1e-2f);
  (void)behind;
}

TEST_F(DrawTest, MissingImagesDrawNothingButStayInOrder) {
  World->Images = {};
  SpawnKind(0x101, 6.4f, 5.12f, kPlayPlaneZ);
  World->Draw(Sprite, 0);
  ASSERT_EQ(Sprite.Draws.size(), 1u);
  EXPECT_EQ(Sprite.Draws[0].Image, nullptr);
}

TEST_F(DrawTest, JointMarkersOnlyBetweenTwoBodies) {
  game_object* a = SpawnKind(0x111, 6.4f, 5.12f, kPlayPlaneZ);
  game_object* b = SpawnKind(0x111, 7.4f, 5.12f, kPlayPlaneZ);
  game_object* c = SpawnKind(0x111, 3.4f, 5.12f, kPlayPlaneZ);
  dJointID hinge = dJointCreateHinge(World->PhysicsWorld, nullptr);
  dJointAttach(hinge, a->Body, b->Body);
  dJointSetHingeAnchor(hinge, 6.9, 5.12, kPlayPlaneZ);
  dJointSetHingeAxis(hinge, 0, 0, 1);
  dJointID to_static = dJointCreateBall(World->PhysicsWorld, nullptr);
  dJointAttach(to_static, c->Body, nullptr);
  dJointSetBallAnchor(to_static, 3.4, 5.5, kPlayPlaneZ);
  World->Draw(Sprite, 5);
  ASSERT_EQ(Sprite.Draws.size(), 4u);  // three bricks, one marker
  const draw_record& m = Sprite.Draws[3];
  EXPECT_EQ(m.Image, Tex(kJointMarkerImage));
  EXPECT_NEAR(m.X, 400.0f + 0.5f * 78.125f - 6.0f, 1e-2f);
  EXPECT_NEAR(m.Y, 300.0f - 6.0f, 1e-2f);
  EXPECT_EQ(m.CentreX, 6.0f);
  EXPECT_EQ(m.ScaleX, 1.0f);
  EXPECT_EQ(m.Angle, 0.0f);
  EXPECT_EQ(m.Colour, 0xFFFFFFFFu);
}

// Joints are collected through bodies other than bats' and balls': the joint
// holding a served ball on the bat has no marker, one from a ball to a brick has.
TEST_F(DrawTest, JointsReachedOnlyThroughABatOrABallAreNotMarked) {
  probe_template bat = MakeProbeTemplate(0x4c6, 0.9f, 0.2f, 0.2f);
  bat.TypeValue = kTypeBat;
  probe_template ball = MakeProbeTemplate(0x4d3, 0.1f, 0, 0);
  ball.TypeValue = kTypeBall;
  probe_template brick = MakeProbeTemplate(0x5c4, 0.4f, 0.2f, 0.2f);
  probe_object* b = SpawnProbe(bat, 6.4f, 2.0f, kPlayPlaneZ);
  probe_object* served = SpawnProbe(ball, 6.4f, 2.3f, kPlayPlaneZ);
  dJointID serve = dJointCreateBall(World->PhysicsWorld, nullptr);
  dJointAttach(serve, served->Body, b->Body);
  dJointSetBallAnchor(serve, 6.4, 2.3, kPlayPlaneZ);
  World->Draw(Sprite, 0);
  int markers = 0;
  for (const draw_record& d : Sprite.Draws) markers += d.Image == Tex(kJointMarkerImage);
  EXPECT_EQ(markers, 0);
  probe_object* held = SpawnProbe(brick, 3.0f, 6.0f, kPlayPlaneZ);
  dJointID link = dJointCreateBall(World->PhysicsWorld, nullptr);
  dJointAttach(link, served->Body, held->Body);
  dJointSetBallAnchor(link, 3.0, 6.0, kPlayPlaneZ);
  Sprite.Draws.clear();
  World->Draw(Sprite, 0);
  markers = 0;
  for (const draw_record& d : Sprite.Draws) markers += d.Image == Tex(kJointMarkerImage);
  EXPECT_EQ(markers, 1);
}

}  // namespace
