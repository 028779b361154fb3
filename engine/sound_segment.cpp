/*
 * Turns a RIFF/WAVE byte stream into checked PCM. ReadWave walks the chunks in file order and
 * counts its own position, so that no chunk may reach past the size the RIFF header declares. The
 * format chunk must come before the data chunk, and parsing stops at the data. Load works on local
 * variables and touches the segment only after everything succeeded, mixing down in between when
 * the stream does not keep its channels.
 */
#include "engine/sound_segment.h"

#include <cstring>

#include "engine/sound_stream.h"

namespace {

constexpr uint32_t kChunkRead = 64 * 1024;
constexpr uint32_t kMaxRate = 192000;

// Assembled byte by byte, so the result depends neither on the machine's byte order nor on the
// alignment of p.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Exactly n bytes, or false.
bool ReadExact(sound_stream* stream, void* buffer, uint32_t n) {
  uint32_t got = 0;
  return stream->Read(buffer, n, &got) == STREAM_OK && got == n;
}

bool Skip(sound_stream* stream, uint64_t n) {
  if (n == 0) return true;
  if (n > 0x7FFFFFFF) return false;
  return stream->Seek(static_cast<int64_t>(n), STREAM_SEEK_CUR, nullptr) == STREAM_OK;
}

// The 16 bytes of a "fmt " chunk: plain PCM only, with fields that agree.
bool ParseFormat(const uint8_t* fmt, sound_format* format) {
  const uint16_t tag = U16(fmt);
  const uint16_t channels = U16(fmt + 2);
  const uint32_t rate = U32(fmt + 4);
  const uint32_t bytes_per_second = U32(fmt + 8);
  const uint16_t block_align = U16(fmt + 12);
  const uint16_t bits = U16(fmt + 14);
  if (tag != 1) return false;
  if (channels != 1 && channels != 2) return false;
  if (bits != 8 && bits != 16) return false;
  if (rate == 0 || rate > kMaxRate) return false;
  // The derived fields must match the basic ones: 16-bit stereo at 44100 needs a block of 2 * 16 /
  // 8 = 4 bytes and 44100 * 4 = 176400 bytes per second.
  if (block_align != channels * bits / 8) return false;
  if (bytes_per_second != static_cast<uint64_t>(rate) * block_align) return false;
  format->Channels = channels;
  format->Bits = bits;
  format->Rate = rate;
  return true;
}

// The data chunk, read in pieces so that a lying size costs no more memory
// than the bytes that really came.
bool ReadData(sound_stream* stream, uint32_t size, std::vector<uint8_t>* samples) {
  samples->clear();
  while (samples->size() < size) {
    const uint32_t have = static_cast<uint32_t>(samples->size());
    // A size of 150000 is read as 65536, 65536 and 18928 bytes.
    const uint32_t want = size - have < kChunkRead ? size - have : kChunkRead;
    samples->resize(have + want);
    uint32_t got = 0;
    if (stream->Read(samples->data() + have, want, &got) != STREAM_OK || got > want) return false;
    samples->resize(have + got);
    if (got < want) break;  // decoded music may end early
  }
  return true;
}

}  // namespace

uint8_t ReadWave(sound_stream* stream, sound_format* format, std::vector<uint8_t>* samples) {
  // Cleared before the first check, so each failure leaves the caller with no samples; `format` is
  // written only on success.
  samples->clear();
  if (!stream) return 255;
  uint8_t riff[12];
  if (!ReadExact(stream, riff, sizeof riff)) return 255;
  if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return 255;
  // The declared size leaves out the first 8 bytes. The sum is 64 bits wide because 8 + 0xFFFFFFFF
  // would wrap in 32.
  const uint64_t riff_end = 8 + static_cast<uint64_t>(U32(riff + 4));
  uint64_t position = 12;
  bool have_format = false;
  sound_format parsed;
  for (;;) {
    uint8_t chunk[8];
    if (position + 8 > riff_end || !ReadExact(stream, chunk, sizeof chunk)) return 255;
    const uint32_t size = U32(chunk + 4);
    position += 8;
    // Position is at least 20 here, so this also holds size to 0xFFFFFFF3 or less, and adding the
    // pad byte below cannot wrap.
    if (position + size > riff_end) return 255;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      uint8_t fmt[16];
      if (have_format || size < sizeof fmt) return 255;
      if (!ReadExact(stream, fmt, sizeof fmt) || !ParseFormat(fmt, &parsed)) return 255;
      // Chunks are padded to an even length. A size of 18 leaves 2 bytes to skip; a size of 19
      // leaves 3 and the pad byte.
      if (!Skip(stream, size - sizeof fmt + (size & 1))) return 255;
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      const uint32_t frame = parsed.Channels * parsed.Bits / 8u;
      // The have_format test comes first, so the remainder is taken only with a frame size that
      // ParseFormat accepted: 1, 2 or 4 bytes.
      if (!have_format || size == 0 || size % frame != 0 || size > SEGMENT_MAX_DATA) return 255;
      if (!ReadData(stream, size, samples)) {
        samples->clear();
        return 255;
      }
      // A stream that ended early can leave part of a frame: 10 bytes of 4-byte frames are cut to
      // 8.
      samples->resize(samples->size() - samples->size() % frame);
      if (samples->empty()) return 255;
      *format = parsed;
      return 0;
    } else if (!Skip(stream, size + (size & 1))) {
      return 255;
    }
    position += size + (size & 1);
  }
}

void MixDownToMono(sound_format* format, std::vector<uint8_t>* samples) {
  if (format->Channels != 2) return;
  const size_t frames = samples->size() / (format->Bits == 16 ? 4 : 2);
  uint8_t* data = samples->data();
  // Going upward in place is sound because a frame is read before its result is written, and the
  // result never lands beyond it: 16-bit frame 1 is read from bytes 4 to 7 and written to bytes 2
  // and 3.
  for (size_t i = 0; i < frames; ++i) {
    if (format->Bits == 16) {
      const int32_t left = static_cast<int16_t>(U16(data + 4 * i));
      const int32_t right = static_cast<int16_t>(U16(data + 4 * i + 2));
      // The sum is formed in 32 bits, so two full-scale samples do not overflow; the halving cuts
      // toward zero, so -3 becomes -1.
      const uint16_t mixed = static_cast<uint16_t>(static_cast<int16_t>((left + right) / 2));
      data[2 * i] = static_cast<uint8_t>(mixed & 0xFF);
      data[2 * i + 1] = static_cast<uint8_t>(mixed >> 8);
    } else {
      // 8-bit samples are unsigned, and halves round up: 128 and 129 give 129.
      data[i] = static_cast<uint8_t>((data[2 * i] + data[2 * i + 1] + 1) / 2);
    }
  }
  samples->resize(frames * (format->Bits / 8u));
  format->Channels = 1;
}

uint32_t sound_segment::AddRef() { return static_cast<uint32_t>(++RefCount); }

uint32_t sound_segment::Release() {
  const int32_t count = --RefCount;
  if (count == 0) delete this;
  return static_cast<uint32_t>(count);
}

uint8_t sound_segment::Load(sound_stream* stream) {
  sound_format format;
  std::vector<uint8_t> samples;
  if (ReadWave(stream, &format, &samples) != 0) return 255;
  if (!stream->KeepsChannels()) MixDownToMono(&format, &samples);
  Format = format;
  Samples.swap(samples);
  return 0;
}
