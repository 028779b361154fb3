#pragma once
// Colour and scale key frames of an object's animation, placed on its Tick.
// Classes append keys in ascending tick order; the storage grows by 10 keys.
#include <cstdint>

#include "engine/containers.h"

struct key_frame {
  key_frame() = default;
  key_frame(int32_t tick, uint32_t colour, float scale) : Colour(colour), Scale(scale), Tick(tick) {}
  uint32_t Colour = 0;  // ARGB
  float Scale = 0;
  int32_t Tick = 0;
};

using key_frame_vector = growable_array<key_frame, 10>;
