// The WAV reader on arbitrary bytes: it must refuse or accept, never overrun.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound_segment.h"
#include "engine/sound_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  memory_stream* stream = memory_stream::Create(data, static_cast<uint32_t>(size));
  if (!stream) return 0;
  sound_format format;
  std::vector<uint8_t> samples;
  if (ReadWave(stream, &format, &samples) == 0) {
    if (samples.empty() || samples.size() % (format.Channels * format.Bits / 8u) != 0) __builtin_trap();
    MixDownToMono(&format, &samples);
  }
  stream->Release();
  return 0;
}
