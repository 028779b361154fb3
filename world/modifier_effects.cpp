// The changes the capsule effects make to the balls and the bat, with the
// sparks each changed object throws. Balls an effect leaves alone get no
// sparks and keep their keys.
#include <cmath>

#include "world/ball.h"
#include "world/bat.h"
#include "world/modifier.h"
#include "world/spawn_effects.h"
#include "world/spawn_recipes.h"
#include "world/world.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
void ReplaceKeys(game_object* o, const key_frame& a, const key_frame& b) {
  o->Tick = 0;
  o->Keys.Clear();
  o->Keys.PushBack(a);
  o->Keys.PushBack(b);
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

void SpeedSparks(ball* b, uint32_t effect) {
  const dReal* p = b->GetPosition();
  const dReal* v = dBodyGetLinearVel(b->Body);
  const float vx = static_cast<float>(v[0]), vy = static_cast<float>(v[1]);
  const float length = std::sqrt(vx * vx + vy * vy);
  const float dx = length > 0 ? vx / length * 0.2f : 0.0f;
  const float dy = length > 0 ? vy / length * 0.2f : 0.0f;
  const bool faster = effect == EFFECT_INCREASE_BALL_SPEED;
  const float drag = faster ? 0.5f : 0.25f;
  for (int i = 5; i >= 1; --i) {
    const int k = 5 - i;
    const int32_t t = 12 - 3 * k;
    const uint32_t alpha = static_cast<uint32_t>(0xFA - 0x32 * k) << 24;
    recipe_site at(static_cast<float>(p[0]) + i * dx, static_cast<float>(p[1]) + i * dy);
    at.Vx = drag * vx;
    at.Vy = drag * vy;
    at.Colour = alpha;
    at.Scale = static_cast<float>(i);
    at.TickShift = t;
    game_object* s =
        SpawnRecipe(b->World, faster ? RECIPE_SPEED_UP_SPARK : RECIPE_SLOW_DOWN_SPARK, at);
    if (faster) {
      TurnToward(s, v[0], v[1]);
    } else {
      TurnToward(s, -v[0], -v[1]);
    }
  }
  ReplaceKeys(b, key_frame(0, 0xFFFFFFFF, 0.1f), key_frame(15, 0xFFFFFFFF, 1.0f));
}

// The kind a ball takes under a kind effect; its own kind when it stays.
int32_t NewKind(uint32_t effect, int32_t kind) {
  switch (effect) {
    case EFFECT_BIG_BALL:
      if (kind == BALL_NORMAL) return BALL_BIG;
      if (kind == BALL_SMALL || kind == BALL_CUBE) return BALL_NORMAL;
      return kind;
    case EFFECT_SMALL_BALL:
      if (kind == BALL_NORMAL) return BALL_SMALL;
      if (kind == BALL_BIG || kind == BALL_BLADE || kind == BALL_COMET) return BALL_NORMAL;
      return kind;
    case EFFECT_BALL_CUBE: return BALL_CUBE;
    case EFFECT_BALL_BLADE: return BALL_BLADE;
    case EFFECT_BALL_COMET: return BALL_COMET;
    default: return kind;
  }
}


void RingSparks(ball* b, uint32_t effect) {
  const dReal* p = b->GetPosition();
  const dReal* v = dBodyGetLinearVel(b->Body);
  const float px = static_cast<float>(p[0]), py = static_cast<float>(p[1]);
  const float vx = static_cast<float>(v[0]), vy = static_cast<float>(v[1]);
  const bool green = effect == EFFECT_BIG_BALL || effect >= EFFECT_BALL_BLADE;
  const int n = effect == EFFECT_BALL_CUBE ? 4 : (effect <= EFFECT_SMALL_BALL ? 9 : 8);
  for (int i = n; i >= 1; --i) {
    float x = px, y = py, turn, svx, svy;
    if (effect == EFFECT_BIG_BALL || effect == EFFECT_SMALL_BALL) {
      const float a = static_cast<float>(i) * 2 * kPi / 9;
      if (effect == EFFECT_BIG_BALL) {
        turn = a - kPi / 2;
        svx = vx + 0.8f * std::sin(a);
        svy = vy + 0.8f * std::cos(a);
      } else {
        x += std::sin(a);
        y += std::cos(a);
        turn = a + kPi / 2;
        svx = vx - 0.8f * std::sin(a);
        svy = vy - 0.8f * std::cos(a);
      }
    } else if (effect == EFFECT_BALL_CUBE) {
      const float a = static_cast<float>(i) * kPi / 2;
      const float bb = a + kPi / 4;
      x += std::sin(bb);
      y += std::cos(bb);
      turn = a - kPi / 4;
      svx = vx - 0.8f * std::sin(bb);
      svy = vy - 0.8f * std::cos(bb);
    } else {
      const float a = static_cast<float>(i) * kPi / 4;
      turn = a;
      svx = vx - 0.8f * std::sin(a);
      svy = vy - 0.8f * std::cos(a);
    }
    recipe_site at(x, y);
    at.Turn = turn;
    at.Vx = svx;
    at.Vy = svy;
    SpawnRecipe(b->World, green ? RECIPE_GREEN_RING_SPARK : RECIPE_RED_RING_SPARK, at);
  }
  switch (effect) {
    case EFFECT_BIG_BALL:
      ReplaceKeys(b, key_frame(0, 0xFFFFFFFF, 2.0f), key_frame(15, 0xFFFFFFFF, 1.0f));
      break;
    case EFFECT_SMALL_BALL:
      ReplaceKeys(b, key_frame(0, 0xFFFFFFFF, 0.4f), key_frame(15, 0xFFFFFFFF, 1.0f));
      break;
    case EFFECT_BALL_CUBE:
      ReplaceKeys(b, key_frame(0, 0xFFFF0000, 3.0f), key_frame(15, 0xFFFFFFFF, 1.0f));
      break;
    default:
      ReplaceKeys(b, key_frame(0, 0xFF00FF00, 3.0f), key_frame(15, 0xFFFFFFFF, 1.0f));
      break;
  }
}

ball* AsBall(game_object* o) {
  return o->GetType() == kTypeBall && o->Body != nullptr ? static_cast<ball*>(o) : nullptr;
}

}  // namespace

