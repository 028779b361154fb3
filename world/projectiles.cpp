#include "world/projectiles.h"

#include "engine/random.h"
#include "world/sound_sink.h"
#include "world/spawn_effects.h"
#include "world/world.h"

namespace {

game_object* Other(intptr_t p2) { return reinterpret_cast<game_object*>(p2); }

// Hits what it touched, then ends itself with a hit of 0.
void HitAndEnd(game_object* self, intptr_t p2, int32_t damage) {
  HitObject(Other(p2), damage);
  self->OnMessage(OBJECT_HIT, 0, 0);
}

}  // namespace

intptr_t shot::OnMessage(int32_t message, intptr_t p1, intptr_t p2) {
  if (message == OBJECT_TICK) {
    const dReal* p = GetPosition();
    game_object* puff = SpawnKindAt(World, 0x40c, static_cast<float>(p[0]),
                                    static_cast<float>(p[1]), static_cast<float>(p[2]));
    AppendKey(puff, 0x64FFFFFF, 2.0f, 0);
    AppendKey(puff, 0x00FFFFFF, 1.0f, 20);
  } else if (message == OBJECT_HIT) {
    State = STATE_FINISHED;
    const dReal* p = GetPosition();
    const float x = static_cast<float>(p[0]), y = static_cast<float>(p[1]);
    for (int i = 0; i < 3; ++i) {
      game_object* spark = SpawnKindAt(World, 0x401, x, y, kPlayPlaneZ);
      AppendKey(spark, 0xFFFFFFFF, 1.0f, 0);
      AppendKey(spark, 0x00FFFFFF, 0.3f, 50);
      if (spark != nullptr) SetRandomPlanarVelocity(spark, 0.5f);
    }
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
    case OBJECT_HIT:
      State = STATE_FINISHED;
      return game_object::OnMessage(message, p1, p2);
    case OBJECT_CONTACT: {
      game_object* const other = Other(p2);
      if (other == nullptr) return 0;
      if (other->GetType() == GetType() ||
          (other->Template != nullptr && other->Template->Category() == CATEGORY_BALL)) {
        return 1;
      }
      HitAndEnd(this, p2, 1);
      return 0;
    }
    default:
      return game_object::OnMessage(message, p1, p2);
  }
}

intptr_t rocket::OnMessage(int32_t message, intptr_t p1, intptr_t p2) {
  if (message == OBJECT_TICK) {
    if (Body != nullptr) dBodyAddRelForce(Body, 0, 0.02, 0);
    const dReal* p = GetPosition();
    const uint32_t kind = 0x409 + static_cast<uint32_t>(RandIndex(3));
    const float below = Template != nullptr ? Template->SizeY : 0.0f;
    game_object* puff = SpawnKindAt(World, kind, static_cast<float>(p[0]),
                                    static_cast<float>(p[1]) - below, kPlayPlaneZ);
    AppendKey(puff, 0xFFFFFFFF, 1.0f, 0);
    AppendKey(puff, 0x00FFFFFF, 4.0f, 20);
    const float side = RandomRange(-0.2f, 0.2f);
    if (puff != nullptr && puff->Body != nullptr) dBodyAddRelForce(puff->Body, side, -1.0, 0);
  } else if (message == OBJECT_HIT) {
    State = STATE_FINISHED;
    const dReal* pos = GetPosition();
    const float x = static_cast<float>(pos[0]), y = static_cast<float>(pos[1]);
    const float z = static_cast<float>(pos[2]);
    const float fx = RandomRange(Bounds[0], Bounds[1]);
    const float fy = RandomRange(Bounds[2], Bounds[3]);
    game_object* flash = SpawnKindAt(World, 0x40f, fx, fy, 3.2f);
    AppendKey(flash, 0x00FFFFFF, 0.1f, 0);
    AppendKey(flash, 0x96FFFFFF, 2.5f, 5);
    AppendKey(flash, 0x96FFFFFF, 0.1f, 20);
    if (flash != nullptr) SetRandomRotation(flash);
    game_object* glow = SpawnKindAt(World, 0x412, x, y, 3.2f);
    AppendKey(glow, 0xFFFFFFFF, 0.1f, 0);
    AppendKey(glow, 0x00FFFFFF, 5.0f, 50);
    if (glow != nullptr) SetRandomRotation(glow);
    PlayWorldSound3D(World, SOUND_EXPLOSION1 + RandIndex(2), x, y, z, 1);
  } else if (message == OBJECT_CONTACT) {
    HitAndEnd(this, p2, 100);
  }
  return game_object::OnMessage(message, p1, p2);
}

game_object* CreateShot(const object_template* tmpl, world* w, uint32_t) {
  return NewObject<shot>(tmpl, w);
}
game_object* CreateFlame(const object_template* tmpl, world* w, uint32_t) {
  return NewObject<flame>(tmpl, w);
}
game_object* CreateRocket(const object_template* tmpl, world* w, uint32_t) {
  return NewObject<rocket>(tmpl, w);
}
