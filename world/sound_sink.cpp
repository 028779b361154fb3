/*
 * Looks up the world's sink anew for each sound, so the sink can be replaced or cleared between
 * calls without the objects knowing.
 */
#include "world/sound_sink.h"

#include "world/world.h"

namespace {
sound_sink* SinkOf(const world* w) { return w != nullptr ? w->Services.Sounds : nullptr; }
}  // namespace

void PlayWorldSound(const world* w, int32_t slot, uint32_t repeats) {
  if (sound_sink* sink = SinkOf(w)) sink->PlaySound(slot, repeats);
}

void PlayWorldSound3D(const world* w, int32_t slot, float x, float y, float z, uint32_t repeats) {
  if (sound_sink* sink = SinkOf(w)) sink->PlaySound3D(slot, x, y, z, repeats);
}
