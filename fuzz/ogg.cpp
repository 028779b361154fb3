// The Ogg Vorbis stream on arbitrary bytes, read through the file layer from
// a scratch file: open, read the whole image, seek about, clone, load.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/ogg_stream.h"
#include "engine/sound_segment.h"

namespace {

std::string ScratchFile() {
  const char* tmp = getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/zarvo-fuzz-ogg-" + std::to_string(getpid()) + ".ogg";
}

}  // namespace

// The leak that libvorbisfile itself makes on some failed opens is
// suppressed by naming ov_open_callbacks (scripts/lsan.supp). The library is
// built without frame pointers, so only the slow unwinder records a stack
// that reaches that function.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = ScratchFile();
  if (size > (256u << 10)) return 0;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  audio_loader loader;
  ogg_stream* stream = ogg_stream::Create();
  if (stream->Open(path.c_str(), nullptr, &loader) == STREAM_OK) {
    uint8_t buffer[4096];
    uint32_t got = 0;
    uint32_t total = 0;
    // Bounded: a lying stream may announce far more than it holds.
    while (total < (8u << 20) && stream->Read(buffer, sizeof buffer, &got) == STREAM_OK && got > 0) total += got;
    stream->Seek(44 + 4 * 100, STREAM_SEEK_SET, nullptr);
    stream->Seek(-8, STREAM_SEEK_END, nullptr);
    stream->Read(buffer, 100, &got);
    stream->Seek(10, STREAM_SEEK_SET, nullptr);
    sound_stream* clone = nullptr;
    if (stream->Clone(&clone) == STREAM_OK) {
      clone->Read(buffer, 100, &got);
      clone->Release();
    }
  }
  stream->Release();
  sound_segment* segment = nullptr;
  if (loader.GetObject(path.c_str(), &segment) == STREAM_OK) segment->Release();
  unlink(path.c_str());
  return 0;
}
