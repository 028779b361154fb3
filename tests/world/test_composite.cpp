/*
 * Checks a collision geom built from several boxes on one ODE body, first on bare ODE objects and
 * then inside a world. The fixture creates world, body and composite in that order and tears them
 * down in reverse. The tests compare the composite's bounds with those of its members, collide it
 * with spheres, boxes and rays, move it to another body and feed it bad input. At the end a
 * template swaps a probe's own geom for a composite, so that the world's stepping and contact
 * handling run on it too.
 */
#include "world/composite_geom.h"

#include <gtest/gtest.h>

#include "world/ode_setup.h"
#include "world_fixture.h"

namespace {

// Three boxes on one body: middle, right, left, the outer ones turned.
class CompositeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OdeStart());
    World = dWorldCreate();
    Body = dBodyCreate(World);
    dBodySetPosition(Body, 5.0, 2.0, 3.84);
    composite_member m[3];
    m[0].SizeX = 0.5;
    m[0].SizeY = 0.2;
    m[0].SizeZ = 0.2;
    m[1] = m[0];
    m[1].OffsetX = 0.45;
    m[1].OffsetY = -0.05;
    m[1].AngleZ = -0.35;
    m[2] = m[0];
    m[2].OffsetX = -0.45;
    m[2].OffsetY = -0.05;
    m[2].AngleZ = 0.35;
    Geom = CompositeCreate(Body, m, 3);
    ASSERT_NE(Geom, nullptr);
  }
  void TearDown() override {
    // A test that destroys the geom itself sets Geom to null, which keeps it from being destroyed
    // twice here.
    if (Geom != nullptr) dGeomDestroy(Geom);
    dBodyDestroy(Body);
    dWorldDestroy(World);
  }
  dWorldID World = nullptr;
  dBodyID Body = nullptr;
  dGeomID Geom = nullptr;
};

TEST_F(CompositeTest, BoundsAreTheUnionOfTheMembers) {
  EXPECT_TRUE(IsComposite(Geom));
  EXPECT_EQ(CompositeMemberCount(Geom), 3);
  dReal aabb[6];
  dGeomGetAABB(Geom, aabb);
  dReal want[6];
  for (int i = 0; i < 3; ++i) {
    dReal box[6];
    dGeomGetAABB(CompositeMember(Geom, i), box);
    for (int a = 0; a < 3; ++a) {
      // ODE orders a box as min x, max x, min y, max y, min z, max z, so 2 * a is the low side of
      // axis a and 2 * a + 1 the high side. Member 0 seeds the union, since want starts
      // uninitialised.
      if (i == 0 || box[2 * a] < want[2 * a]) want[2 * a] = box[2 * a];
      if (i == 0 || box[2 * a + 1] > want[2 * a + 1]) want[2 * a + 1] = box[2 * a + 1];
    }
  }
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(aabb[i], want[i]) << i;
  // Turned by 0.35, an outer box reaches 0.25 * cos + 0.1 * sin, about 0.269, from its centre
  // along x. The low side is therefore near 4.281, under the 4.31 asked for, and the high side
  // near 5.719, over 5.65.
  EXPECT_LT(aabb[0], 5.0 - 0.45 - 0.25 + 0.01);
  EXPECT_GT(aabb[1], 5.0 + 0.45 + 0.2);
  // Moving the body moves the bounds.
  dBodySetPosition(Body, 7.0, 2.0, 3.84);
  dGeomGetAABB(Geom, aabb);
  // The outer members mirror each other, so the middle of the x bounds is the body's own x.
  EXPECT_NEAR((aabb[0] + aabb[1]) / 2, 7.0, 1e-9);
}

TEST_F(CompositeTest, CollidesMemberByMemberUnderOneCap) {
  // A sphere over the right member only.
  dGeomID ball = dCreateSphere(nullptr, 0.1);
  // The middle box ends at x = 5.25 and the ball's left edge is at 5.45, so just the right member
  // is in reach.
  dGeomSetPosition(ball, 5.55, 2.05, 3.84);
  dContact contacts[3] = {};
  int n = dCollide(Geom, ball, 3, &contacts[0].geom, sizeof(dContact));
  ASSERT_GE(n, 1);
  // Contacts name the composite and not the member that was hit, so callers can look up the owner
  // from the geom they passed in.
  EXPECT_EQ(contacts[0].geom.g1, Geom);
  EXPECT_EQ(contacts[0].geom.g2, ball);
  // Either argument order.
  n = dCollide(ball, Geom, 3, &contacts[0].geom, sizeof(dContact));
  ASSERT_GE(n, 1);
  EXPECT_EQ(contacts[0].geom.g1, ball);
  EXPECT_EQ(contacts[0].geom.g2, Geom);
  // A long box across all three members: the cap holds over all of them.
  dGeomID bar = dCreateBox(nullptr, 3.0, 0.1, 0.1);
  dGeomSetPosition(bar, 5.0, 2.0, 3.84);
  dContact many[8] = {};
  EXPECT_EQ(dCollide(Geom, bar, 1, &many[0].geom, sizeof(dContact)), 1);
  const int all = dCollide(Geom, bar, 8, &many[0].geom, sizeof(dContact));
  // More than 3 contacts without a tight cap shows that the caps of 1 and 3 really cut the result
  // short.
  EXPECT_GT(all, 3);
  EXPECT_LE(all, 8);
  EXPECT_EQ(dCollide(Geom, bar, 3, &many[0].geom, sizeof(dContact)), 3);
  // Far away: nothing.
  dGeomSetPosition(ball, 9.0, 9.0, 3.84);
  EXPECT_EQ(dCollide(Geom, ball, 3, &contacts[0].geom, sizeof(dContact)), 0);
  dGeomDestroy(bar);
  dGeomDestroy(ball);
}

