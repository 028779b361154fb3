#pragma once
// The small moves every effect-throwing object repeats: spawn a kind at a
// point, append key frames, give a random turn about z, a random planar
// velocity or a spin. Random values come from the game's generator in the
// order the callers draw them, so each helper draws exactly what it says.
#include <cstdint>

class game_object;
class world;

// Spawns kind `kind` of `w`'s templates at (x, y, z) with parameter 0; null
// when the kind has no template or the spawn fails.
game_object* SpawnKindAt(world* w, uint32_t kind, float x, float y, float z);
// Appends the key (colour ARGB, scale, tick) to the object's keys.
void AppendKey(game_object* object, uint32_t colour, float scale, int32_t tick);
// Empties the object's keys.
void ClearKeys(game_object* object);
// Rotation about z by angle radians, as dRFromEulerAngles (0, 0, angle) builds it.
void SetEulerZ(game_object* object, float angle);
// A random rotation about z: one draw, r * 2pi / 32767.
void SetRandomRotation(game_object* object);
// Linear velocity (r1 * 2s / 32767 - s, r2 * 2s / 32767 - s, 0); needs a body.
void SetRandomPlanarVelocity(game_object* object, float spread);
// Angular velocity (0, 0, w); needs a body.
void SetSpinZ(game_object* object, float w);
// Linear velocity (vx, vy, 0); needs a body.
void SetPlanarVelocity(game_object* object, float vx, float vy);
// Sends OBJECT_HIT with `damage` to `target`.
void HitObject(game_object* target, int32_t damage);
