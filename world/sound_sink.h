#pragma once
// Where world objects send their sounds. The world never talks to the audio
// system itself: it names a slot of the shell's sound table and, for
// positioned effects, a point in world units (slots: sound_slots.h). Each world has its sink in its
// services (world_services.h): the shell fills in one that maps slots to
// loaded segments and plays them (audio_system::PlaySound and PlaySound3D);
// tests fill in one that records the calls. A world without a sink is silent.
#include <cstdint>

#include "world/sound_slots.h"

class sound_sink {
 public:
  virtual ~sound_sink() = default;
  // An unpositioned effect; `repeats` as the audio system counts them.
  virtual void PlaySound(int32_t slot, uint32_t repeats) = 0;
  // An effect at (x, y, z) in world units.
  virtual void PlaySound3D(int32_t slot, float x, float y, float z, uint32_t repeats) = 0;
};

class world;

// What the objects call: forwarded to the sink of world `w`, if it has one
// (null `w`: silence).
void PlayWorldSound(const world* w, int32_t slot, uint32_t repeats);
void PlayWorldSound3D(const world* w, int32_t slot, float x, float y, float z, uint32_t repeats);