TEST_F(CompositeTest, PickingWithARay) {
  dGeomID ray = dCreateRay(nullptr, 100.0);
  // The ray runs along z from -20 to 80 and passes the boxes at 3.84; at y = 4 it clears them, as
  // they lie around y = 2.
  dGeomRaySet(ray, 5.0, 2.0, -20.0, 0, 0, 1);
  dContact c[1] = {};
  EXPECT_EQ(dCollide(ray, Geom, 1, &c[0].geom, sizeof(dContact)), 1);
  dGeomRaySet(ray, 5.0, 4.0, -20.0, 0, 0, 1);
  EXPECT_EQ(dCollide(ray, Geom, 1, &c[0].geom, sizeof(dContact)), 0);
  dGeomDestroy(ray);
}

TEST_F(CompositeTest, MovesToAnotherBodyWithItsOffsets) {
  dBodyID other = dBodyCreate(World);
  dBodySetPosition(other, 1.0, 1.0, 1.0);
  CompositeSetBody(Geom, other);
  EXPECT_EQ(dGeomGetBody(Geom), other);
  const dReal* p = dGeomGetPosition(CompositeMember(Geom, 1));
  // The offsets 0.45 and -0.05 are applied to the new body at (1, 1), which is not turned.
  EXPECT_NEAR(p[0], 1.45, 1e-9);
  EXPECT_NEAR(p[1], 0.95, 1e-9);
  dGeomDestroy(Geom);  // members go with it (the sanitizer build checks for leaks)
  Geom = nullptr;
  dBodyDestroy(other);
}

TEST(Composite, RefusesBadInput) {
  ASSERT_TRUE(OdeStart());
  dWorldID w = dWorldCreate();
  dBodyID b = dBodyCreate(w);
  composite_member m;
  m.SizeX = m.SizeY = m.SizeZ = 0.1;
  EXPECT_EQ(CompositeCreate(nullptr, &m, 1), nullptr);
  EXPECT_EQ(CompositeCreate(b, &m, 0), nullptr);
  // Three members are accepted above, while none and five are refused.
  composite_member five[5] = {m, m, m, m, m};
  EXPECT_EQ(CompositeCreate(b, five, 5), nullptr);
  composite_member bad = m;
  bad.SizeY = 0;
  EXPECT_EQ(CompositeCreate(b, &bad, 1), nullptr);
  bad = m;
  bad.OffsetX = NAN;
  EXPECT_EQ(CompositeCreate(b, &bad, 1), nullptr);
  dGeomID plain = dCreateSphere(nullptr, 0.1);
  // The queries must also cope with a geom that is no composite, answering false, 0 and null.
  EXPECT_FALSE(IsComposite(plain));
  EXPECT_EQ(CompositeMemberCount(plain), 0);
  EXPECT_EQ(CompositeMember(plain, 0), nullptr);
  dGeomDestroy(plain);
  dBodyDestroy(b);
  dWorldDestroy(w);
}

}  // namespace

namespace {

// A probe whose geom is a composite of three boxes, made the way the bat makes its shapes.
class composite_template : public probe_template {
 public:
  object_template* Clone() const override { return new (std::nothrow) composite_template(*this); }
  game_object* CreateObject(world* w, uint32_t param) const override {
    game_object* o = probe_template::CreateObject(w, param);
    if (o == nullptr) return nullptr;
    // The probe's first geom has to go before the pointer is overwritten, or it would leak and
    // stay attached to the body.
    o->DestroyGeom();
    composite_member m[3];
    // Boxes 0.4 wide set 0.4 apart touch end to end, which gives the 1.2 width that the bounds
    // check expects as 0.6 to each side.
    for (composite_member& b : m) b.SizeX = 0.4, b.SizeY = 0.2, b.SizeZ = 0.2;
    m[1].OffsetX = 0.4;
    m[2].OffsetX = -0.4;
    o->Geom = CompositeCreate(o->Body, m, 3);
    return o;
  }
};

using CompositeWorldTest = WorldTest;

TEST_F(CompositeWorldTest, ACompositeObjectCollidesAndIsFiledByItsUnion) {
  composite_template bat;
  // Assigning through the base reference copies just the probe_template part; bat stays a
  // composite_template, so Spawn still reaches the override of CreateObject.
  static_cast<probe_template&>(bat) = MakeProbeTemplate(0x4c6, 1.2f, 0.2f, 0.2f);
  probe_object* b = static_cast<probe_object*>(World->Spawn(&bat, 6.0f, 2.0f, kPlayPlaneZ, 0));
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(IsComposite(b->Geom));
  EXPECT_NEAR(b->Bounds[0], 6.0f - 0.6f, 1e-5f);
  EXPECT_NEAR(b->Bounds[1], 6.0f + 0.6f, 1e-5f);
  probe_template ball = MakeProbeTemplate(0x4d3, 0.1f, 0, 0);
  // The right member spans x from 6.2 to 6.6, so a ball falling at 6.45 meets it and misses the
  // middle one, which ends at 6.2.
  probe_object* p = static_cast<probe_object*>(World->Spawn(&ball, 6.45f, 2.4f, kPlayPlaneZ, 0));
  dBodySetLinearVel(p->Body, 0, -3.0, 0);
  for (int i = 0; i < 10; ++i) World->Step();
  EXPECT_GT(Count(p->Handle, OBJECT_CONTACT), 0);
  EXPECT_GT(dBodyGetLinearVel(p->Body)[1], 0.0);  // bounced off the right member
  World->RemoveObject(b);                         // members go with it (the sanitizer build checks)
}

}  // namespace
