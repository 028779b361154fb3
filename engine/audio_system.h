#pragma once
// The game's sound effects and music. Effects play unpositioned (interface
// clicks, capsule and serve sounds) on a small pool of voices fixed at the
// listener, or positioned in the world on one of 16 tracks, at most 16 at a
// time; music plays on a voice of its own, so that its volume is set apart.
// Volumes are hundredths of a decibel (0 full, negative quieter). The system
// is disabled until Init succeeds and again after Deinit: then every loading
// and playing call and both volume setters return 255, and the game is
// silent. The shell owns the loaded segments; the system keeps no list.
#include <cstdint>

#include "engine/sound_loader.h"

class sound_device;
class sound_segment;

constexpr int AUDIO_TRACKS = 16;
// Voices of the unpositioned effects; one more effect than this at a time is dropped.
constexpr int AUDIO_EFFECT_VOICES = 16;

// One voice and what was last started on it.
struct track {
  uint32_t AudioPath = 0;     // the device voice, 0 before Init
  uint32_t SegmentState = 0;  // nonzero from a start until the track is found stopped
};

class audio_system {
 public:
  audio_system();
  ~audio_system();  // Deinit
  audio_system(const audio_system&) = delete;
  audio_system& operator=(const audio_system&) = delete;

  // Starts the sound output on `device` (taken over; null: the system's
  // default output). 0, or 255 with a log line and the system left disabled.
  uint8_t Init(void* window, sound_device* device = nullptr);
  // Stops everything and closes the output; safe to call twice. 0.
  uint8_t Deinit();

  // Loads the sound of file `name` and downloads it to the output. 0, or 255
  // (`*out` then holds whatever segment was loaded, or is untouched).
  uint8_t LoadSegment(const char* name, sound_segment** out);
  // Frees the segment's output buffer (stopping what plays it). 0 or 255.
  // The caller releases the segment.
  uint8_t UnloadSegment(sound_segment* segment);

  // Plays the segment unpositioned, repeats + 1 times. 0 or 255.
  uint8_t PlaySound(sound_segment* segment, uint32_t repeats);
  // Plays the segment at (x, y, z) in world units on a free track; 255 when
  // all 16 still play (the sound is dropped, none is cut off).
  uint8_t PlaySound3D(sound_segment* segment, uint32_t repeats, float x, float y, float z);
  // Ends the running music and plays the segment in its place. 0 or 255.
  uint8_t PlayMusic(sound_segment* segment, uint32_t repeats);
  // Ends the running music. 0 or 255.
  uint8_t StopMusic();
  // The lowest track without a running sound, or null.
  track* FindFreeTrack();

  // Volumes take effect at once, also on what plays. 0, or 255 while disabled
  // (the volume is then not stored).
  uint8_t SetSoundVolume(int32_t volume);
  uint8_t SetMusicVolume(int32_t volume);
  // Stops every sound and the music. 0.
  uint8_t StopAll();
  // The directory the loader searches last; works while disabled. 0.
  uint8_t SetSearchDirectory(const char* directory);
  // The package the loader searches second; works while disabled. 0.
  uint8_t SetPackagePath(const char* path);

  sound_device* Performance = nullptr;  // the output, owned; null before Init
  audio_loader Loader;
  track Tracks[AUDIO_TRACKS];
  track MusicTrack;
  int32_t SoundVolume = 0;  // hundredths of a decibel
  int32_t MusicVolume = 0;  // hundredths of a decibel
  uint8_t Disabled = 1;
  uint32_t EffectVoices[AUDIO_EFFECT_VOICES] = {};  // the unpositioned effects
  uint32_t StartCount = 0;                          // source of SegmentState values

 private:
  uint8_t Fail(const char* line);
  uint32_t NextState();
};
