/*
 * Runs a pickup from its fall to the end of its fade. Ticks drive it: while it falls, each one
 * looks for a bat in the world's grid, and the first one found leads to the effect, the burst and
 * the change to the dying state. From then on ticks just play the fade keys until they run out and
 * the capsule is finished.
 */
#include "world/modifier.h"

#include <cmath>

#include "engine/math3d.h"
#include "world/bat.h"
#include "world/label_sink.h"
#include "world/record_io.h"
#include "world/score.h"
#include "world/sound_sink.h"
#include "world/spawn_effects.h"
#include "world/templates.h"
#include "world/world.h"

namespace {

constexpr float kFallSpeed = -0.5f;
constexpr float kFadeFallSpeed = -0.25f;

}  // namespace

game_object* CreateModifier(const object_template* tmpl, world* w, uint32_t) { return NewObject<modifier>(tmpl, w); }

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
  // Returning here before the bat search keeps a caught capsule from applying its effect twice.
  if (State == STATE_DYING) {
    if (UpdateKeys()) State = STATE_FINISHED;
    return 0;
  }
  if (UpdateKeys()) Keys.Clear();
  // Set anew on each falling tick, so speed gained from gravity or a push does not build up.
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
  // Effects 1 to 16 map to rows 0 to 15. With any other value, such as the 0 of a foreign
  // template, the capsule still fades with the bad burst, but without sound, label or score.
  const modifier_effect_row* const e = effect >= 1 && effect <= 16 ? &kModifierEffects[effect - 1] : nullptr;
  if (e != nullptr) {
    e->Change(*e, World, catcher);
    PlayWorldSound(World, e->SoundSlot, 1);
  }
  FadeOut();
  const dReal* p = GetPosition();
  const bool good = e != nullptr && e->Good;
  if (e != nullptr) ShowFloatingLabel(World, e->TextRow);
  Burst(good, static_cast<float>(p[0]), static_cast<float>(p[1]));
  if (good) AddGameScore(World, kGoodPoints);
}

void modifier::FadeOut() {
  if (Body != nullptr) dBodySetLinearVel(Body, 0, kFadeFallSpeed, 0);
  State = STATE_DYING;
  // The fade keys count from here: after a fall of 200 ticks, the key at 30 would already lie in
  // the past.
  Tick = 0;
  const uint32_t colour = Colour;
  Keys.Clear();
  AppendKey(this, colour, 1.0f, 0);
  AppendKey(this, 0x00FFFFFF, 3.0f, 30);
}

void modifier::Burst(bool good, float x, float y) {
  recipe_site at(x, y);
  for (int i = 8; i >= 1; --i) {
    // Eighth turns, from 2 pi down to pi / 4.
    const float a = static_cast<float>(i) * kPi / 4;
    at.Angle = a;
    if (good) {
      at.Turn = a;
      SpawnRecipe(World, RECIPE_GOOD_RING, at);
      at.Turn = a + kPi / 2;
      SpawnRecipe(World, RECIPE_GOOD_GLOW, at);
    } else {
      at.Turn = a + kPi;
      SpawnRecipe(World, RECIPE_BAD_RING, at);
      recipe_site shard = at;
      // The angle runs from +y toward +x: a = pi / 2 puts the shard at (x + 1, y).
      shard.X = x + std::sin(a);
      shard.Y = y + std::cos(a);
      shard.Turn = a + kPi / 2;
      SpawnRecipe(World, RECIPE_BAD_SHARD, shard);
    }
  }
  // One draw per catch, spawned or not.
  SpawnRecipe(World, good ? RECIPE_GOOD_FLASH : RECIPE_BAD_FLASH, recipe_site(x, y));
}
