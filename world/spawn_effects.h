#pragma once
// The small moves behind every spawned effect (spawn_recipes.h plays them in
// its fixed order): spawn a kind at a point, append key frames, turn about z,
// set a planar velocity or a spin. Each accepts a null object (a spawn that
// failed) and then does nothing but the draws it names.
#include <cstdint>

class game_object;
class world;

// Spawns kind `kind` of `w`'s templates at (x, y, z) with parameter 0; null
// when the kind has no template or the spawn fails.
game_object* SpawnKindAt(world* w, uint32_t kind, float x, float y, float z);
// Appends the key (colour ARGB, scale, tick) to the object's keys.
void AppendKey(game_object* object, uint32_t colour, float scale, int32_t tick);
// Rotation about z by angle radians, as dRFromEulerAngles (0, 0, angle) builds it.
void SetEulerZ(game_object* object, float angle);
// A random rotation about z: one draw, r * 2pi / 32767.
void SetRandomRotation(game_object* object);
// Angular velocity (0, 0, w); needs a body.
void SetSpinZ(game_object* object, float w);
// Linear velocity (vx, vy, 0); needs a body.
void SetPlanarVelocity(game_object* object, float vx, float vy);
// Sends OBJECT_HIT with `damage` to `target`.
void HitObject(game_object* target, int32_t damage);
