/*
 * Spawns probes and built-in kinds into a fresh world, runs Simulate (the physics), UpdateObjects
 * (the ticks) or Step (both), and compares the bodies, the object list and the recorded messages
 * with worked-out values. Probes log their messages under their handle in g_probe_events, so a
 * test copies the handle before a call that may delete the probe and counts by it afterwards.
 * Hooks are plain function pointers without context, so the ones that spawn read their template
 * from a global, which the test sets beforehand and clears at its end.
 */
#include <cmath>

#include "engine/memory_system.h"
#include "world/object_handles.h"
#include "world_fixture.h"

namespace {

using StepTest = WorldTest;

// A hard box with body and geom, a body-only particle, a ball.
constexpr uint32_t kHardBox = 0x4c2;
constexpr uint32_t kParticleSphere = 0x495;
constexpr uint32_t kBallSphere = 0x4d3;
constexpr uint32_t kBrickBox = 0x5c4;

// Handles count from 1: with 5 slots in use, the temporary takes 6 and the clone that stays in the
// world takes 7, which is before + 2. A set lowest bit in a slot's value marks it as dead.
TEST_F(StepTest, SpawnTakesTwoHandlesAndKeepsTheClone) {
  const uint32_t before = static_cast<uint32_t>(g_memory_system.object_handles.Size());
  game_object* o = SpawnKind(0x101, 3.0f, 5.0f, kPlayPlaneZ);
  ASSERT_NE(o, nullptr);
  const auto& slots = g_memory_system.object_handles;
  // Unless an old slot was reused, the temporary and the clone took the next two.
  if (slots.Size() == before + 2) {
    EXPECT_EQ(o->Handle, before + 2);
    EXPECT_EQ(object_handles::Get(before + 1) & 1u, 1u);  // the temporary's, dead
  }
  EXPECT_EQ(object_handles::Resolve(o->Handle), o);
  EXPECT_EQ(World->Objects.Back(), o);
  EXPECT_EQ(World->Spawn(nullptr, 1, 1, 1, 0), nullptr);
  EXPECT_EQ(World->Spawn(o->Template, NAN, 1, 1, 0), nullptr);
}

TEST_F(StepTest, ObjectLeavingThroughTheBottomIsRemoved) {
  probe_template t = MakeProbeTemplate(kBallSphere, 0.1f, 0, 0);
  probe_object* p = SpawnProbe(t, 5.0f, 0.12f, kPlayPlaneZ);
  ASSERT_NE(p, nullptr);
  // Copied now because the step deletes the probe, after which p must not be read.
  const uint32_t handle = p->Handle;
  EXPECT_EQ(Count(handle, OBJECT_START), 1);
  // The ball's lowest point starts at 0.02 and a substep of 0.02 at this speed moves it 0.2, so
  // one Step is enough to take it out.
  dBodySetLinearVel(p->Body, 0, -10.0, 0);
  World->Step();
  EXPECT_EQ(Count(handle, OBJECT_REMOVE), 1);
  EXPECT_EQ(object_handles::Resolve(handle), nullptr);
  EXPECT_EQ(World->Objects.Count(), 0u);
}

TEST_F(StepTest, BoundsTouchingAFaceCountAsOutside) {
  probe_template t = MakeProbeTemplate(kHardBox | 0x000, 0.2f, 0.2f, 0.2f);
  t.Flags = 0x442;  // geom only: it does not move
  // The boxes are 0.2 wide. Centre 0.1001 puts the left side at 0.0001, just within the world;
  // centre -0.1 puts the right side exactly on the face at 0, so that box has no part inside.
  probe_object* inside = SpawnProbe(t, 0.1001f, 5.0f, kPlayPlaneZ);
  probe_object* touching = SpawnProbe(t, -0.1f, 5.0f, kPlayPlaneZ);
  const uint32_t h_in = inside->Handle, h_touch = touching->Handle;
  World->Simulate();
  EXPECT_EQ(Count(h_touch, OBJECT_REMOVE), 1);
  EXPECT_EQ(Count(h_in, OBJECT_REMOVE), 0);
  EXPECT_EQ(World->Objects.Count(), 1u);
}

TEST_F(StepTest, OnlyBodiesWithAGeomAreDamped) {
  probe_template hard = MakeProbeTemplate(kHardBox, 0.2f, 0.2f, 0.2f);
  probe_template particle = MakeProbeTemplate(kParticleSphere, 0.1f, 0, 0);
  probe_template ball = MakeProbeTemplate(kBallSphere, 0.1f, 0, 0);
  ball.TypeValue = kTypeBall;
  probe_template shot = MakeProbeTemplate(0x4d2, 0.05f, 0, 0);
  shot.TypeValue = kTypeShot;
  // The probes stand 2 apart so that no contact changes their speeds, and damping is the only
  // thing that can.
  probe_object* objects[4] = {SpawnProbe(hard, 2, 2, 5), SpawnProbe(particle, 4, 2, 5),
                              SpawnProbe(ball, 6, 2, kPlayPlaneZ), SpawnProbe(shot, 8, 2, 5)};
  for (probe_object* o : objects) {
    dBodySetLinearVel(o->Body, 1.0, 0.5, 0);
    dBodySetAngularVel(o->Body, 0, 0, 2.0);
  }
  World->Simulate();
  const double d = World->Damping;
  struct want {
    // The expected x speed and z spin in spawn order, from 1.0 and 2.0. The hard box loses both by
    // Damping, the particle neither, the ball only spin by 0.97, and the shot neither. The y speed
    // starts at 0.5, so it is checked as half of vx.
    double vx, wz;
  } wants[4] = {{d, 2.0 * d}, {1.0, 2.0}, {1.0, 2.0 * 0.97f}, {1.0, 2.0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(dBodyGetLinearVel(objects[i]->Body)[0], wants[i].vx, 1e-6) << i;
    EXPECT_NEAR(dBodyGetLinearVel(objects[i]->Body)[1], 0.5 * wants[i].vx, 1e-6) << i;
    EXPECT_NEAR(dBodyGetAngularVel(objects[i]->Body)[2], wants[i].wz, 1e-6) << i;
  }
  // A disabled body is not damped.
  dBodyDisable(objects[0]->Body);
  dBodySetLinearVel(objects[0]->Body, 1.0, 0, 0);
  World->Simulate();
  EXPECT_NEAR(dBodyGetLinearVel(objects[0]->Body)[0], 1.0, 1e-9);
}

TEST_F(StepTest, PlanePassHoldsBallsBricksAndTheBatOnThePlane) {
  probe_template ball = MakeProbeTemplate(kBallSphere, 0.1f, 0, 0);
  probe_template brick = MakeProbeTemplate(kBrickBox, 0.4f, 0.2f, 0.2f);
  probe_template bat = MakeProbeTemplate(0x4c6, 0.9f, 0.2f, 0.2f);
  probe_template hard = MakeProbeTemplate(kHardBox, 0.2f, 0.2f, 0.2f);
  probe_template particle = MakeProbeTemplate(kParticleSphere, 0.1f, 0, 0);
  // None of these depths is taken from kPlayPlaneZ, and the speeds below add z motion and tilt, so
  // the pass has something to correct in each body.
  probe_object* on_plane[3] = {SpawnProbe(ball, 2, 5, 4.5f), SpawnProbe(brick, 4, 5, 3.0f),
                               SpawnProbe(bat, 7, 5, 4.0f)};
  probe_object* free_z[2] = {SpawnProbe(hard, 9, 5, 5.0f), SpawnProbe(particle, 10, 5, 6.0f)};
  for (probe_object* o : on_plane) {
    dBodySetLinearVel(o->Body, 0.1, 0, 1.0);
    dBodySetAngularVel(o->Body, 1.0, -1.0, 0.5);
  }
  for (probe_object* o : free_z) dBodySetLinearVel(o->Body, 0, 0, 1.0);
  World->Simulate();
  for (probe_object* o : on_plane) {
    // Exact comparison works here because the pass writes the plane's depth into the body; a depth
    // reached by integration would need a tolerance.
    EXPECT_EQ(dBodyGetPosition(o->Body)[2], static_cast<dReal>(kPlayPlaneZ));
    EXPECT_EQ(dBodyGetLinearVel(o->Body)[2], 0.0);
    EXPECT_EQ(dBodyGetAngularVel(o->Body)[0], 0.0);
    EXPECT_EQ(dBodyGetAngularVel(o->Body)[1], 0.0);
    const dReal* q = dBodyGetQuaternion(o->Body);
    // ODE keeps quaternions as w, x, y, z. With x and y at zero, the only turn left is the one
    // about the z axis.
    EXPECT_EQ(q[1], 0.0);
    EXPECT_EQ(q[2], 0.0);
  }
  // Other bodies keep their depth (moved by one substep) but lose their z velocity.
  EXPECT_NEAR(dBodyGetPosition(free_z[0]->Body)[2], 5.0 + 0.02 * World->Damping, 1e-6);
  // The particle is undamped, so it covers the full 0.02 at speed 1. The hard box above covers
  // 0.02 times Damping, which shows that damping comes before the ODE step, while the z velocity
  // is cleared after it.
  EXPECT_NEAR(dBodyGetPosition(free_z[1]->Body)[2], 6.02, 1e-6);
  EXPECT_EQ(dBodyGetLinearVel(free_z[1]->Body)[2], 0.0);
}

// Two boxes flying at each other along x.
class ContactTest : public WorldTest {
 protected:
  // The sides start 0.3 apart and close at 4 a second, so before damping they meet after about
  // 0.08 seconds. Only the left box gets the given answer; the right one keeps 0, so a single
  // nonzero answer is enough to refuse the contact.
  void Fly(intptr_t answer_left) {
    probe_template left = MakeProbeTemplate(kHardBox, 0.2f, 0.2f, 0.2f);
    left.ContactAnswer = answer_left;
    probe_template right = MakeProbeTemplate(kHardBox, 0.2f, 0.2f, 0.2f);
    Left = SpawnProbe(left, 5.0f, 5.0f, 5.0f);
    Right = SpawnProbe(right, 5.5f, 5.0f, 5.0f);
    dBodySetLinearVel(Left->Body, 2.0, 0, 0);
    dBodySetLinearVel(Right->Body, -2.0, 0, 0);
    for (int i = 0; i < 30; ++i) World->Step();
  }
  // Owned by the world. The tests read both after Fly, which works only while neither box has left
  // the world or finished.
  probe_object* Left = nullptr;
  probe_object* Right = nullptr;
};

TEST_F(ContactTest, AcceptedContactBounces) {
  Fly(0);
  EXPECT_LT(dBodyGetPosition(Left->Body)[0], dBodyGetPosition(Right->Body)[0]);
  EXPECT_LT(dBodyGetLinearVel(Left->Body)[0], 0.0);
  EXPECT_GT(Count(Left->Handle, OBJECT_CONTACT), 0);
  EXPECT_EQ(Count(Left->Handle, OBJECT_CONTACT), Count(Right->Handle, OBJECT_CONTACT));
  for (const probe_event& e : g_probe_events) {
    if (e.Message != OBJECT_CONTACT) continue;
    const auto* other = reinterpret_cast<const game_object*>(e.P2);
    // P2 points at the partner, which is still alive here. The receiver must be the opposite box,
    // so a message that names its own receiver fails.
    EXPECT_EQ(other->Handle == Left->Handle ? Right->Handle : Left->Handle, e.Handle);
    EXPECT_NE(e.P1, 0);
  }
}

TEST_F(ContactTest, VetoedContactPassesThroughAndIsSeenFromBothSides) {
  Fly(1);
  EXPECT_GT(dBodyGetPosition(Left->Body)[0], dBodyGetPosition(Right->Body)[0]);  // crossed
  EXPECT_GT(dBodyGetLinearVel(Left->Body)[0], 0.0);
  // With no joints made, the pair is handled from both sides in each substep.
  const int left_contacts = Count(Left->Handle, OBJECT_CONTACT);
  EXPECT_GE(left_contacts, 2);
  // Each handling messages both boxes once, so two handlings give the left box two messages per
  // substep and the total stays even.
  EXPECT_EQ(left_contacts % 2, 0);
}

// Two overlapping boxes with body and geom, one substep: an accepted pair is
// joined and skipped from the other side; a refused one is met from both sides.
TEST_F(StepTest, EachPairIsHandledOncePerSubstepUnlessRefused) {
  for (const intptr_t answer : {intptr_t{0}, intptr_t{1}}) {
    SCOPED_TRACE(answer);
    // Both rounds share one world and one event list, so the objects and events of the accepted
    // round must go before the refused one is counted.
    World->ClearObjects();
    g_probe_events.clear();
    probe_template t = MakeProbeTemplate(kHardBox, 0.2f, 0.2f, 0.2f);
    t.ContactAnswer = answer;
    probe_object* a = SpawnProbe(t, 5.0f, 5.0f, 5.0f);
    // At 0.15 between centres, boxes 0.2 wide overlap by 0.05 from the start, so a single substep
    // is enough to make the contact.
    probe_object* b = SpawnProbe(t, 5.15f, 5.0f, 5.0f);
    World->Simulate();
    const int want = answer == 0 ? 1 : 2;
    EXPECT_EQ(Count(a->Handle, OBJECT_CONTACT), want);
    EXPECT_EQ(Count(b->Handle, OBJECT_CONTACT), want);
    // The first message of the pair goes to the earlier object, about the later one.
    ASSERT_FALSE(g_probe_events.empty());
    // The list also holds messages such as OBJECT_START from the spawns, so the first contact has
    // to be searched for.
    const probe_event* first = nullptr;
    for (const probe_event& e : g_probe_events) {
      if (e.Message == OBJECT_CONTACT) {
        first = &e;
        break;
      }
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Handle, a->Handle);
    EXPECT_EQ(reinterpret_cast<game_object*>(first->P2), b);
    // Contact joints live for one substep only.
    EXPECT_EQ(dBodyGetNumJoints(a->Body), 0);
  }
}

// A contact handler's spawn with a body and a geom is reached by the same pass.
probe_template* g_contact_spawn = nullptr;
// Null until the first contact; SpawnOnContact uses it as its guard, so it must be reset before
// each use.
probe_object* g_contact_spawned = nullptr;
// Spawns once, however many contacts follow, at a place 3 units from the colliding pair. The
// return value has no effect: probe_object drops it and answers the contact with ContactAnswer.
intptr_t SpawnOnContact(probe_object* p) {
  if (g_contact_spawned == nullptr) {
    g_contact_spawned = static_cast<probe_object*>(p->World->Spawn(g_contact_spawn, 8.0f, 5.0f, 5.0f, 0));
  }
  return 0;
}

// The first two boxes overlap, so the hook appends a third object while the collision pass is
// still walking the list. That object and the static partner can then meet only if the walk goes
// on to it.
TEST_F(StepTest, ObjectsSpawnedInTheCollisionPassAreReachedByIt) {
  probe_template spawned = MakeProbeTemplate(kHardBox, 0.2f, 0.2f, 0.2f);
  g_contact_spawn = &spawned;
  g_contact_spawned = nullptr;
  probe_template t = MakeProbeTemplate(kHardBox, 0.2f, 0.2f, 0.2f);
  t.OnContact = &SpawnOnContact;
  SpawnProbe(t, 5.0f, 5.0f, 5.0f);
  SpawnProbe(spawned, 5.15f, 5.0f, 5.0f);
  // A static partner at the spawn point: it never starts a pair, so only the
  // spawn's own turn in the walk can meet it.
  probe_template fixed = MakeProbeTemplate(0x442, 0.2f, 0.2f, 0.2f);
  probe_object* partner = SpawnProbe(fixed, 8.15f, 5.0f, 5.0f);
  World->Simulate();
  ASSERT_NE(g_contact_spawned, nullptr);
  EXPECT_EQ(Count(g_contact_spawned->Handle, OBJECT_CONTACT), 1);
  EXPECT_EQ(Count(partner->Handle, OBJECT_CONTACT), 1);
  // The template is a local of this test, so the global would dangle if it were kept.
  g_contact_spawn = nullptr;
  g_contact_spawned = nullptr;
}

TEST_F(StepTest, StaticObjectsNeverStartAPair) {
  probe_template wall = MakeProbeTemplate(0x442, 0.4f, 2.0f, 2.0f);  // geom only
  probe_template ball = MakeProbeTemplate(kBallSphere, 0.1f, 0, 0);
  // The wall's right side is at 5.2 and the ball's left side at 5.15, so they overlap at once. The
  // wall is spawned first, so the ball is messaged first only if the wall's own turn in the walk
  // starts nothing.
  probe_object* w = SpawnProbe(wall, 5.0f, 5.0f, kPlayPlaneZ);
  probe_object* b = SpawnProbe(ball, 5.25f, 5.0f, kPlayPlaneZ);
  dBodySetLinearVel(b->Body, -1.0, 0, 0);
  World->Simulate();
  EXPECT_EQ(Count(w->Handle, OBJECT_CONTACT), 1);
  EXPECT_EQ(Count(b->Handle, OBJECT_CONTACT), 1);
  ASSERT_GE(g_probe_events.size(), 2u);
  // The ball's side is messaged first.
  int first = -1;
  for (size_t i = 0; i < g_probe_events.size(); ++i) {
    if (g_probe_events[i].Message == OBJECT_CONTACT) {
      first = static_cast<int>(i);
      break;
    }
  }
  EXPECT_EQ(g_probe_events[first].Handle, b->Handle);
}

// The hook sees Tick as 0, 1 and 2 on the first three ticks, so the state changes during the
// third.
void FinishAtTick3(probe_object* p) {
  if (p->Tick == 2) p->State = STATE_FINISHED;  // Tick is raised after this hook
}

probe_template* g_spawned_kind = nullptr;
// Spawns on the first tick only. The child's template has no tick hook in the test below, so
// children do not spawn further objects.
void SpawnAnother(probe_object* p) {
  if (p->Tick == 0) p->World->Spawn(g_spawned_kind, 3.0f, 3.0f, 5.0f, 0);
}

TEST_F(StepTest, FinishedObjectsAreRemovedAfterTheirTick) {
  probe_template t = MakeProbeTemplate(kParticleSphere, 0.1f, 0, 0);
  t.OnTick = &FinishAtTick3;
  probe_object* p = SpawnProbe(t, 5, 5, 5);
  const uint32_t h = p->Handle;
  World->Step();
  World->Step();
  // Two ticks leave the probe in place; the third Step both finishes it and takes it out, with no
  // extra Step between.
  EXPECT_EQ(World->Objects.Count(), 1u);
  World->Step();
  EXPECT_EQ(World->Objects.Count(), 0u);
  EXPECT_EQ(Count(h, OBJECT_TICK), 3);
  EXPECT_EQ(Count(h, OBJECT_REMOVE), 1);
}

TEST_F(StepTest, ObjectsSpawnedByTheLastTickWaitForTheNextStep) {
  probe_template spawned = MakeProbeTemplate(kParticleSphere, 0.1f, 0, 0);
  g_spawned_kind = &spawned;
  probe_template spawner = MakeProbeTemplate(kParticleSphere, 0.1f, 0, 0);
  spawner.OnTick = &SpawnAnother;
  SpawnProbe(spawner, 5, 5, 5);
  // Called directly to run one pass of ticks without physics. The spawner is the only object and
  // so the last, and its child joins the list without a tick.
  World->UpdateObjects();
  ASSERT_EQ(World->Objects.Count(), 2u);
  game_object* child = World->Objects.Back();
  EXPECT_EQ(Count(child->Handle, OBJECT_TICK), 0);
  // A spawn by an object that is not last is ticked in the same pass.
  probe_template plain = MakeProbeTemplate(kParticleSphere, 0.1f, 0, 0);
  World->ClearObjects();
  g_probe_events.clear();
  SpawnProbe(spawner, 5, 5, 5);
  // With the tail behind the spawner, the pass still has an object to visit when the child is
  // appended, and so goes on to reach the child too.
  probe_object* tail = SpawnProbe(plain, 6, 6, 6);
  World->UpdateObjects();
  ASSERT_EQ(World->Objects.Count(), 3u);
  EXPECT_EQ(Count(World->Objects.Back()->Handle, OBJECT_TICK), 1);
  EXPECT_EQ(Count(tail->Handle, OBJECT_TICK), 1);
  g_spawned_kind = nullptr;
}

TEST_F(StepTest, ClearSendsNothingAndRemoveSendsRemove) {
  probe_template t = MakeProbeTemplate(kParticleSphere, 0.1f, 0, 0);
  probe_object* a = SpawnProbe(t, 5, 5, 5);
  probe_object* b = SpawnProbe(t, 6, 5, 5);
  const uint32_t ha = a->Handle, hb = b->Handle;
  World->RemoveObject(a);
  EXPECT_EQ(Count(ha, OBJECT_REMOVE), 1);
  // Clearing deletes without OBJECT_REMOVE, yet the handle must still be given up, so that a stale
  // one resolves to null.
  World->ClearObjects();
  EXPECT_EQ(Count(hb, OBJECT_REMOVE), 0);
  EXPECT_EQ(World->Objects.Count(), 0u);
  EXPECT_EQ(object_handles::Resolve(hb), nullptr);
}

TEST_F(StepTest, MoveAndRefreshRefileTheObject) {
  game_object* brick = SpawnKind(0x101, 2.0f, 2.0f, kPlayPlaneZ);
  object_vector found;
  query_box q;
  // The grid finds objects by where they were filed, so a move must take the brick out of its old
  // place as well as enter it in the new one. The two queries check one half each.
  World->MoveObject(brick, 8.0f, 6.0f, kPlayPlaneZ);
  q.Set(1.5f, 1.5f, 3.0f, 2.5f, 2.5f, 4.5f);
  World->Grid.Query(q, found);
  EXPECT_EQ(found.Size(), 0u);
  q.Set(7.5f, 5.5f, 3.0f, 8.5f, 6.5f, 4.5f);
  World->Grid.Query(q, found);
  ASSERT_EQ(found.Size(), 1u);
  brick->SetPosition(3.0, 3.0, kPlayPlaneZ);
  // SetPosition is followed by RefreshObject so that the grid files the brick under its new
  // position.
  World->RefreshObject(brick);
  q.Set(2.5f, 2.5f, 3.0f, 3.5f, 3.5f, 4.5f);
  World->Grid.Query(q, found);
  EXPECT_EQ(found.Size(), 1u);
  brick->Image = 99;
  World->ResetImages();
  EXPECT_EQ(brick->Image, 1);
}

// Ways a body's state can leave what ODE can step (each one aborts inside
// dWorldStep), and states the game reaches that must stay.
struct runaway_case {
  const char* Name;
  // Applied to the victim's body just before the physics runs. The lambdas capture nothing, which
  // lets them convert to this plain pointer.
  void (*Spoil)(dBodyID body);
  bool Removed;
};

void SetQuaternionInPlace(dBodyID body, dReal w, dReal z) {
  // As the plane pass writes it: ODE's own setter would assert on these.
  dReal* q = const_cast<dReal*>(dBodyGetQuaternion(body));
  // Only w and z are written; x and y keep their values from the spawn, where they are zero for an
  // upright body, so 0 and 0 give a quaternion of no length.
  q[0] = w;
  q[3] = z;
}

TEST_F(StepTest, RunawayBodiesAreRemovedBeforeODEStepsThem) {
  // The removed and kept rows bracket the limits: a spin of 1000 stays and 2e5 goes, a speed of 50
  // stays and 2e5 goes. At speed 50 a substep covers 1 unit, from x 9 to 10, so that ball is still
  // in the world when it is checked.
  const runaway_case cases[] = {
      {"NaN position", [](dBodyID b) { dBodySetPosition(b, NAN, 5, kPlayPlaneZ); }, true},
      {"beyond reach", [](dBodyID b) { dBodySetPosition(b, 26.0, 5, kPlayPlaneZ); }, true},
      {"NaN quaternion", [](dBodyID b) { SetQuaternionInPlace(b, NAN, 0); }, true},
      {"zero quaternion", [](dBodyID b) { SetQuaternionInPlace(b, 0, 0); }, true},
      {"infinite spin", [](dBodyID b) { dBodySetAngularVel(b, 0, 0, INFINITY); }, true},
      {"spin 2e5", [](dBodyID b) { dBodySetAngularVel(b, 0, 0, 2e5); }, true},
      {"speed 2e5", [](dBodyID b) { dBodySetLinearVel(b, 0, 2e5, 0); }, true},
      {"NaN torque", [](dBodyID b) { dBodyAddTorque(b, 0, 0, NAN); }, true},
      {"force 1e30", [](dBodyID b) { dBodyAddForce(b, 1e30, 0, 0); }, true},
      // Within the limits before the step, a runaway after it: the plane pass
      // takes it out at once instead of leaving it to the ticks and the drawing.
      {"spun up by the step", [](dBodyID b) { dBodyAddTorque(b, 0, 0, 1e6); }, true},
      {"fast spin stays", [](dBodyID b) { dBodySetAngularVel(b, 0, 0, 1000); }, false},
      {"fast ball stays", [](dBodyID b) { dBodySetLinearVel(b, 50, 0, 0); }, false},
  };
  probe_template ball = MakeProbeTemplate(kBallSphere, 0.13f, 0, 0);
  probe_template particle = MakeProbeTemplate(kParticleSphere, 0.1f, 0, 0);
  for (const runaway_case& c : cases) {
    // The ball has a geom and the particle only a body, so each case must be caught for both sorts
    // of object.
    for (const probe_template* t : {&ball, &particle}) {
      World->ClearObjects();
      g_probe_events.clear();
      // A resting body of the same kind, 6 units away, shows that taking the victim out disturbs
      // nothing else.
      probe_object* neighbour = SpawnProbe(*t, 3.0f, 5.0f, kPlayPlaneZ);
      probe_object* victim = SpawnProbe(*t, 9.0f, 5.0f, kPlayPlaneZ);
      const uint32_t kept = neighbour->Handle, handle = victim->Handle;
      c.Spoil(victim->Body);
      World->Simulate();
      EXPECT_EQ(Count(handle, OBJECT_REMOVE), c.Removed ? 1 : 0) << c.Name;
      EXPECT_EQ(object_handles::Resolve(handle) == nullptr, c.Removed) << c.Name;
      // Further steps would carry on any bad value left behind. Only the neighbour is checked
      // after them, since a fast victim that was kept may have flown out by then.
      for (int i = 0; i < 5; ++i) World->Step();
      EXPECT_EQ(object_handles::Resolve(kept), neighbour) << c.Name;
      EXPECT_NEAR(neighbour->GetPosition()[0], 3.0, 1e-6) << c.Name;
    }
  }
}

TEST_F(StepTest, ReachIsTheBoxWidenedByItsSizeOnEverySide) {
  const float sx = DefaultWorldSizeX(), sy = DefaultWorldSizeY();
  EXPECT_TRUE(World->InReach(6.0, 5.0, kPlayPlaneZ));
  // These corners lie exactly on the limits and count as within reach. Along x the range runs from
  // -sx to 2 * sx, three world widths; the depth uses sy because the world is as deep as it is
  // high.
  EXPECT_TRUE(World->InReach(-sx, 2 * sy, -sy));
  EXPECT_TRUE(World->InReach(2 * sx, -sy, 2 * sy));
  EXPECT_FALSE(World->InReach(-sx - 0.01, 5.0, 5.0));
  EXPECT_FALSE(World->InReach(6.0, 2 * sy + 0.01, 5.0));
  EXPECT_FALSE(World->InReach(6.0, 5.0, NAN));
  EXPECT_FALSE(World->InReach(INFINITY, 5.0, 5.0));
}

// A small level stepped for a long time: walls all round, bricks, stars and
// balls with spin; every body must stay finite and on its plane.
TEST_F(StepTest, TenThousandStepsStayFinite) {
  SpawnKind(0x1000, 0.64f, 5.12f, 5.12f);
  SpawnKind(0x1000, 12.16f, 5.12f, 5.12f);
  SpawnKind(0x1001, 6.4f, 9.6f, 5.12f);
  SpawnKind(0x1001, 6.4f, 0.64f, 5.12f);  // a floor, so that the balls stay
  for (int i = 0; i < 40; ++i) {
    // Sixteen bricks to a row, 0.5 apart, with rows 0.3 apart: i = 39 is column 7 of row 2, at x
    // 5.5 and y 6.6. Every third brick is of kind 0x111.
    SpawnKind(i % 3 == 0 ? 0x111 : 0x101, 2.0f + 0.5f * (i % 16), 6.0f + 0.3f * (i / 16), kPlayPlaneZ);
  }
  for (int i = 0; i < 10; ++i) SpawnKind(0x701, 2.0f + i, 4.0f, 5.0f + 0.1f * i);
  probe_template ball = MakeProbeTemplate(kBallSphere, 0.13f, 0, 0);
  ball.TypeValue = kTypeBall;
  for (int i = 0; i < 3; ++i) {
    probe_object* b = SpawnProbe(ball, 3.0f + 2.0f * i, 2.5f, kPlayPlaneZ);
    // The z speed, and the x and y spin below, would carry the balls off the plane unless the
    // plane pass removed them.
    dBodySetLinearVel(b->Body, 3.0 - i, 4.0, 0.5);
    dBodySetAngularVel(b->Body, 0.3, 0.2, 5.0);
  }
  for (int step = 0; step < 10000; ++step) {
    World->Step();
    // Hold the balls near a goal speed, as the ball class does.
    for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
      if (o->GetType() != kTypeBall) continue;
      const dReal* v = dBodyGetLinearVel(o->Body);
      const dReal speed = std::sqrt(v[0] * v[0] + v[1] * v[1]);
      // Guards the division below against a ball at rest.
      if (speed > 1e-6) {
        // Moves the speed a tenth of the way to 4: at 5 the factor is 0.98 and gives 4.9, at 2 it
        // is 1.1 and gives 2.2. The z speed is set to zero as well.
        const dReal f = 1.0 + 0.1 * (4.0 / speed - 1.0);
        dBodySetLinearVel(o->Body, v[0] * f, v[1] * f, 0);
      }
    }
    for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
      const dReal* p = o->GetPosition();
      ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) << "step " << step;
      // Objects with a geom only have no body, so their quaternion cannot be read this way.
      if (o->Body != nullptr) {
        const dReal* q = dBodyGetQuaternion(o->Body);
        ASSERT_TRUE(std::isfinite(q[0]) && std::isfinite(q[3])) << "step " << step;
      }
    }
  }
  int balls = 0;
  for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
    if (o->GetType() == kTypeBall) {
      ++balls;
      EXPECT_EQ(o->GetPosition()[2], static_cast<dReal>(kPlayPlaneZ));
    }
  }
  // A ball removed as a runaway or lost through a gap would pass the finite checks unseen, so the
  // survivors are counted.
  EXPECT_EQ(balls, 3);
}

}  // namespace