void ChangeBallSpeeds(world* w, uint32_t effect) {
  const bool faster = effect == EFFECT_INCREASE_BALL_SPEED;
  for (game_object* o = w->Objects.Begin(); o != w->Objects.End(); o = o->Next) {
    ball* const b = AsBall(o);
    if (b == nullptr) continue;
    if (faster ? !(b->Speed <= 3.5f) : !(b->Speed >= 1.0f)) continue;
    b->Speed += faster ? 0.5f : -0.5f;
    SpeedSparks(b, effect);
  }
}

void SplitBalls(world* w) {
  // Backward from the last ball that is already there, so the copies
  // (appended at the end) are never split again.
  for (game_object* o = w->Objects.Back(); o != w->Objects.End(); o = o->Prev) {
    ball* const b = AsBall(o);
    if (b == nullptr) continue;
    const dReal* p = b->GetPosition();
    game_object* const made = w->Spawn(b->Template, static_cast<float>(p[0]),
                                       static_cast<float>(p[1]), kPlayPlaneZ, 0);
    ball* const copy = made != nullptr ? AsBall(made) : nullptr;
    if (copy == nullptr) continue;
    copy->SetKind(b->Kind);
    copy->Speed = b->Speed;
  }
}

void ReleaseBat(bat* b) {
  b->CooldownA = 1;
  b->CooldownB = 1;
  b->OnMessage(OBJECT_FIRE, 0, 0);
}

void ChangeBatSize(bat* b, uint32_t effect) {
  const bool grow = effect == EFFECT_INCREASE_BAT_SIZE;
  if (grow && b->SizeLevel < kBatMaxSize) b->SetSize(b->SizeLevel + 1);
  if (!grow && b->SizeLevel > kBatMinSize) b->SetSize(b->SizeLevel - 1);
  const dReal* p = b->GetPosition();
  const float px = static_cast<float>(p[0]), py = static_cast<float>(p[1]);
  for (int side = 0; side < 2; ++side) {
    // Growing throws the sparks outward from the centre; shrinking throws
    // them inward from both ends.
    const float x = grow ? px : (side == 0 ? px - 1.2f : px + 1.2f);
    for (int i = 3; i >= 1; --i) {
      const float speed = 0.2f + 0.3f * static_cast<float>(i);
      recipe_site at(x, py);
      at.Vx = side == 0 ? speed : -speed;
      game_object* s =
          SpawnRecipe(b->World, grow ? RECIPE_BAT_GROW_SPARK : RECIPE_BAT_SHRINK_SPARK, at);
      if (side == 1) SetEulerZ(s, kPi);
    }
  }
  ReleaseBat(b);
  if (grow) {
    ReplaceKeys(b, key_frame(0, 0xFF00FF00, 1.2f), key_frame(30, 0xFFFFFFFF, 1.0f));
  } else {
    ReplaceKeys(b, key_frame(0, 0xFFFF0000, 0.8f), key_frame(30, 0xFFFFFFFF, 1.0f));
  }
  b->UpdateKeys();
}

void MountWeapon(bat* b, int32_t weapon) {
  if (b->WeaponA == WEAPON_NONE || b->WeaponB == weapon) {
    b->WeaponA = weapon;
  } else {
    b->WeaponB = weapon;
  }
  b->Tick = 0;
  b->Keys.Clear();
  b->Keys.PushBack(key_frame(0, 0xFF00FF00, 0.2f));
  b->Keys.PushBack(key_frame(20, 0xFF00FF00, 1.3f));
  b->Keys.PushBack(key_frame(30, 0xFFFFFFFF, 1.0f));
  b->UpdateKeys();
}

void ChangeBalls(world* w, uint32_t effect) {
  for (game_object* o = w->Objects.Begin(); o != w->Objects.End(); o = o->Next) {
    ball* const b = AsBall(o);
    if (b == nullptr) continue;
    if (effect == EFFECT_BALL_SATELLITE) {
      if (b->Satellites >= ball::kMaxSatellites) continue;
      b->Satellites += 1;
    } else {
      const int32_t kind = NewKind(effect, b->Kind);
      if (kind == b->Kind) continue;
      b->SetKind(kind);
    }
    RingSparks(b, effect);
  }
}
