// The bat's fire message: releasing held balls and the two weapon mounts.
#include <cmath>

#include "engine/math3d.h"
#include "engine/random.h"
#include "world/bat.h"
#include "world/sound_sink.h"
#include "world/spawn_effects.h"
#include "world/spawn_recipes.h"
#include "world/world.h"

namespace {

// Wraps the four-element vector ODE writes to, since a plain array can't be returned by value.
struct muzzle {
  dReal V[4];
  const dReal& operator[](int i) const { return V[i]; }
};

// Turns a point given in the bat's own axes into world coordinates, so the muzzles follow its
// tilt.
muzzle MuzzleOf(dBodyID body, float x, float y) {
  muzzle m;
  dBodyGetRelPointPos(body, x, y, kPlayPlaneZ, m.V);
  return m;
}

}  // namespace

void bat::ReleaseHeldBalls(const dReal* p) {
  // Only ball joints holding a ball are let go; anything else a level file
  // joined to the bat stays, so the walk always ends.
  for (int i = dBodyGetNumJoints(Body) - 1; i >= 0; --i) {
    const dJointID j = dBodyGetJoint(Body, i);
    if (dJointGetType(j) != dJointTypeBall) continue;
    const dBodyID held = dJointGetBody(j, 1);
    if (held == nullptr || held == Body) continue;
    const game_object* o = static_cast<const game_object*>(dBodyGetData(held));
    if (o == nullptr || o->GetType() != kTypeBall) continue;
    const dReal* q = dBodyGetPosition(held);
    // Balls fly off away from the bat's centre: one held 0.3 to the right leaves at 0.6 sideways
    // and 2 upward.
    dBodySetLinearVel(held, 2.0 * (q[0] - p[0]), 2.0, 0);
    dJointDestroy(j);
  }
}

void bat::FireFlame(float muzzle_x, int32_t phase_tick, bool sound) {
  const muzzle m = MuzzleOf(Body, muzzle_x, 0.35f);
  const float mx = static_cast<float>(m[0]), my = static_cast<float>(m[1]);
  game_object* f = SpawnRecipe(World, RECIPE_FLAME, recipe_site(mx, my));
  if (f != nullptr) {
    // Pushed along the bat's own axes before it takes a turn of its own.
    f->SetRotation(GetRotation());
    // The sine covers half a wave over 64 ticks, so the sway goes from -0.1 at phase 0 to 0.1 at
    // phase 32 and back.
    const float sway = (std::sin(static_cast<float>(phase_tick & 63) * kTwoPi / 128.0f) - 0.5f) * 0.2f;
    if (f->Body != nullptr) dBodyAddRelForce(f->Body, sway, 0.4, 0);
    SetRandomRotation(f);
    f->Image = static_cast<int32_t>(103 + RandIndex(2));
  }
  if (sound && (Tick & 7) == 0) {
    PlayWorldSound3D(World, SOUND_FLAMETHROWER, mx, my, static_cast<float>(m[2]), 1);
  }
}

// The sound and the recoil torque come even if no shot could be spawned.
void bat::FireProjectile(int32_t weapon_kind, float muzzle_x, float torque_sign) {
  const bool cannon = weapon_kind == WEAPON_CANNON;
  const muzzle m = MuzzleOf(Body, muzzle_x, 0.3f);
  const float mx = static_cast<float>(m[0]), my = static_cast<float>(m[1]);
  game_object* shot = SpawnKindAt(World, cannon ? KIND_SHOT : KIND_ROCKET, mx, my, kPlayPlaneZ);
  if (shot != nullptr) {
    shot->SetRotation(GetRotation());
    if (shot->Body != nullptr) dBodyAddRelForce(shot->Body, 0, cannon ? 0.2 : 0.02, 0);
  }
  PlayWorldSound3D(World, cannon ? SOUND_SHOT : SOUND_LAUNCH, mx, my, static_cast<float>(m[2]), 1);
  dBodyAddRelTorque(Body, 0, 0, torque_sign * (cannon ? 0.3 : 0.5));
}

void bat::Fire() {
  if (Body == nullptr || World == nullptr) return;
  const dReal* pos = GetPosition();
  // A copy, so the release works from one fixed bat position.
  const dReal p[3] = {pos[0], pos[1], pos[2]};
  ReleaseHeldBalls(p);
  // Keeps the magnet from catching the released balls again at once.
  MagnetCooldown = 3;
  // Passes the turn over an empty mount, so a single weapon isn't left waiting for the other side.
  if (WeaponB == WEAPON_NONE && NextMount == 1) NextMount = 0;
  if (WeaponA == WEAPON_NONE && NextMount == 0) NextMount = 1;
  float off = g_flat_bat_lengths[SizeLevel + 2] * 0.5f;
  if (BatType == BAT_CURVED) off += 0.07f;

  // Mount B, right side.
  if (WeaponB == WEAPON_FLAMETHROWER) {
    // Flames ignore both the cooldown and the turn, so they come with every fire message.
    FireFlame(off + 0.11f, Tick, true);
    NextMount = 0;
  } else if (WeaponB != WEAPON_NONE && CooldownB == 0 && NextMount == 1) {
    const bool cannon = WeaponB == WEAPON_CANNON;
    FireProjectile(WeaponB, off + (cannon ? 0.08f : 0.11f), -1.0f);
    CooldownB = cannon ? 15 : 25;
    NextMount = 0;
    // Also keeps mount A from firing later in this same call, although the turn is now its own.
    if (CooldownA < 10) CooldownA = 10;
  }
  // Mount A, left side, mirrored.
  if (WeaponA == WEAPON_FLAMETHROWER) {
    // Half a cycle behind mount B, so the two flames sway in opposite directions. With two
    // flamethrowers only B plays the sound.
    FireFlame(-off - 0.11f, Tick - 32, WeaponB != WEAPON_FLAMETHROWER);
    NextMount = 1;
  } else if (WeaponA != WEAPON_NONE && CooldownA == 0 && NextMount == 0) {
    const bool cannon = WeaponA == WEAPON_CANNON;
    FireProjectile(WeaponA, -off - (cannon ? 0.08f : 0.11f), 1.0f);
    CooldownA = cannon ? 15 : 25;
    NextMount = 1;
    // Two cannons under steady fire alternate every 10 ticks, while a single one fires every 15.
    if (CooldownB < 10) CooldownB = 10;
  }
}
