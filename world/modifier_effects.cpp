// The sixteen capsule effects, one row each, and the changes their rows name:
// what they do to the balls, the bat and the game, with the sparks each
// changed object throws. Balls an effect leaves alone get no sparks and keep
// their keys.
#include <cmath>

#include "engine/math3d.h"
#include "world/ball.h"
#include "world/bat.h"
#include "world/game.h"
#include "world/modifier.h"
#include "world/score.h"
#include "world/sound_slots.h"
#include "world/spawn_effects.h"
#include "world/spawn_recipes.h"
#include "world/world.h"

namespace {

ball* AsBall(game_object* o) {
  return o->GetType() == kTypeBall && o->Body != nullptr ? static_cast<ball*>(o) : nullptr;
}

// Both cooldowns to 1, then a fire message: the bat lets go of its held balls
// without firing its cannon or launcher.
void ReleaseBat(bat* b) {
  b->CooldownA = 1;
  b->CooldownB = 1;
  b->OnMessage(OBJECT_FIRE, 0, 0);
}

// Rotation about z toward the direction (x, y); angle 0 for a ball at rest,
// which has no direction to point the sparks along.
void TurnToward(game_object* o, double x, double y) {
  if (o == nullptr) return;
  const double angle = (x == 0 && y == 0) ? 0.0 : std::atan2(y, x);
  dMatrix3 r;
  dRFromAxisAndAngle(r, 0, 0, 1, angle);
  o->SetRotation(r);
}

// A streak of five sparks ahead of the ball, lighting up from the ball
// outward; they point along its path when it speeds up, against it when it
// slows down.
void SpeedSparks(const modifier_effect_row& e, ball* b) {
  const dReal* p = b->GetPosition();
  const dReal* v = dBodyGetLinearVel(b->Body);
  const float vx = static_cast<float>(v[0]), vy = static_cast<float>(v[1]);
  const float length = std::sqrt(vx * vx + vy * vy);
  const float dx = length > 0 ? vx / length * 0.2f : 0.0f;
  const float dy = length > 0 ? vy / length * 0.2f : 0.0f;
  const double aim = e.Speed > 0 ? 1.0 : -1.0;
  for (int i = 5; i >= 1; --i) {
    const int k = 5 - i;
    recipe_site at(static_cast<float>(p[0]) + i * dx, static_cast<float>(p[1]) + i * dy);
    at.Vx = vx;
    at.Vy = vy;
    at.Colour = static_cast<uint32_t>(0xFA - 0x32 * k) << 24;
    at.Scale = static_cast<float>(i);
    at.TickShift = 12 - 3 * k;
    TurnToward(SpawnRecipe(b->World, e.Sparks, at), aim * v[0], aim * v[1]);
  }
  ReplaceKeys(b, e.Flash);
}

void RingSparks(const modifier_effect_row& e, ball* b) {
  const spark_ring& ring = e.Ring;
  const dReal* p = b->GetPosition();
  const dReal* v = dBodyGetLinearVel(b->Body);
  const float px = static_cast<float>(p[0]), py = static_cast<float>(p[1]);
  const float vx = static_cast<float>(v[0]), vy = static_cast<float>(v[1]);
  for (int i = ring.Count; i >= 1; --i) {
    const float a = static_cast<float>(i) * ring.Multiple * kPi / ring.Divisor;
    const float d = a + ring.Aside;
    recipe_site at(px, py);
    if (ring.Reach != 0) {
      at.X += ring.Reach * std::sin(d);
      at.Y += ring.Reach * std::cos(d);
    }
    at.Turn = a + ring.Turn;
    at.Vx = vx + ring.Out * std::sin(d);
    at.Vy = vy + ring.Out * std::cos(d);
    SpawnRecipe(b->World, e.Sparks, at);
  }
  ReplaceKeys(b, e.Flash);
}

void ChangeBallSpeed(const modifier_effect_row& e, world* w, bat*) {
  for (game_object* o = w->Objects.Begin(); o != w->Objects.End(); o = o->Next) {
    ball* const b = AsBall(o);
    if (b == nullptr) continue;
    const bool within = e.Speed > 0 ? b->Speed <= e.SpeedLimit : b->Speed >= e.SpeedLimit;
    if (!within) continue;
    b->Speed += e.Speed;
    SpeedSparks(e, b);
  }
}

void SplitBalls(const modifier_effect_row&, world* w, bat* catcher) {
  // Backward from the last ball that is already there, so the copies
  // (appended at the end) are never split again.
  for (game_object* o = w->Objects.Back(); o != w->Objects.End(); o = o->Prev) {
    ball* const b = AsBall(o);
    if (b == nullptr) continue;
    const dReal* p = b->GetPosition();
    game_object* const made = w->Spawn(b->Template, static_cast<float>(p[0]), static_cast<float>(p[1]), kPlayPlaneZ, 0);
    ball* const copy = made != nullptr ? AsBall(made) : nullptr;
    if (copy == nullptr) continue;
    copy->SetKind(b->Kind);
    copy->Speed = b->Speed;
  }
  ReleaseBat(catcher);
}

void AddSpareBall(const modifier_effect_row&, world* w, bat*) {
  game* const g = GameOfWorld(w);
  if (g != nullptr) g->SpareBalls += 1;
}

void ChangeBatSize(const modifier_effect_row& e, world*, bat* b) {
  const bool within = e.Step > 0 ? b->SizeLevel < e.StepLimit : b->SizeLevel > e.StepLimit;
  if (within) b->SetSize(b->SizeLevel + e.Step);
  const dReal* p = b->GetPosition();
  const float px = static_cast<float>(p[0]), py = static_cast<float>(p[1]);
  for (int side = 0; side < 2; ++side) {
    // Sparks fly right on side 0 and left on side 1; a reach starts them at
    // the ends, so that they close in on the bat.
    float x = px;
    if (e.Reach != 0) x = side == 0 ? px - e.Reach : px + e.Reach;
    for (int i = 3; i >= 1; --i) {
      const float speed = 0.2f + 0.3f * static_cast<float>(i);
      recipe_site at(x, py);
      at.Vx = side == 0 ? speed : -speed;
      game_object* const s = SpawnRecipe(b->World, e.Sparks, at);
      if (side == 1) SetEulerZ(s, kPi);
    }
  }
  ReleaseBat(b);
  ReplaceKeys(b, e.Flash);
  b->UpdateKeys();
}

void SetMagnet(const modifier_effect_row&, world*, bat* b) { b->Magnet = 1; }

void MountWeapon(const modifier_effect_row& e, world*, bat* b) {
  if (b->WeaponA == WEAPON_NONE || b->WeaponB == e.Weapon) {
    b->WeaponA = e.Weapon;
  } else {
    b->WeaponB = e.Weapon;
  }
  ReplaceKeys(b, e.Flash);
  b->UpdateKeys();
}

void ChangeBallKind(const modifier_effect_row& e, world* w, bat*) {
  for (game_object* o = w->Objects.Begin(); o != w->Objects.End(); o = o->Next) {
    ball* const b = AsBall(o);
    if (b == nullptr || b->Kind < BALL_NORMAL || b->Kind > BALL_COMET) continue;
    const int32_t kind = e.NewKind[b->Kind - 1];
    if (kind == b->Kind) continue;
    b->SetKind(kind);
    RingSparks(e, b);
  }
}

void AddSatellite(const modifier_effect_row& e, world* w, bat*) {
  for (game_object* o = w->Objects.Begin(); o != w->Objects.End(); o = o->Next) {
    ball* const b = AsBall(o);
    if (b == nullptr || b->Satellites >= e.StepLimit) continue;
    b->Satellites += e.Step;
    RingSparks(e, b);
  }
}

// The ball rings: nine sparks out from a growing ball, nine closing in on a
// shrinking one, four closing in on a cube, eight out from a blade, comet or
// satellite ball.
constexpr spark_ring kGrowRing = {9, 2, 9, 0, -kPi / 2, 0, 0.8f};
constexpr spark_ring kShrinkRing = {9, 2, 9, 0, kPi / 2, 1, -0.8f};
constexpr spark_ring kCubeRing = {4, 1, 2, kPi / 4, -kPi / 4, 1, -0.8f};
constexpr spark_ring kPowerRing = {8, 1, 4, 0, 0, 0, -0.8f};

constexpr recipe_keys kPowerFlash = {{0xFF00FF00, 3.0f, 0}, {0xFFFFFFFF, 1.0f, 15}};
constexpr recipe_keys kSpeedFlash = {{0xFFFFFFFF, 0.1f, 0}, {0xFFFFFFFF, 1.0f, 15}};
constexpr recipe_keys kWeaponFlash = {{0xFF00FF00, 0.2f, 0}, {0xFF00FF00, 1.3f, 20}, {0xFFFFFFFF, 1.0f, 30}};

}  // namespace

