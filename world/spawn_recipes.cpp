/*
 * Turns one row of the constant recipe table and a call site into live objects. SpawnRecipe picks
 * the row and walks its chain; each pass goes through SpawnOne, which settles kind and place,
 * spawns, then hands the object to AppendRecipeKeys and Move. These steps share one random
 * generator, so moving a statement that draws changes which value lands where. ReplaceKeys stands
 * apart and rewrites the keys of an object that already exists.
 */
#include "world/spawn_recipes.h"

#include <cmath>

#include "engine/random.h"
#include "world/game_object.h"
#include "world/particle.h"
#include "world/spawn_effects.h"

namespace {

// A random point of the object's bounds: x drawn first, then y.
void RandomPoint(const game_object* o, float* x, float* y) {
  const float* b = o->Bounds;
  const float r1 = static_cast<float>(Rand());
  const float r2 = static_cast<float>(Rand());
  *x = b[0] + r1 * (b[1] - b[0]) / 32767.0f;
  *y = b[2] + r2 * (b[3] - b[2]) / 32767.0f;
}

// The kind whose picture an image particle shows; nothing for any other object.
void SetShownKind(game_object* o, uint32_t kind) {
  if (o == nullptr || o->GetType() != kTypeImageParticle) return;
  static_cast<image_particle*>(o)->ShownKind = kind;
}

void AppendRecipeKeys(game_object* o, const spawn_recipe& r, const recipe_site& at, int32_t shift) {
  for (int32_t repeat = 0; repeat < r.KeyRepeats; ++repeat) {
    const int32_t base = shift + repeat * r.KeyPeriod;
    for (int32_t i = 0; i < r.Keys.Count; ++i) {
      const recipe_key& k = r.Keys.Key[i];
      int32_t tick = k.Tick;
      // Drawn whether or not the object is there: the rows that get here
      // without one draw the same values as with it.
      if (k.Spread != 0) {
        // The cast cuts towards zero: Spread 10 with a draw of 16384 gives 5.0002, so 5 ticks are
        // added.
        tick += static_cast<int32_t>(static_cast<float>(Rand()) * static_cast<float>(k.Spread) / 32767.0f);
      }
      uint32_t colour = k.Colour;
      float scale = k.Scale;
      if (i == r.SiteKey) {
        colour |= at.Colour;
        scale *= at.Scale;
      }
      AppendKey(o, colour, scale, base + tick);
    }
  }
}

void Move(game_object* o, const spawn_recipe& r, const recipe_site& at) {
  switch (r.Motion) {
    case MOTION_RANDOM: {
      // Two locals, because C++ leaves the order in which call arguments are evaluated open and x
      // has to be drawn before y.
      const float vx = RandomRange(-r.Speed, r.Speed);
      const float vy = RandomRange(-r.Speed, r.Speed);
      SetPlanarVelocity(o, vx, vy);
      break;
    }
    case MOTION_ALONG: SetPlanarVelocity(o, r.Speed * std::sin(at.Angle), r.Speed * std::cos(at.Angle)); break;
    case MOTION_SITE: SetPlanarVelocity(o, r.Speed * at.Vx, r.Speed * at.Vy); break;
    case MOTION_PUSH: {
      // Drawn ahead of the null checks, so a missing object or body still uses up its random
      // value.
      const float side = RandomRange(-r.Speed, r.Speed);
      if (o != nullptr && o->Body != nullptr) dBodyAddRelForce(o->Body, side, r.PushY, 0);
      break;
    }
    default: break;
  }
}

game_object* SpawnOne(world* w, const spawn_recipe& r, const recipe_site& at, int32_t shift) {
  uint32_t kind = r.Kind != 0 ? r.Kind : at.Kind;
  if (r.KindChoices > 1) kind += static_cast<uint32_t>(RandIndex(r.KindChoices));
  float x = at.X, y = at.Y;
  if ((r.Flags & RECIPE_RANDOM_POINT) != 0 && at.Source != nullptr) RandomPoint(at.Source, &x, &y);
  const float z = (r.Flags & RECIPE_SITE_DEPTH) != 0 ? at.Z : r.Z;
  game_object* const o = SpawnKindAt(w, kind, x, y, z);
  // With RECIPE_DRAWS_ALWAYS a null object goes on through the steps below, so each helper called
  // from here on has to accept null.
  if (o == nullptr && (r.Flags & RECIPE_DRAWS_ALWAYS) == 0) return nullptr;

  if (r.ShownKind != 0) SetShownKind(o, r.ShownKind);
  if (r.Turn == TURN_RANDOM) {
    SetRandomRotation(o);
  } else if (r.Turn == TURN_SITE) {
    SetEulerZ(o, at.Turn);
  }
  AppendRecipeKeys(o, r, at, shift);
  Move(o, r, at);
  if (r.Spin == SPIN_FIXED) {
    SetSpinZ(o, r.SpinRate);
  } else if (r.Spin == SPIN_RANDOM) {
    SetSpinZ(o, RandomRange(-r.SpinRate, r.SpinRate));
  }
  if ((r.Flags & RECIPE_APPLY_KEYS) != 0 && o != nullptr) o->UpdateKeys();
  return o;
}

}  // namespace

void ReplaceKeys(game_object* o, const recipe_keys& keys) {
  if (o == nullptr) return;
  o->Tick = 0;
  o->Keys.Clear();
  for (const recipe_key& k : keys) AppendKey(o, k.Colour, k.Scale, k.Tick);
}

game_object* SpawnRecipe(world* w, spawn_recipe_id id, const recipe_site& site) {
  if (id < 0 || id >= RECIPE_COUNT) return nullptr;
  const spawn_recipe& r = kSpawnRecipes[id];
  game_object* last = nullptr;
  for (int32_t i = 0; i < r.Chain.Count; ++i) {
    // With TickShift 4, Shift 10 and ShiftStep 3 the objects get shifts 14, 17 and 20. A failed
    // spawn does not end the chain.
    last = SpawnOne(w, r, site, site.TickShift + r.Chain.Shift + i * r.Chain.ShiftStep);
  }
  return last;
}
