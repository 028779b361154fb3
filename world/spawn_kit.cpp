/*
 * Finishing touches for spawned effects, working directly on an object's bounds, keys and shown
 * kind.
 */
#include "world/spawn_kit.h"

#include "engine/random.h"
#include "world/particle.h"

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

void SetShownKind(game_object* o, uint32_t kind) {
  // The cast below is unchecked, so the type value must be tested first.
  if (o == nullptr || o->GetType() != kTypeImageParticle) return;
  static_cast<image_particle*>(o)->ShownKind = kind;
}
