#include "world/spawn_kit.h"

#include <ode/ode.h>

#include "engine/random.h"
#include "world/game_object.h"
#include "world/world.h"
#include "world/world_sink.h"

world_sink* g_world_sink = nullptr;

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
}

game_object* SpawnKind(world* w, uint32_t kind, float x, float y, float z) {
  if (w == nullptr) return nullptr;
  const object_template* t = w->Templates.Find(kind);
  if (t == nullptr) return nullptr;
  return w->Spawn(t, x, y, z, 0);
}

void AppendKey(game_object* o, uint32_t colour, float scale, int32_t tick) {
  if (o != nullptr) o->Keys.PushBack(key_frame(tick, colour, scale));
}

void SetTurn(game_object* o, float angle) {
  if (o == nullptr) return;
  dMatrix3 r;
  dRFromEulerAngles(r, 0, 0, angle);
  o->SetRotation(r);
}

void SetRandomTurn(game_object* o) {
  if (o == nullptr) return;
  SetTurn(o, static_cast<float>(Rand()) * kTwoPi / 32767.0f);
}

void SetVelocity(game_object* o, float vx, float vy) {
  if (o != nullptr && o->Body != nullptr) dBodySetLinearVel(o->Body, vx, vy, 0);
}

void SetSpin(game_object* o, float wz) {
  if (o != nullptr && o->Body != nullptr) dBodySetAngularVel(o->Body, 0, 0, wz);
}

void RandomPoint(const game_object* o, float* x, float* y) {
  const float* b = o->Bounds;
  const float r1 = static_cast<float>(Rand());
  const float r2 = static_cast<float>(Rand());
  *x = b[0] + r1 * (b[1] - b[0]) / 32767.0f;
  *y = b[2] + r2 * (b[3] - b[2]) / 32767.0f;
}

void ApplyKeys(game_object* o) {
  if (o != nullptr) o->UpdateKeys();
}

void SinkSound(int32_t slot) {
  if (g_world_sink != nullptr) g_world_sink->PlaySound(slot);
}

void SinkSound3D(int32_t slot, float x, float y, float z) {
  if (g_world_sink != nullptr) g_world_sink->PlaySound3D(slot, x, y, z);
}

void SinkScore(int32_t points) {
  if (g_world_sink != nullptr) g_world_sink->AddScore(points);
}

void SetShownKind(game_object* o, uint32_t kind) {
  if (o == nullptr || o->GetType() != kTypeImageParticle) return;
  (void)kind;  // connected once the image particle class is in
}
