/*
 * Launches craft on a timer and replaces the ordinary brick ending with a larger explosion. Ticks
 * and hits are examined before brick::OnMessage sees them: a launch leaves the message to
 * continue, while a breaking hit is consumed. Damage, hit points and fading stay with brick, so
 * the carrier adds no stored field of its own.
 */
#include "world/carrier.h"

#include <cmath>

#include "engine/math3d.h"
#include "world/record_io.h"
#include "world/score.h"
#include "world/sound_sink.h"
#include "world/spawn_recipes.h"
#include "world/templates.h"
#include "world/world.h"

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
  // Reads a second version word, the brick's own, after the carrier's. A mismatch there returns
  // 255, not 6.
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
    // brick::Break is not virtual, so passing this hit on would run the brick's effects and score.
    // With 5 hit points and damage 4, a hit of 1 ends here and Damage stays 4.
    Break();
    return 0;
  }
  return brick::OnMessage(message, p1, p2);
}

void carrier::Launch() {
  if (Body == nullptr || Template == nullptr || Template->GetType() != kTemplateCarrier) return;
  const uint32_t kind = static_cast<const carrier_template*>(Template)->LaunchedKind;
  dVector3 m;
  // The point is given in the body's frame, so it turns with the carrier. With SizeX 1 at (5, 5),
  // a quarter turn counterclockwise puts the launch at (5, 3.95).
  dBodyGetRelPointPos(Body, -Template->SizeX - 0.05, 0, 0, m);
  recipe_site at(static_cast<float>(m[0]), static_cast<float>(m[1]));
  at.Kind = kind;
  SpawnRecipe(World, RECIPE_CARRIER_LAUNCH, at);
}

void carrier::Break() {
  StartFading();
  const dReal* pos = GetPosition();
  const float px = static_cast<float>(pos[0]), py = static_cast<float>(pos[1]);
  const float pz = static_cast<float>(pos[2]);

  recipe_site at(px, py);
  SpawnRecipe(World, RECIPE_CARRIER_GLOW, at);
  SpawnRecipe(World, RECIPE_CARRIER_SPARKS, at);
  for (int k = 8; k >= 1; --k) {
    // Eight puffs, from 2 pi down to pi / 4, stand 45 degrees apart; the site is reused and only
    // its angle changes.
    at.Angle = static_cast<float>(k) * kPi / 4;
    SpawnRecipe(World, RECIPE_CARRIER_SMOKE, at);
  }

  PlayWorldSound3D(World, SOUND_EXPLOSION1, px, py, pz, 1);
  AddGameScore(World, kPoints);
}
