#include "world/modifier.h"

#include <cmath>

#include "engine/random.h"
#include "world/bat.h"
#include "world/decorations.h"
#include "world/label_sink.h"
#include "world/game.h"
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
constexpr float kFallSpeed = -0.5f;
constexpr float kFadeFallSpeed = -0.25f;

}  // namespace

const modifier_effect_row kModifierEffects[16] = {
    {0x501, 8, 9, false},    // increase ball speed, "effect1.wav"
    {0x502, 9, 10, true},    // decrease ball speed, "effect2.wav"
    {0x503, 10, 14, true},   // ball split, "effect6.wav"
    {0x504, 11, 17, true},   // extra ball, "effect9.wav"
    {0x505, 12, 11, true},   // increase bat size, "effect3.wav"
    {0x506, 13, 12, false},  // decrease bat size, "effect4.wav"
    {0x507, 14, 23, true},   // bat magnet, "effect15.wav"
    {0x508, 15, 15, true},   // bat cannon, "effect7.wav"
    {0x50d, 16, 18, true},   // bat launcher, "effect10.wav"
    {0x509, 18, 24, true},   // big ball, "effect16.wav"
    {0x50a, 19, 25, false},  // small ball, "effect17.wav"
    {0x50b, 20, 13, false},  // ball cube, "effect5.wav"
    {0x50c, 21, 16, true},   // ball blade, "effect8.wav"
    {0x50e, 22, 16, true},   // ball comet, "effect8.wav"
    {0x50f, 23, 16, true},   // ball satellite, "effect8.wav"
    {0x510, 17, 18, true},   // bat flamethrower, "effect10.wav"
};

game_object* CreateModifier(const object_template* tmpl, world* w, uint32_t) {
  return NewObject<modifier>(tmpl, w);
}

uint8_t modifier::Save(record_writer& out) const { return SaveVersioned(out); }
uint8_t modifier::Load(record_reader& in) { return LoadVersioned(in); }

uint32_t modifier::Effect() const {
  if (Template == nullptr || Template->GetType() != kTemplateModifier) return 0;
  return static_cast<const modifier_template*>(Template)->Effect;
}

intptr_t modifier::OnMessage(int32_t message, intptr_t, intptr_t) {
  if (message == OBJECT_HIT) {
    State = STATE_FINISHED;
    return 0;
  }
  if (message != OBJECT_TICK) return 0;
  Tick += 1;
  if (State == STATE_DYING) {
    if (UpdateKeys()) State = STATE_FINISHED;
    return 0;
  }
  if (UpdateKeys()) Keys.Clear();
  if (Body != nullptr) dBodySetLinearVel(Body, 0, kFallSpeed, 0);
  bat* const catcher = FindBat();
  if (catcher != nullptr) Catch(catcher);
  return 0;
}

bat* modifier::FindBat() const {
  const dReal* p = GetPosition();
  const float r = Template != nullptr ? Template->SizeX : 0.1f;
  const float x = static_cast<float>(p[0]), y = static_cast<float>(p[1]);
  const float z = static_cast<float>(p[2]);
  query_box box;
  box.Set(x - r, y - r, z - r, x + r, y + r, z + r);
  object_vector found;
  World->Grid.Query(box, found);
  bat* catcher = nullptr;
  for (game_object* o : found) {
    if (o->GetType() == kTypeBat) {
      catcher = static_cast<bat*>(o);
      break;
    }
  }
  found.FreeBuffer();
  return catcher;
}

void modifier::Catch(bat* catcher) {
  const uint32_t effect = Effect();
  const bool known = effect >= 1 && effect <= 16;
  if (known) {
    ApplyEffect(effect, catcher);
    PlayWorldSound(World, kModifierEffects[effect - 1].SoundSlot, 1);
  }
  FadeOut();
  const dReal* p = GetPosition();
  const bool good = known && kModifierEffects[effect - 1].Good;
  if (known) ShowFloatingLabel(World, kModifierEffects[effect - 1].TextRow);
  Burst(good, static_cast<float>(p[0]), static_cast<float>(p[1]));
  if (good) AddGameScore(World, kGoodPoints);
}

