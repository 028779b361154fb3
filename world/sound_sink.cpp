#include "world/sound_sink.h"

namespace {
sound_sink* g_sound_sink = nullptr;
}

sound_sink* SetSoundSink(sound_sink* sink) {
  sound_sink* const previous = g_sound_sink;
  g_sound_sink = sink;
  return previous;
}

sound_sink* CurrentSoundSink() { return g_sound_sink; }

void PlayWorldSound(int32_t slot, uint32_t repeats) {
  if (g_sound_sink != nullptr) g_sound_sink->PlaySound(slot, repeats);
}

void PlayWorldSound3D(int32_t slot, float x, float y, float z, uint32_t repeats) {
  if (g_sound_sink != nullptr) g_sound_sink->PlaySound3D(slot, x, y, z, repeats);
}