// Columns: kind, text row, sound slot, good, change; then what the change reads:
// speed and its limit, step and its limit, weapon, new ball kinds, sparks,
// ring, reach, flash.
// clang-format off
const modifier_effect_row kModifierEffects[16] = {
    {KIND_MODIFIER_INCREASE_BALL_SPEED, 8, SOUND_EFFECT1, false, ChangeBallSpeed, 0.5f, 3.5f, 0, 0,
     WEAPON_NONE, {}, RECIPE_SPEED_UP_SPARK, {}, 0, kSpeedFlash},
    {KIND_MODIFIER_DECREASE_BALL_SPEED, 9, SOUND_EFFECT2, true, ChangeBallSpeed, -0.5f, 1.0f, 0, 0,
     WEAPON_NONE, {}, RECIPE_SLOW_DOWN_SPARK, {}, 0, kSpeedFlash},
    {KIND_MODIFIER_BALL_SPLIT, 10, SOUND_EFFECT6, true, SplitBalls},
    {KIND_MODIFIER_EXTRA_BALL, 11, SOUND_EFFECT9, true, AddSpareBall},
    {KIND_MODIFIER_INCREASE_BAT_SIZE, 12, SOUND_EFFECT3, true, ChangeBatSize, 0, 0, 1, kBatMaxSize,
     WEAPON_NONE, {}, RECIPE_BAT_GROW_SPARK, {}, 0,
     {{0xFF00FF00, 1.2f, 0}, {0xFFFFFFFF, 1.0f, 30}}},
    {KIND_MODIFIER_DECREASE_BAT_SIZE, 13, SOUND_EFFECT4, false, ChangeBatSize, 0, 0, -1,
     kBatMinSize, WEAPON_NONE, {}, RECIPE_BAT_SHRINK_SPARK, {}, 1.2f,
     {{0xFFFF0000, 0.8f, 0}, {0xFFFFFFFF, 1.0f, 30}}},
    {KIND_MODIFIER_BAT_MAGNET, 14, SOUND_EFFECT15, true, SetMagnet},
    {KIND_MODIFIER_BAT_CANNON, 15, SOUND_EFFECT7, true, MountWeapon, 0, 0, 0, 0, WEAPON_CANNON, {},
     RECIPE_COUNT, {}, 0, kWeaponFlash},
    {KIND_MODIFIER_BAT_LAUNCHER, 16, SOUND_EFFECT10, true, MountWeapon, 0, 0, 0, 0,
     WEAPON_LAUNCHER, {}, RECIPE_COUNT, {}, 0, kWeaponFlash},
    // Small and cube balls return to normal.
    {KIND_MODIFIER_BIG_BALL, 18, SOUND_EFFECT16, true, ChangeBallKind, 0, 0, 0, 0, WEAPON_NONE,
     {BALL_BIG, BALL_NORMAL, BALL_BIG, BALL_NORMAL, BALL_BLADE, BALL_COMET},
     RECIPE_GREEN_RING_SPARK, kGrowRing, 0, {{0xFFFFFFFF, 2.0f, 0}, {0xFFFFFFFF, 1.0f, 15}}},
    // Big, blade and comet balls return to normal.
    {KIND_MODIFIER_SMALL_BALL, 19, SOUND_EFFECT17, false, ChangeBallKind, 0, 0, 0, 0, WEAPON_NONE,
     {BALL_SMALL, BALL_SMALL, BALL_NORMAL, BALL_CUBE, BALL_NORMAL, BALL_NORMAL},
     RECIPE_RED_RING_SPARK, kShrinkRing, 0, {{0xFFFFFFFF, 0.4f, 0}, {0xFFFFFFFF, 1.0f, 15}}},
    {KIND_MODIFIER_BALL_CUBE, 20, SOUND_EFFECT5, false, ChangeBallKind, 0, 0, 0, 0, WEAPON_NONE,
     {BALL_CUBE, BALL_CUBE, BALL_CUBE, BALL_CUBE, BALL_CUBE, BALL_CUBE},
     RECIPE_RED_RING_SPARK, kCubeRing, 0, {{0xFFFF0000, 3.0f, 0}, {0xFFFFFFFF, 1.0f, 15}}},
    {KIND_MODIFIER_BALL_BLADE, 21, SOUND_EFFECT8, true, ChangeBallKind, 0, 0, 0, 0, WEAPON_NONE,
     {BALL_BLADE, BALL_BLADE, BALL_BLADE, BALL_BLADE, BALL_BLADE, BALL_BLADE},
     RECIPE_GREEN_RING_SPARK, kPowerRing, 0, kPowerFlash},
    {KIND_MODIFIER_BALL_COMET, 22, SOUND_EFFECT8, true, ChangeBallKind, 0, 0, 0, 0, WEAPON_NONE,
     {BALL_COMET, BALL_COMET, BALL_COMET, BALL_COMET, BALL_COMET, BALL_COMET},
     RECIPE_GREEN_RING_SPARK, kPowerRing, 0, kPowerFlash},
    {KIND_MODIFIER_BALL_SATELLITE, 23, SOUND_EFFECT8, true, AddSatellite, 0, 0, 1,
     ball::kMaxSatellites, WEAPON_NONE, {}, RECIPE_GREEN_RING_SPARK, kPowerRing, 0, kPowerFlash},
    {KIND_MODIFIER_BAT_FLAMETHROWER, 17, SOUND_EFFECT10, true, MountWeapon, 0, 0, 0, 0,
     WEAPON_FLAMETHROWER, {}, RECIPE_COUNT, {}, 0, kWeaponFlash},
};
// clang-format on
