/*
 * Runs a bomb from its first touch or hit to its blast. Either one calls Light, which marks it as
 * dying, restarts Tick and spawns the fuse effects; ticks then count up to Blast, and the bomb is
 * finished once its keys run out. Blast first hits what is close and then pushes bodies in a
 * separately sized box around it.
 */
#include "world/bomb.h"

#include <cmath>

#include "engine/random.h"
#include "world/decorations.h"
#include "world/record_io.h"
#include "world/score.h"
#include "world/sound_sink.h"
#include "world/spawn_effects.h"
#include "world/spawn_recipes.h"
#include "world/world.h"

game_object* CreateBomb(const object_template* tmpl, world* w, uint32_t) { return NewObject<bomb>(tmpl, w); }

uint8_t bomb::Save(record_writer& out) const { return SaveVersioned(out); }
uint8_t bomb::Load(record_reader& in) { return LoadVersioned(in); }

intptr_t bomb::OnMessage(int32_t message, intptr_t, intptr_t) {
  switch (message) {
    case OBJECT_CONTACT: OnMessage(OBJECT_HIT, 0, 0); break;
    case OBJECT_HIT:
      // A burning bomb ignores further hits, which would otherwise restart its fuse.
      if (State != STATE_DYING) Light();
      break;
    case OBJECT_TICK:
      Tick += 1;
      if (State == STATE_DYING) {
        if (UpdateKeys()) State = STATE_FINISHED;
        // Tick was zeroed by Light, and the exact match makes the blast happen once per fuse.
        if (Tick == kFuseSteps) Blast();
      }
      break;
    default: break;
  }
  return 0;
}

void bomb::Light() {
  State = STATE_DYING;
  Tick = 0;
  AppendKey(this, Colour, 1.1f, 0);
  AppendKey(this, 0x00FFFFFF, 1.0f, 30);

  recipe_site at;
  at.Source = this;
  SpawnRecipe(World, RECIPE_FUSE_SMOKE, at);
  SpawnRecipe(World, RECIPE_FUSE_FLAMES, at);
  SpawnRecipe(World, RECIPE_FUSE_CLOUD, at);
  SpawnRecipe(World, RECIPE_FUSE_FLASH, at);
}

void bomb::Blast() {
  const float* b = Bounds;
  object_vector found;
  query_box box;
  // Bounds holds min and max in pairs per axis, while Set takes the three minimums first. Only x
  // and y are widened.
  box.Set(b[0] - kHitMargin, b[2] - kHitMargin, b[4], b[1] + kHitMargin, b[3] + kHitMargin, b[5]);
  World->Grid.Query(box, found);
  for (game_object* o : found) {
    if (o != this && o->Template != nullptr && o->Template->IsBlastable()) {
      // Another bomb reached this way is lit rather than set off, so a chain runs at the pace of
      // the fuses.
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
    // The push has length 1 whatever the distance or mass: an offset of (3, 4) gives a force of
    // (0.6, 0.8).
    dBodyAddForce(o->Body, dx / length, dy / length, 0);
  }
  found.FreeBuffer();

  PlayWorldSound3D(World, SOUND_EXPLOSION1 + RandIndex(2), static_cast<float>(px), static_cast<float>(py),
                   static_cast<float>(pz), 1);
}
