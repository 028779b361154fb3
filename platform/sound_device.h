#pragma once
// The sound output of the game: PCM buffers played on voices. The engine
// speaks in the game's own sound terms: positions are
// left-handed world units (x right, y up, z into the screen), volumes are
// hundredths of a decibel (0 full, negative quieter), and a repeat count n
// plays a buffer n + 1 times. The device turns these into its own terms.
// Buffer and voice ids are nonzero; 0 stands for none. Deleting a buffer
// first takes it off every voice that holds it. One thread uses a device.
#include <cstdint>

// A repeat count that plays a buffer until the voice is stopped.
constexpr uint32_t SOUND_REPEAT_INFINITE = 0xFFFFFFFFu;
// The most plays one start queues; larger finite repeat counts are cut to it.
constexpr uint32_t SOUND_MAX_PLAYS = 64;

enum sound_voice_state : uint8_t {
  VOICE_STOPPED = 0,  // never started, or every play has finished or was stopped
  VOICE_PLAYING = 1,
  VOICE_PAUSED = 2,
};

// Interleaved little-endian PCM: 8-bit unsigned or 16-bit signed samples.
struct sound_format {
  uint16_t Channels = 1;  // 1 or 2
  uint16_t Bits = 16;     // 8 or 16
  uint32_t Rate = 22050;  // frames per second
};

class sound_device {
 public:
  virtual ~sound_device() = default;

  // Opens the output device. 0, or 255 when there is none.
  virtual uint8_t Open() = 0;
  // Starts mixing on the opened device. 0 or 255.
  virtual uint8_t Start() = 0;
  // Deletes every voice and buffer and closes the device. Safe to call twice.
  virtual void Close() = 0;

  // Copies `bytes` of PCM into a new buffer; 0 on failure (bad format, no room).
  virtual uint32_t CreateBuffer(const void* pcm, uint32_t bytes, const sound_format& format) = 0;
  // Stops every voice holding the buffer, detaches it and deletes it.
  virtual void DeleteBuffer(uint32_t buffer) = 0;

  // A new voice: positioned in the world, or (relative nonzero) fixed at the
  // listener, as effects without a position and music are. 0 on failure.
  virtual uint32_t CreateVoice(uint8_t relative) = 0;
  // Places the listener (left-handed world units). 0 or 255.
  virtual uint8_t SetListener(float x, float y, float z) = 0;
  // Distance attenuation of a positioned voice: full volume up to `minimum`,
  // no further attenuation beyond `maximum`. 0 or 255.
  virtual uint8_t SetVoiceDistances(uint32_t voice, float minimum, float maximum, float rolloff) = 0;
  // Places a positioned voice (left-handed world units). 0 or 255.
  virtual uint8_t SetVoicePosition(uint32_t voice, float x, float y, float z) = 0;
  // Volume in hundredths of a decibel, cut to -9600..0; applies at once, also
  // to a voice that is playing. 0 or 255.
  virtual uint8_t SetVoiceVolume(uint32_t voice, int32_t volume) = 0;

  // Stops whatever the voice plays and plays the buffer repeats + 1 times
  // (SOUND_REPEAT_INFINITE: until stopped). 0 or 255.
  virtual uint8_t Play(uint32_t voice, uint32_t buffer, uint32_t repeats) = 0;
  virtual void Stop(uint32_t voice) = 0;
  // Stops every voice of the device.
  virtual void StopAll() = 0;

  virtual sound_voice_state State(uint32_t voice) const = 0;
  // Plays queued by the last start, and how many of them have finished
  // (a looping voice has one play that never finishes).
  virtual uint32_t QueuedPlays(uint32_t voice) const = 0;
  virtual uint32_t FinishedPlays(uint32_t voice) const = 0;
};

// The system's default output through OpenAL Soft. Null only when out of memory.
sound_device* CreateSoundDevice();

// OpenAL Soft with a loopback device: nothing reaches a speaker and time moves
// only when `Render` mixes frames, so tests see exact play progress.
sound_device* CreateLoopbackSoundDevice(uint32_t rate);
// Mixes `frames` frames on a device from CreateLoopbackSoundDevice (stereo
// 16-bit); false for any other device or before Start.
bool RenderLoopbackFrames(sound_device* device, uint32_t frames);