void modifier::ApplyEffect(uint32_t effect, bat* catcher) {
  switch (effect) {
    case EFFECT_INCREASE_BALL_SPEED:
    case EFFECT_DECREASE_BALL_SPEED:
      ChangeBallSpeeds(World, effect);
      break;
    case EFFECT_BALL_SPLIT:
      SplitBalls(World);
      ReleaseBat(catcher);
      break;
    case EFFECT_EXTRA_BALL: {
      game* const g = GameOfWorld(World);
      if (g != nullptr) g->SpareBalls += 1;
      break;
    }
    case EFFECT_INCREASE_BAT_SIZE:
    case EFFECT_DECREASE_BAT_SIZE:
      ChangeBatSize(catcher, effect);
      break;
    case EFFECT_BAT_MAGNET:
      catcher->Magnet = 1;
      break;
    case EFFECT_BAT_CANNON:
      MountWeapon(catcher, WEAPON_CANNON);
      break;
    case EFFECT_BAT_LAUNCHER:
      MountWeapon(catcher, WEAPON_LAUNCHER);
      break;
    case EFFECT_BAT_FLAMETHROWER:
      MountWeapon(catcher, WEAPON_FLAMETHROWER);
      break;
    default:
      ChangeBalls(World, effect);
      break;
  }
}

void modifier::FadeOut() {
  if (Body != nullptr) dBodySetLinearVel(Body, 0, kFadeFallSpeed, 0);
  State = STATE_DYING;
  Tick = 0;
  const uint32_t colour = Colour;
  Keys.Clear();
  AppendKey(this, colour, 1.0f, 0);
  AppendKey(this, 0x00FFFFFF, 3.0f, 30);
}

void modifier::Burst(bool good, float x, float y) {
  for (int i = 8; i >= 1; --i) {
    const float a = static_cast<float>(i) * kPi / 4;
    const float s = std::sin(a), c = std::cos(a);
    if (good) {
      game_object* ring = SpawnKindAt(World, 0x42a, x, y, kEffectZ);
      SetEulerZ(ring, a);
      AppendKey(ring, 0x0000FF00, 1.0f, 0);
      AppendKey(ring, 0xFF00FF00, 1.0f, 10);
      AppendKey(ring, 0xFF00FF00, 3.0f, 70);
      AppendKey(ring, 0x00000000, 0.5f, 100);
      ApplyKeys(ring);
      SetPlanarVelocity(ring, -0.3f * s, -0.3f * c);
      SetSpinZ(ring, 1.0f);
      game_object* glow = SpawnKindAt(World, 0x42b, x, y, kEffectZ);
      SetEulerZ(glow, a + kPi / 2);
      AppendKey(glow, 0x0000FFFF, 1.0f, 0);
      AppendKey(glow, 0xFF00FFFF, 1.0f, 10);
      AppendKey(glow, 0x0000FFFF, 4.0f, 100);
      ApplyKeys(glow);
      SetPlanarVelocity(glow, -0.3f * s, -0.3f * c);
      SetSpinZ(glow, 2.5f);
    } else {
      game_object* ring = SpawnKindAt(World, 0x422, x, y, kEffectZ);
      SetEulerZ(ring, a + kPi);
      AppendKey(ring, 0x00FFFFFF, 1.0f, 0);
      AppendKey(ring, 0xFFFFFFFF, 1.0f, 10);
      AppendKey(ring, 0xFFFFFFFF, 4.0f, 70);
      AppendKey(ring, 0x00FFFFFF, 3.5f, 100);
      ApplyKeys(ring);
      SetPlanarVelocity(ring, -0.2f * s, -0.2f * c);
      SetSpinZ(ring, 2.0f);
      game_object* shard = SpawnKindAt(World, 0x42c, x + s, y + c, kEffectZ);
      SetEulerZ(shard, a + kPi / 2);
      AppendKey(shard, 0x00FFFFFF, 1.0f, 0);
      AppendKey(shard, 0xFFFFFFFF, 1.0f, 10);
      AppendKey(shard, 0x00FFFFFF, 8.0f, 100);
      ApplyKeys(shard);
      SetPlanarVelocity(shard, -0.5f * s, -0.5f * c);
      SetSpinZ(shard, 2.5f);
    }
  }
  game_object* flash = SpawnKindAt(World, good ? 0x413 : 0x40e, x, y, kEffectZ);
  AppendKey(flash, 0x00FFFFFF, 0.1f, 0);
  AppendKey(flash, 0xFAFFFFFF, good ? 8.0f : 4.0f, 15);
  AppendKey(flash, 0x96FFFFFF, 0.1f, 40);
  // One draw per catch, spawned or not.
  SetEulerZ(flash, RandomRange(0.0f, 2.0f * kPi));
}
