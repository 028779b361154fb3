/*
 * Drives the fighter through three phases, all from OnMessage. While idle it steers and thrusts on
 * each tick; once Tick passes kTowTicks it drops its joints and leaves, pushing without pause. A
 * hit starts the dying phase, which lasts until UpdateKeys reports the end of the key frames.
 * Steer turns the body towards WantedHeading, which contacts, rotations and loading change. Tick
 * is tow timer, exhaust rhythm and, reset to 0, animation clock.
 */
#include "world/craft.h"

#include <cmath>

#include "engine/math3d.h"
#include "world/record_io.h"
#include "world/record_limits.h"
#include "world/score.h"
#include "world/sound_sink.h"
#include "world/spawn_effects.h"
#include "world/spawn_recipes.h"
#include "world/templates.h"
#include "world/world.h"

namespace {

constexpr float kFighterGain = 0.0004f;
constexpr float kSpinDamping = 0.00025f;
constexpr int32_t kExplosionPoints = 200;

// Into [0, 2 pi); a value that is not finite gives `fallback` reduced.
float ReduceHeading(float a, float fallback) {
  if (!std::isfinite(a)) a = std::isfinite(fallback) ? fallback : 0.0f;
  a = std::fmod(a, kTwoPi);
  if (a < 0) a += kTwoPi;
  // A tiny negative such as -1e-9 plus 2 pi rounds to 2 pi itself, which lies outside the range,
  // so it becomes 0.
  if (!(a < kTwoPi)) a = 0;
  return a;
}

double Speed(dBodyID body) {
  const dReal* v = dBodyGetLinearVel(body);
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

}  // namespace

uint32_t CraftSide(const object_template* tmpl) {
  if (tmpl == nullptr) return 0;
  if (tmpl->GetType() == kTemplateFighter) return static_cast<const fighter_template*>(tmpl)->Side;
  if (tmpl->GetType() == kTemplateScout) return static_cast<const scout_template*>(tmpl)->Side;
  return 0;
}

game_object* CreateFighter(const object_template* tmpl, world* w, uint32_t) {
  fighter* const f = NewObject<fighter>(tmpl, w);
  // OnMessage steers and thrusts only in the idle and leaving states, so a new fighter has to
  // start idle.
  if (f != nullptr) f->State = STATE_IDLE;
  return f;
}

bool fighter::CopyFighter(const fighter& other) {
  WantedHeading = other.WantedHeading;
  FireCooldown = other.FireCooldown;
  Thrusting = other.Thrusting;
  return true;
}

game_object* fighter::Clone() const {
  fighter* const copy = CloneObject(*this);
  if (copy != nullptr) copy->CopyFighter(*this);
  return copy;
}

uint8_t fighter::Save(record_writer& out) const {
  if (!out.WriteU32(1) || game_object::Save(out) != 0) return 255;
  const bool ok = out.WriteF32(WantedHeading) && out.WriteI32(FireCooldown) && out.WriteI32(Thrusting);
  return ok ? 0 : 255;
}

// The base record must load first: it restores the rotation from which Heading() supplies the
// fallback. Its own 6 becomes 255, so 6 here means an unknown fighter version.
uint8_t fighter::Load(record_reader& in) {
  uint32_t version = 0;
  if (!in.ReadU32(&version)) return 255;
  if (version != 1) return 6;
  if (game_object::Load(in) != 0) return 255;
  return LoadFighterFields(in);
}

uint8_t fighter::LoadFighterFields(record_reader& in) {
  float heading = 0;
  int32_t cooldown = 0, thrusting = 0;
  if (!in.ReadF32(&heading) || !in.ReadI32(&cooldown) || !in.ReadI32(&thrusting)) return 255;
  // A stored heading can be anything; an infinite one would never reduce and
  // would reach the physics as an infinite torque.
  WantedHeading = ReduceHeading(heading, Heading());
  FireCooldown = ClampCountdown(cooldown);
  Thrusting = thrusting != 0 ? 1 : 0;
  return 0;
}

void fighter::Steer(float gain) {
  if (Body == nullptr) return;
  float err = WantedHeading - Heading();
  // Takes the short way round: wanted 6.0 at heading -0.2 gives 6.2, which becomes -0.08.
  // Heading() lies between -pi/2 and 3 pi/2, so one turn is enough for a wanted heading in [0, 2
  // pi).
  if (err > kPi) err -= kTwoPi;
  if (err < -kPi) err += kTwoPi;
  const dReal* w = dBodyGetAngularVel(Body);
  dBodyAddRelTorque(Body, 0, 0, err * gain - w[2] * kSpinDamping);
}

// Pushes in bursts: thrust switches on below speed 0.3 and off above 0.5, and between the two it
// keeps its last setting. A leaving fighter ignores the switch and is pushed on every tick.
void fighter::Thrust(bool is_scout) {
  if (Body == nullptr) return;
  const double speed = Speed(Body);
  const bool leaving = !is_scout && State == STATE_LEAVING;
  if (Thrusting == 0 && !leaving) {
    if (speed < 0.3) Thrusting = 1;
    return;
  }
  dBodyAddRelForce(Body, is_scout ? -0.004 : -0.02, 0, 0);
  // The masks let exhaust through on every fourth tick, or every eighth for a scout. It appears on
  // the +x side, opposite to the push.
  if ((Tick & (is_scout ? 7 : 3)) == 0) {
    const float d = is_scout ? Template->SizeX + 0.03f : Template->SizeX * 0.5f + 0.05f;
    dVector3 e;
    dBodyGetRelPointPos(Body, d, 0.01, 3.84, e);
    SpawnRecipe(World, is_scout ? RECIPE_SCOUT_EXHAUST : RECIPE_FIGHTER_EXHAUST,
                recipe_site(static_cast<float>(e[0]), static_cast<float>(e[1])));
  }
  if (speed > 0.5) Thrusting = 0;
}

void fighter::TurnAway() {
  WantedHeading += kPi / 2;
  if (!std::isfinite(WantedHeading)) WantedHeading = 0;
  if (WantedHeading >= kTwoPi) WantedHeading = std::fmod(WantedHeading, kTwoPi);
}

bool fighter::TouchesWall(intptr_t other) {
  const game_object* o = reinterpret_cast<const game_object*>(other);
  return o != nullptr && o->Template != nullptr && o->Template->Category() == CATEGORY_WALL;
}

void fighter::DropJoints() {
  // Bounded by the count at the start: a joint that refuses to go (one of a
  // joint group) must not keep the loop turning.
  const int n = dBodyGetNumJoints(Body);
  for (int i = 0; i < n; ++i) {
    // Index 0 each time, because destroying a joint takes it off the body's list and another one
    // moves up.
    dJointID j = dBodyGetJoint(Body, 0);
    if (j == nullptr) break;
    dJointDestroy(j);
  }
}

intptr_t fighter::OnMessage(int32_t message, intptr_t, intptr_t p2) {
  switch (message) {
    case OBJECT_TICK:
      Tick += 1;
      if (State == STATE_DYING) {
        // The last key StartDying adds is at tick 30, so tick 31 ends the animation.
        if (UpdateKeys()) State = STATE_FINISHED;
      } else if (State == STATE_IDLE || State == STATE_LEAVING) {
        if (State == STATE_IDLE && Tick > kTowTicks) {
          if (Body != nullptr) DropJoints();
          State = STATE_LEAVING;
        }
        Steer(kFighterGain);
        Thrust(false);
      }
      return 0;
    case OBJECT_CONTACT:
      if (State == STATE_LEAVING || TouchesWall(p2)) return 1;
      TurnAway();
      return 0;
    case OBJECT_HIT:
      // A hit while dying is ignored; it would restart the fade and score again.
      if (State != STATE_DYING) Explode();
      return 0;
    // Without this, Steer would turn the craft back to its old heading.
    case OBJECT_ROTATED: WantedHeading = Heading(); return 0;
    default: return 0;
  }
}

void fighter::StartDying() {
  State = STATE_DYING;
  Tick = 0;
  AppendKey(this, Colour, 1.3f, 0);
  AppendKey(this, 0x00FFFFFF, 1.0f, 30);
  UpdateKeys();
}

void fighter::FinishExplosion() {
  const dReal* p = GetPosition();
  PlayWorldSound3D(World, SOUND_EXPLOSION2, static_cast<float>(p[0]), static_cast<float>(p[1]),
                   static_cast<float>(p[2]), 1);
  AddGameScore(World, kExplosionPoints);
}

void fighter::Explode() {
  StartDying();
  const dReal* pos = GetPosition();
  const float px = static_cast<float>(pos[0]), py = static_cast<float>(pos[1]);
  recipe_site at(px, py);
  at.Source = this;
  // Eight directions 45 degrees apart, with Turn one step ahead of Angle: k = 2 gives 90 and 135
  // degrees.
  for (int k = 8; k >= 1; --k) {
    at.Angle = static_cast<float>(k) * kPi / 4;
    at.Turn = static_cast<float>(k + 1) * kPi / 4;
    SpawnRecipe(World, RECIPE_FIGHTER_RING, at);
    SpawnRecipe(World, RECIPE_FIGHTER_DEBRIS, at);
  }
  FinishExplosion();
}
