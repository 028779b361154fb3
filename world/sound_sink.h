#pragma once
// Where world objects send their sounds. The world never talks to the audio
// system itself: it names a slot of the shell's sound table and, for
// positioned effects, a point in world units. Each world has its sink in its
// services (world_services.h): the shell fills in one that maps slots to
// loaded segments and plays them (audio_system::PlaySound and PlaySound3D);
// tests fill in one that records the calls. A world without a sink is silent.
#include <cstdint>

// Slots of the shell's sound table that the world plays.
enum world_sound : int32_t {
  SOUND_HIT1 = 0,        // "hit1.wav"; 1 is "hit2.wav"
  SOUND_METAL_HIT1 = 2,  // "mhit1.wav" .. "mhit3.wav" at 2 .. 4
  SOUND_EXPLOSION1 = 5,  // "explosion1.wav", 6 "explosion2.wav"
  SOUND_SHOT = 7,        // "shot1.wav"
  SOUND_LAUNCH = 8,      // "launch1.wav"
  SOUND_SERVE = 19,      // "effect11.wav"
  SOUND_RELEASE = 20,    // "effect12.wav"
  SOUND_DISTORT1 = 26,   // "distort1.wav" .. "distort5.wav" at 26 .. 30
  SOUND_FLAMETHROWER = 37,  // "flamethrow1.wav"
};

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
