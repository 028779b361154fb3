/*
 * Runs background stars through random twinkles and falls, and keeps fog and backdrops idle. A
 * star's behaviour hangs on its key list: new keys are added only when it is empty, and the tick
 * handler clears it when the keys have run out. A fall marks the star as dying and spawns its
 * successor at once, so both are present while the old one fades.
 */
#include "world/decorations.h"

#include "engine/random.h"
#include "world/record_io.h"
#include "world/score.h"
#include "world/sound_sink.h"
#include "world/spawn_effects.h"
#include "world/spawn_recipes.h"
#include "world/world.h"

namespace {

template <class T>
game_object* CreateIdle(const object_template* tmpl, world* w) {
  T* const o = NewObject<T>(tmpl, w);
  if (o != nullptr) o->State = STATE_IDLE;
  return o;
}

}  // namespace

game_object* CreateStar(const object_template* tmpl, world* w, uint32_t) { return CreateIdle<star>(tmpl, w); }
game_object* CreateFog(const object_template* tmpl, world* w, uint32_t) { return CreateIdle<fog>(tmpl, w); }
game_object* CreateBackdrop(const object_template* tmpl, world* w, uint32_t) { return CreateIdle<backdrop>(tmpl, w); }

uint8_t star::Save(record_writer& out) const { return SaveVersioned(out); }
uint8_t star::Load(record_reader& in) { return LoadVersioned(in); }
uint8_t fog::Save(record_writer& out) const { return SaveVersioned(out); }
uint8_t fog::Load(record_reader& in) { return LoadVersioned(in); }

intptr_t fog::OnMessage(int32_t message, intptr_t p1, intptr_t p2) {
  // Fog passes its messages on to game_object, whereas star handles its own completely and so
  // advances one tick per step.
  if (message == OBJECT_TICK) Tick += 1;
  return game_object::OnMessage(message, p1, p2);
}

intptr_t star::OnMessage(int32_t message, intptr_t, intptr_t) {
  switch (message) {
    case OBJECT_START:
      Tick = 0;
      UpdateKeys();
      break;
    case OBJECT_HIT: State = STATE_FINISHED; break;
    case OBJECT_TICK:
      Tick += 1;
      if (State == STATE_DYING) {
        if (UpdateKeys()) State = STATE_FINISHED;
        // Every second tick leaves a copy, about 100 over a fall of 200 ticks.
        if ((Tick & 1) == 0) LeaveTrail();
      } else {
        // Without this the finished keys would stay in the list and block every later twinkle or
        // fall.
        if (UpdateKeys()) Keys.Clear();
        Twinkle();
      }
      break;
    default: break;
  }
  return 0;
}

void star::LeaveTrail() {
  const dReal* p = GetPosition();
  recipe_site at(static_cast<float>(p[0]), static_cast<float>(p[1]));
  at.Z = static_cast<float>(p[2]);
  at.Colour = Colour;
  at.Scale = Scale;
  game_object* const copy = SpawnRecipe(World, RECIPE_STAR_TRAIL, at);
  // The spawn can fail, so the picture is set only on a star that exists.
  if (copy != nullptr) copy->Image = Image;
}

void star::Twinkle() {
  // The twinkle's draw comes every tick; the fall's only when no keys run.
  const int32_t r = Rand();
  if (static_cast<int32_t>(static_cast<float>(r) * 1000.0f / 32767.0f) == 0 && Keys.Empty()) {
    // A twinkle starts for draws of 0 to 32, since 33 already gives 1. No keys are running here,
    // so Scale is the resting size and the last key returns to it.
    AppendKey(this, Colour, 2.0f * Scale, Tick + 5);
    AppendKey(this, Colour, Scale, Tick + 10);
    return;
  }
  if (!Keys.Empty()) return;
  const int32_t f = Rand();
  // Only a draw of 0 passes, because 1 already gives 3.
  if (static_cast<int32_t>(static_cast<float>(f) * 100000.0f / 32767.0f) == 0) Fall();
}

void star::Fall() {
  AppendKey(this, Colour, Scale, Tick);
  AppendKey(this, 0x00FFFFFF, Scale, Tick + 200);
  const float vx = static_cast<float>(Rand()) / 32767.0f - 0.5f;
  const float vy = static_cast<float>(Rand()) / 32767.0f - 0.5f;
  SetPlanarVelocity(this, vx, vy);
  State = STATE_DYING;

  const float* box = World->Box;
  // The walls are kept clear on both sides. Separate statements fix the order of the draws: y,
  // then x, then z, which starts at 3.9.
  const float y = RandomRange(box[1] + kWallThickness, box[4] - kWallThickness);
  const float x = RandomRange(box[0] + kWallThickness, box[3] - kWallThickness);
  const float z = 3.9f + static_cast<float>(Rand()) * 3.1f / 32767.0f;
  game_object* const next = World->Spawn(Template, x, y, z, 0);
  // The old star is already falling, so a failed spawn only means that no successor appears.
  if (next == nullptr) return;
  next->Scale = Scale;
  const uint32_t c = next->Colour;
  // Key times count from 0 because START zeroes the new star's tick. It grows from 0.1 to twice
  // its size at tick 5 and settles at tick 10.
  AppendKey(next, c, 0.1f, 0);
  AppendKey(next, c, 2.0f * Scale, 5);
  AppendKey(next, c, Scale, 10);
}
