// The physics substep: collision pass through the grid, the ODE step, and the
// plane pass that holds everything in the play plane and drops escapees.
#include <cmath>

#include "engine/console.h"
#include "world/world.h"

namespace {

constexpr int kMaxContacts = 3;

void PrepareContacts(dContact (&contacts)[kMaxContacts]) {
  for (dContact& c : contacts) {
    c = dContact{};
    c.surface.mode = dContactBounce;
    c.surface.mu = 0.1;
    c.surface.mu2 = 0;
    c.surface.bounce = 1.0;
    c.surface.bounce_vel = 0;
  }
}

void Damp(game_object* a, float damping) {
  dBodyID body = a->Body;
  if (!dBodyIsEnabled(body)) return;
  const uint32_t type = a->GetType();
  if (type == kTypeShot) return;
  const dReal* w = dBodyGetAngularVel(body);
  if (type == kTypeBall) {
    dBodySetAngularVel(body, w[0], w[1], w[2] * 0.97f);
    return;
  }
  const dReal* v = dBodyGetLinearVel(body);
  dBodySetLinearVel(body, v[0] * damping, v[1] * damping, v[2] * damping);
  dBodySetAngularVel(body, w[0] * damping, w[1] * damping, w[2] * damping);
}

// Every component finite and within `limit` (NaN fails the comparison).
bool Within(const dReal* v, int n, double limit) {
  for (int i = 0; i < n; ++i) {
    if (!(std::fabs(v[i]) <= limit)) return false;
  }
  return true;
}

}  // namespace

bool world::IsRunaway(const game_object& object) const {
  const dBodyID body = object.Body;
  if (body == nullptr) return false;
  const dReal* p = dBodyGetPosition(body);
  if (!InReach(p[0], p[1], p[2])) return true;
  // ODE normalises the quaternion every step and aborts when it cannot.
  const dReal* q = dBodyGetQuaternion(body);
  if (!Within(q, 4, 2.0) || !(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3] > 1e-12)) {
    return true;
  }
  return !Within(dBodyGetLinearVel(body), 3, kRunawaySpeed) || !Within(dBodyGetAngularVel(body), 3, kRunawaySpin) ||
         !Within(dBodyGetForce(body), 3, kRunawayForce) || !Within(dBodyGetTorque(body), 3, kRunawayForce);
}

void world::DropRunaways() {
  game_object* object = Objects.Begin();
  while (object != Objects.End()) {
    game_object* const next = object->Next;
    if (IsRunaway(*object)) {
      object->OnMessage(OBJECT_REMOVE, 0, 0);
      Objects.Erase(object);
    }
    object = next;
  }
}

void world::Simulate() {
  object_vector candidates;
  CollidePass(candidates);
  Grid.Clear();
  // Contacts and ticks may have pushed a body past what ODE can step; the
  // grid is empty now, so dropping it needs nothing but the list.
  DropRunaways();
  if (dWorldStep(PhysicsWorld, kSubstep) == 0) LogLine(1, "Physics step failed: out of memory");
  dJointGroupEmpty(ContactGroup);
  PlanePass();
  candidates.FreeBuffer();
}

void world::CollidePass(object_vector& candidates) {
  // Prepared once per substep: a handler's change to the surface stays for later pairs.
  dContact contacts[kMaxContacts];
  PrepareContacts(contacts);
  // Objects appended by handlers are reached by this same walk.
  for (game_object* a = Objects.Begin(); a != Objects.End(); a = a->Next) {
    if (a->Body == nullptr || a->Geom == nullptr) continue;
    query_box box;
    box.Set(a->Bounds[0], a->Bounds[2], a->Bounds[4], a->Bounds[1], a->Bounds[3], a->Bounds[5]);
    Grid.Query(box, candidates);
    Damp(a, Damping);
    for (game_object* const* p = candidates.Begin(); p != candidates.End(); ++p) {
      game_object* const b = *p;
      if (b == a || b->Geom == nullptr || b->Body == a->Body) continue;
      if (b->Body != nullptr && dAreConnected(a->Body, b->Body)) continue;
      const int n = dCollide(a->Geom, b->Geom, kMaxContacts, &contacts[0].geom, sizeof(dContact));
      if (n <= 0) continue;
      const intptr_t ra =
          a->OnMessage(OBJECT_CONTACT, reinterpret_cast<intptr_t>(contacts), reinterpret_cast<intptr_t>(b));
      const intptr_t rb =
          b->OnMessage(OBJECT_CONTACT, reinterpret_cast<intptr_t>(contacts), reinterpret_cast<intptr_t>(a));
      if (ra != 0 || rb != 0) continue;
      for (int i = 0; i < n; ++i) {
        dJointID joint = dJointCreateContact(PhysicsWorld, ContactGroup, &contacts[i]);
        dJointAttach(joint, a->Body, b->Body);
      }
    }
  }
}

void world::PlanePass() {
  game_object* object = Objects.Begin();
  while (object != Objects.End()) {
    game_object* const next = object->Next;
    if (dBodyID body = object->Body) {
      // In place and without renormalising: the rotation follows at the next step.
      dReal* q = const_cast<dReal*>(dBodyGetQuaternion(body));
      q[1] = 0;
      q[2] = 0;
      if (q[0] * q[0] + q[3] * q[3] < 1e-12) q[0] = 1;  // never hand ODE a zero quaternion
      const dReal* w = dBodyGetAngularVel(body);
      dBodySetAngularVel(body, 0, 0, w[2]);
      const dReal* v = dBodyGetLinearVel(body);
      dBodySetLinearVel(body, v[0], v[1], 0);
      const uint32_t category = object->Template != nullptr ? object->Template->Category() : 0;
      if (category == CATEGORY_BALL || category == CATEGORY_BRICK || category == CATEGORY_BAT) {
        const dReal* p = dBodyGetPosition(body);
        dBodySetPosition(body, p[0], p[1], kPlayPlaneZ);
      }
    }
    object->UpdateBounds();
    if (Contains(object) && !IsRunaway(*object)) {
      Grid.Insert(object);
    } else {
      object->OnMessage(OBJECT_REMOVE, 0, 0);
      Objects.Erase(object);
    }
    object = next;
  }
}
