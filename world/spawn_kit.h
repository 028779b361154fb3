#pragma once
// Effect steps that the craft, bombs and carriers share beyond the spawn
// helpers of spawn_effects.h: a random point of an object, keys applied at
// once, and the picture an image particle shows. Each accepts a null object
// (a spawn that failed) and then does nothing.
#include <cstdint>

class game_object;

// A random point of the object's bounds: x drawn first, then y.
void RandomPoint(const game_object* o, float* x, float* y);
// Keys applied at once (the result is not needed).
void ApplyKeys(game_object* o);
// Sets the kind whose picture an image particle shows; nothing for any other object.
void SetShownKind(game_object* o, uint32_t kind);
