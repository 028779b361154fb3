#pragma once
// The few steps every effect of the world repeats after world::Spawn: find a
// kind, place it, give it keys, a turn about z, a velocity and a spin, and
// play a sound through the world sink. Each helper accepts a null object (a
// spawn that failed) and then does nothing, so a missing template or a full
// handle table costs an effect, never a crash.
#include <cstdint>

class game_object;
class world;

// Spawns kind `kind` of `w` at (x, y, z) with parameter 0; null when the kind
// has no template or the spawn fails.
game_object* SpawnKind(world* w, uint32_t kind, float x, float y, float z);
// Appends the key frame (colour, scale, tick) at the end of the object's keys.
void AppendKey(game_object* o, uint32_t colour, float scale, int32_t tick);
// Rotation about z by `angle` radians (Euler angles 0, 0, angle).
void SetTurn(game_object* o, float angle);
// Rotation about z by rand() * 2 pi / 32767.
void SetRandomTurn(game_object* o);
// Linear velocity (vx, vy, 0).
void SetVelocity(game_object* o, float vx, float vy);
// Angular velocity (0, 0, wz).
void SetSpin(game_object* o, float wz);
// A random point of the object's bounds: x drawn first, then y.
void RandomPoint(const game_object* o, float* x, float* y);
// Keys applied at once (result ignored).
void ApplyKeys(game_object* o);

// Sound and points through g_world_sink (nothing without one).
void SinkSound(int32_t slot);
void SinkSound3D(int32_t slot, float x, float y, float z);
void SinkScore(int32_t points);

// Sets the kind whose picture an image particle shows; nothing for any other object.
void SetShownKind(game_object* o, uint32_t kind);
