/*
 * Turns engine messages into the life of a projectile. Ticks leave a trail, push the rocket or
 * advance the flame's keys; a contact damages the touched object and then sends the projectile a
 * hit of its own. That hit marks it finished and, for shot and rocket, spawns the closing effects,
 * so a hit from elsewhere ends it the same way. Apart from a flame's contacts, messages also go on
 * to the base class.
 */
#include "world/projectiles.h"

#include "engine/random.h"
#include "world/sound_sink.h"
#include "world/spawn_effects.h"
#include "world/spawn_recipes.h"
#include "world/world.h"

namespace {

game_object* Other(intptr_t p2) { return reinterpret_cast<game_object*>(p2); }

// Hits what it touched, then ends itself with a hit of 0.
void HitAndEnd(game_object* self, intptr_t p2, int32_t damage) {
  HitObject(Other(p2), damage);
  // Ending through the virtual call runs the class's own hit branch, where its closing effects
  // live.
  self->OnMessage(OBJECT_HIT, 0, 0);
}

}  // namespace

intptr_t shot::OnMessage(int32_t message, intptr_t p1, intptr_t p2) {
  if (message == OBJECT_TICK) {
    const dReal* p = GetPosition();
    recipe_site at(static_cast<float>(p[0]), static_cast<float>(p[1]));
    // The trail row takes its depth from the site, so Z must be set here; the sparks use the row's
    // own depth.
    at.Z = static_cast<float>(p[2]);
    SpawnRecipe(World, RECIPE_SHOT_TRAIL, at);
  } else if (message == OBJECT_HIT) {
    State = STATE_FINISHED;
    const dReal* p = GetPosition();
    SpawnRecipe(World, RECIPE_SHOT_SPARKS, recipe_site(static_cast<float>(p[0]), static_cast<float>(p[1])));
  } else if (message == OBJECT_CONTACT) {
    HitAndEnd(this, p2, 1);
  }
  return game_object::OnMessage(message, p1, p2);
}

intptr_t flame::OnMessage(int32_t message, intptr_t p1, intptr_t p2) {
  switch (message) {
    case OBJECT_TICK:
      if (UpdateKeys()) State = STATE_FINISHED;
      Tick += 1;
      return game_object::OnMessage(message, p1, p2);
    case OBJECT_HIT: State = STATE_FINISHED; return game_object::OnMessage(message, p1, p2);
    case OBJECT_CONTACT: {
      game_object* const other = Other(p2);
      // With no object there is nothing to damage, and the flame burns on.
      if (other == nullptr) return 0;
      if (other->GetType() == GetType() ||
          (other->Template != nullptr && other->Template->Category() == CATEGORY_BALL)) {
        return 1;
      }
      HitAndEnd(this, p2, 1);
      return 0;
    }
    default: return game_object::OnMessage(message, p1, p2);
  }
}

intptr_t rocket::OnMessage(int32_t message, intptr_t p1, intptr_t p2) {
  if (message == OBJECT_TICK) {
    // ODE clears a body's forces after each step, so the thrust is added again every tick.
    if (Body != nullptr) dBodyAddRelForce(Body, 0, 0.02, 0);
    const dReal* p = GetPosition();
    const float below = Template != nullptr ? Template->SizeY : 0.0f;
    SpawnRecipe(World, RECIPE_ROCKET_SMOKE, recipe_site(static_cast<float>(p[0]), static_cast<float>(p[1]) - below));
  } else if (message == OBJECT_HIT) {
    State = STATE_FINISHED;
    const dReal* pos = GetPosition();
    const float x = static_cast<float>(pos[0]), y = static_cast<float>(pos[1]);
    const float z = static_cast<float>(pos[2]);
    recipe_site at(x, y);
    // The flash row picks a random point of the source object, so it needs the rocket itself.
    at.Source = this;
    SpawnRecipe(World, RECIPE_ROCKET_FLASH, at);
    SpawnRecipe(World, RECIPE_ROCKET_GLOW, at);
    // The index is added to slot 5, so the two explosion slots must stay adjacent.
    PlayWorldSound3D(World, SOUND_EXPLOSION1 + RandIndex(2), x, y, z, 1);
  } else if (message == OBJECT_CONTACT) {
    HitAndEnd(this, p2, 100);
  }
  return game_object::OnMessage(message, p1, p2);
}

game_object* CreateShot(const object_template* tmpl, world* w, uint32_t) { return NewObject<shot>(tmpl, w); }
game_object* CreateFlame(const object_template* tmpl, world* w, uint32_t) { return NewObject<flame>(tmpl, w); }
game_object* CreateRocket(const object_template* tmpl, world* w, uint32_t) { return NewObject<rocket>(tmpl, w); }
