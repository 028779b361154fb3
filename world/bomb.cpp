#include "world/bomb.h"

#include <cmath>

#include "engine/random.h"
#include "world/decorations.h"
#include "world/record_io.h"
#include "world/score.h"
#include "world/sound_sink.h"
#include "world/spawn_effects.h"
#include "world/spawn_kit.h"
#include "world/world.h"

namespace {

constexpr float kEffectZ = 3.2f;
constexpr float kFogZ = 4.48f;  // behind the play plane

float Spread(float spread) { return static_cast<float>(Rand()) * 2.0f * spread / 32767.0f - spread; }

}  // namespace

game_object* CreateBomb(const object_template* tmpl, world* w, uint32_t) {
  return NewObject<bomb>(tmpl, w);
}

uint8_t bomb::Save(record_writer& out) const { return SaveVersioned(out); }
uint8_t bomb::Load(record_reader& in) { return LoadVersioned(in); }

intptr_t bomb::OnMessage(int32_t message, intptr_t, intptr_t) {
  switch (message) {
    case OBJECT_CONTACT:
      OnMessage(OBJECT_HIT, 0, 0);
      break;
    case OBJECT_HIT:
      if (State != STATE_DYING) Light();
      break;
    case OBJECT_TICK:
      Tick += 1;
      if (State == STATE_DYING) {
        if (UpdateKeys()) State = STATE_FINISHED;
        if (Tick == kFuseSteps) Blast();
      }
      break;
    default:
      break;
  }
  return 0;
}

void bomb::Light() {
  State = STATE_DYING;
  Tick = 0;
  AppendKey(this, Colour, 1.1f, 0);
  AppendKey(this, 0x00FFFFFF, 1.0f, 30);

  float x, y;
  for (int32_t e = 190; e >= 150; e -= 20) {
    RandomPoint(this, &x, &y);
    game_object* const smoke = SpawnKindAt(World, 0x407, x, y, kEffectZ);
    AppendKey(smoke, 0x0AFFFFFF, 0.3f, e - 150);
    AppendKey(smoke, 0xC8FFFFFF, 1.0f, e - 120);
    AppendKey(smoke, 0x00FFFFFF, 3.0f, e);
    SetRandomRotation(smoke);
  }
  for (int32_t e = 290; e >= 250; e -= 20) {
    const uint32_t kind = 0x416 + static_cast<uint32_t>(RandIndex(2));
    RandomPoint(this, &x, &y);
    game_object* const flame = SpawnKindAt(World, kind, x, y, kEffectZ);
    AppendKey(flame, 0x0AFFFFFF, 0.3f, e - 250);
    AppendKey(flame, 0xC8FFFFFF, 1.0f, e - 220);
    AppendKey(flame, 0x00FF0000, 3.0f, e);
    SetRandomRotation(flame);
    const float vx = Spread(0.1f);
    const float vy = Spread(0.1f);
    SetPlanarVelocity(flame, vx, vy);
  }
  for (int i = 0; i < 2; ++i) {
    RandomPoint(this, &x, &y);
    game_object* const cloud = SpawnKindAt(World, 0x405, x, y, kFogZ);
    SetShownKind(cloud, 0x706);
    AppendKey(cloud, 0xC8FFFFFF, 0.3f, 0);
    AppendKey(cloud, 0x00FFFFFF, 1.0f, 300);
    SetRandomRotation(cloud);
    const float vx = Spread(0.2f);
    const float vy = Spread(0.2f);
    SetPlanarVelocity(cloud, vx, vy);
  }
  RandomPoint(this, &x, &y);
  game_object* const flash = SpawnKindAt(World, 0x40e, x, y, kEffectZ);
  AppendKey(flash, 0x00FFFFFF, 0.1f, 10);
  AppendKey(flash, 0xFAFFFFFF, 2.0f, 15);
  AppendKey(flash, 0x96FFFFFF, 0.1f, 30);
  SetRandomRotation(flash);
}

void bomb::Blast() {
  const float* b = Bounds;
  object_vector found;
  query_box box;
  box.Set(b[0] - kHitMargin, b[2] - kHitMargin, b[4], b[1] + kHitMargin, b[3] + kHitMargin, b[5]);
  World->Grid.Query(box, found);
  for (game_object* o : found) {
    if (o != this && o->Template != nullptr && o->Template->IsBlastable()) {
      o->OnMessage(OBJECT_HIT, 255, 0);
    }
  }

  // The query clips its box in place: build the wider one afresh.
  const dReal* p = GetPosition();
  const double px = p[0], py = p[1], pz = p[2];
  box.Set(b[0] - kPushMargin, b[2] - kPushMargin, b[4], b[1] + kPushMargin, b[3] + kPushMargin, b[5]);
  World->Grid.Query(box, found);
  for (game_object* o : found) {
    if (o == this || o->Body == nullptr || o->Template == nullptr) continue;
    const uint32_t category = o->Template->Category();
    if (category == CATEGORY_PARTICLE || category == CATEGORY_DECORATION) continue;
    const dReal* q = o->GetPosition();
    const double dx = q[0] - px, dy = q[1] - py;
    const double length = std::sqrt(dx * dx + dy * dy);
    // An object at the bomb's own centre has no direction to be pushed in.
    if (!(length > 0.0) || !std::isfinite(length)) continue;
    dBodyAddForce(o->Body, dx / length, dy / length, 0);
  }
  found.FreeBuffer();

  PlayWorldSound3D(World, SOUND_EXPLOSION1 + RandIndex(2), static_cast<float>(px),
                   static_cast<float>(py), static_cast<float>(pz), 1);
}
