/*
 * Runs a particle from its key frames: a start rewinds the tick to 0, ticks apply the keys until
 * they run out, and the finished state is all that marks its end.
 */
#include "world/particle.h"

#include "engine/sprite.h"
#include "world/world.h"

intptr_t particle::OnMessage(int32_t message, intptr_t, intptr_t) {
  switch (message) {
    case OBJECT_START:
      Tick = 0;
      UpdateKeys();
      break;
    case OBJECT_TICK:
      // Keys are applied at the current tick before it advances, so tick 0 is shown too.
      if (UpdateKeys()) State = STATE_FINISHED;
      Tick += 1;
      break;
    case OBJECT_HIT: State = STATE_FINISHED; break;
    default: break;
  }
  return 0;
}

int32_t image_particle::Draw(sprite& target, float x, float y, float angle) {
  const object_template* shown = World != nullptr ? World->Templates.Find(ShownKind) : nullptr;
  if (shown == nullptr) return 0;
  const float s = Scale;
  const float hw = static_cast<float>(shown->HalfWidth);
  const float hh = static_cast<float>(shown->HalfHeight);
  const sprite_vector scaling{s, s};
  // Centre and offset share one scaling: half width 16, scale 2 and x 100 give centre 32 and left
  // edge 68, so it turns about x 100.
  const sprite_vector centre{hw * s, hh * s};
  const sprite_vector translation{x - hw * s, y - hh * s};
  target.Begin();
  target.Draw(World->ImageTexture(shown->Image), nullptr, scaling, &centre, angle, translation, Colour);
  target.End();
  return 0;
}

game_object* image_particle::Clone() const {
  image_particle* copy = CloneObject(*this);
  if (copy != nullptr) copy->ShownKind = ShownKind;
  return copy;
}

game_object* CreateParticle(const object_template* tmpl, world* w, uint32_t) { return NewObject<particle>(tmpl, w); }

game_object* CreateImageParticle(const object_template* tmpl, world* w, uint32_t) {
  image_particle* p = NewObject<image_particle>(tmpl, w);
  if (p != nullptr) p->ShownKind = tmpl->KindId;
  return p;
}
