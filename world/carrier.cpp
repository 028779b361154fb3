#include "world/carrier.h"

#include <cmath>

#include "world/record_io.h"
#include "world/score.h"
#include "world/sound_sink.h"
#include "world/spawn_effects.h"
#include "world/spawn_kit.h"
#include "world/templates.h"
#include "world/world.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kEffectZ = 3.2f;

}  // namespace

game_object* CreateCarrier(const object_template* tmpl, world* w, uint32_t) {
  carrier* const c = NewObject<carrier>(tmpl, w);
  if (c != nullptr) c->Damage = 0;
  return c;
}

uint8_t carrier::Save(record_writer& out) const {
  if (!out.WriteU32(1)) return 255;
  return brick::Save(out) == 0 ? 0 : 255;
}

uint8_t carrier::Load(record_reader& in) {
  uint32_t version = 0;
  if (!in.ReadU32(&version)) return 255;
  if (version != 1) return 6;
  return brick::Load(in) == 0 ? 0 : 255;
}

game_object* carrier::Clone() const {
  carrier* const copy = CloneObject(*this);
  if (copy != nullptr) CopyBrickFields(*copy);
  return copy;
}

intptr_t carrier::OnMessage(int32_t message, intptr_t p1, intptr_t p2) {
  if (message == OBJECT_TICK && Tick % kLaunchTicks == 0) Launch();
  if (message == OBJECT_HIT && State != STATE_DYING &&
      static_cast<int64_t>(Damage) + static_cast<int64_t>(p1) >= HitPoints()) {
    Break();
    return 0;
  }
  return brick::OnMessage(message, p1, p2);
}

void carrier::Launch() {
  if (Body == nullptr || Template == nullptr || Template->GetType() != kTemplateCarrier) return;
  const uint32_t kind = static_cast<const carrier_template*>(Template)->LaunchedKind;
  dVector3 m;
  dBodyGetRelPointPos(Body, -Template->SizeX - 0.05, 0, 0, m);
  game_object* const craft =
      SpawnKindAt(World, kind, static_cast<float>(m[0]), static_cast<float>(m[1]), kPlayPlaneZ);
  AppendKey(craft, 0x00FFFFFF, 0.1f, 0);
  AppendKey(craft, 0xFFFFFFFF, 1.0f, 30);
}

void carrier::Break() {
  State = STATE_DYING;
  Tick = 0;
  Keys.Clear();
  AppendKey(this, 0xFFFFFFFF, 1.2f, 0);
  AppendKey(this, 0x00FFFFFF, 1.0f, 30);
  const dReal* pos = GetPosition();
  const float px = static_cast<float>(pos[0]), py = static_cast<float>(pos[1]);
  const float pz = static_cast<float>(pos[2]);

  game_object* const glow = SpawnKindAt(World, 0x405, px, py, kEffectZ);
  SetShownKind(glow, 0x734);
  AppendKey(glow, 0xFAFF0000, 0.3f, 0);
  AppendKey(glow, 0x00FF0000, 11.0f, 100);
  ApplyKeys(glow);

  for (int32_t c = 40; c >= 2; c -= 2) {
    game_object* const spark = SpawnKindAt(World, 0x42c, px, py, kEffectZ);
    SetRandomRotation(spark);
    for (int32_t i = 0; i < 20; ++i) {
      AppendKey(spark, 0xFAFFFFFF, 1.0f, c + 10 * i);
      AppendKey(spark, 0xFAFFFFFF, 0.1f, c + 10 * i + 10);
    }
    ApplyKeys(spark);
    SetRandomPlanarVelocity(spark, 0.4f);
    SetSpinZ(spark, 2.0f);
  }

  for (int k = 8; k >= 1; --k) {
    const float a = static_cast<float>(k) * kPi / 4;
    game_object* const smoke = SpawnKindAt(World, 0x407, px, py, kEffectZ);
    SetRandomRotation(smoke);
    AppendKey(smoke, 0x00FFFFFF, 1.0f, 0);
    AppendKey(smoke, 0x96FFFFFF, 1.0f, 10);
    AppendKey(smoke, 0x96FFFFFF, 3.0f, 70);
    AppendKey(smoke, 0x00FFFFFF, 2.5f, 150);
    ApplyKeys(smoke);
    SetPlanarVelocity(smoke, -0.3f * std::sin(a), -0.3f * std::cos(a));
  }

  PlayWorldSound3D(World, SOUND_EXPLOSION1, px, py, pz, 1);
  AddGameScore(World, kPoints);
}
