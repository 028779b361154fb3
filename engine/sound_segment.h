#pragma once
// A loaded sound: the PCM of one RIFF/WAVE image, read from a stream, and the
// device buffer it becomes when downloaded to the audio system. The image is
// outside input: every header field is checked and a broken or lying file
// leaves the segment empty with the failure 255. Effects (plain streams) are
// mixed down to one channel, since only one-channel sounds can be placed in
// the world; decoded music keeps its channels. Segments are reference
// counted (one thread): made with one reference, gone at the last Release.
#include <cstdint>
#include <vector>

#include "platform/sound_device.h"

class sound_stream;

// The repeat count that plays a segment until it is stopped.
constexpr uint32_t SEGMENT_REPEAT_INFINITE = SOUND_REPEAT_INFINITE;
// Largest sample data a segment accepts (bytes); larger images are refused.
constexpr uint32_t SEGMENT_MAX_DATA = 256u << 20;

class sound_segment {
 public:
  sound_segment() = default;
  sound_segment(const sound_segment&) = delete;
  sound_segment& operator=(const sound_segment&) = delete;

  uint32_t AddRef();
  // At 0 the segment is destroyed; its device buffer must have been unloaded.
  uint32_t Release();

  // Reads a RIFF/WAVE image from the stream's current position: PCM, 1 or 2
  // channels, 8 or 16 bits. 0, or 255 with the segment left empty.
  uint8_t Load(sound_stream* stream);
  // Number of times the segment repeats after its first play (0 plays once).
  void SetRepeats(uint32_t repeats) { Repeats = repeats; }

  int32_t RefCount = 1;
  uint32_t Repeats = 0;
  sound_format Format;           // of Samples / Buffer
  std::vector<uint8_t> Samples;  // the PCM until it is downloaded
  uint32_t Buffer = 0;           // device buffer while downloaded, else 0

 private:
  ~sound_segment() = default;
};

// Parses a RIFF/WAVE image from the stream into `format` and `samples`
// (whole frames, exactly as stored). A stream whose reads may end short
// (decoded music) gives the frames that came. 0 or 255.
uint8_t ReadWave(sound_stream* stream, sound_format* format, std::vector<uint8_t>* samples);

// Mixes interleaved stereo PCM down to one channel in place.
void MixDownToMono(sound_format* format, std::vector<uint8_t>* samples);
