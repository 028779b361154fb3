/*
 * Small helpers that effects chain on a fresh spawn; the null checks sit here so that callers can
 * pass a failed spawn straight on.
 */
#include "world/spawn_effects.h"

#include <cmath>

#include "engine/math3d.h"
#include "engine/random.h"
#include "world/game_object.h"
#include "world/world.h"

game_object* SpawnKindAt(world* w, uint32_t kind, float x, float y, float z) {
  if (w == nullptr) return nullptr;
  return w->Spawn(w->Templates.Find(kind), x, y, z, 0);
}

void AppendKey(game_object* object, uint32_t colour, float scale, int32_t tick) {
  // Keys stay in the order of the calls; nothing here sorts them by tick.
  if (object != nullptr) object->Keys.PushBack(key_frame(tick, colour, scale));
}

void SetEulerZ(game_object* object, float angle) {
  if (object == nullptr) return;
  dMatrix3 r;
  dRFromEulerAngles(r, 0, 0, angle);
  object->SetRotation(r);
}

void SetRandomRotation(game_object* object) {
  // Drawn before the null check in SetEulerZ, so a failed spawn uses up the same random number. A
  // draw of 8192 gives about pi / 2.
  const float angle = static_cast<float>(Rand()) * kTwoPi / 32767.0f;
  SetEulerZ(object, angle);
}

void SetSpinZ(game_object* object, float w) {
  if (object != nullptr && object->Body != nullptr) dBodySetAngularVel(object->Body, 0, 0, w);
}

void SetPlanarVelocity(game_object* object, float vx, float vy) {
  if (object != nullptr && object->Body != nullptr) dBodySetLinearVel(object->Body, vx, vy, 0);
}

void HitObject(game_object* target, int32_t damage) {
  if (target != nullptr) target->OnMessage(OBJECT_HIT, damage, 0);
}
