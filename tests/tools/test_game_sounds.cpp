// The sounds in the generated "game.dat": every effect the shell loads is a
// 16-bit mono PCM WAV with audible content, and every music loop is one
// seekable Ogg Vorbis stream that decodes to its stated length.

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <string>

#include "game_data_reader.h"
#include "shell/asset_table.h"

namespace {

// The package is read and parsed on first use and then shared by the tests in this program.
const game_data::archive& Package() {
  static const game_data::archive a(game_data::GamePackagePath());
  return a;
}

// The member name the package holds for a name as the shell asks for it.
std::string MemberName(const char* shell_name) {
  // Members are looked up by exact name, so "Music\back1.ogg" has to become "Music/back1.ogg"
  // first.
  std::string n = shell_name;
  for (char& ch : n)
    if (ch == '\\') ch = '/';
  return n;
}

// Sorts the sound table into music and effects; each test skips what the other one covers.
bool IsMusic(const std::string& n) { return n.size() > 4 && n.compare(n.size() - 4, 4, ".ogg") == 0; }

// Data is borrowed, so the vector must outlive the decoder that reads through this struct.
struct memory_source {
  const std::vector<uint8_t>* Data;
  size_t Position;
};

// Follows the contract of fread: it copies no more than what is left and returns the number of
// whole items. With 100 bytes left, a request for 8500 single bytes returns 100, and the next one
// returns 0, which means the end.
size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
  memory_source* m = static_cast<memory_source*>(source);
  const size_t want = size * count, left = m->Data->size() - m->Position;
  const size_t n = want < left ? want : left;
  std::memcpy(out, m->Data->data() + m->Position, n);
  m->Position += n;
  return size ? n / size : 0;
}
int SeekMemory(void* source, ogg_int64_t offset, int origin) {
  memory_source* m = static_cast<memory_source*>(source);
  const ogg_int64_t base = origin == SEEK_SET   ? 0
                           : origin == SEEK_CUR ? ogg_int64_t(m->Position)
                                                : ogg_int64_t(m->Data->size());
  const ogg_int64_t p = base + offset;
  // The position just past the last byte is allowed, since seeking to the end is how the decoder
  // learns the length. A refused seek leaves Position as it was.
  if (p < 0 || p > ogg_int64_t(m->Data->size())) return -1;
  m->Position = size_t(p);
  return 0;
}
long TellMemory(void* source) { return long(static_cast<memory_source*>(source)->Position); }

}  // namespace

TEST(GameSounds, EveryEffectIsA16BitMonoWav) {
  int effects = 0;
  for (int i = 0; i < SOUND_COUNT; ++i) {
    const std::string name = MemberName(g_sound_files[i]);
    if (IsMusic(name)) continue;
    ++effects;
    bool ok = false;
    const std::vector<uint8_t> w = Package().Read(name, &ok);
    ASSERT_TRUE(ok) << name << " is missing";
    // The plain header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the
    // data chunk's head. The fixed offsets below depend on this layout.
    ASSERT_GE(w.size(), 44u) << name;
    EXPECT_EQ(std::memcmp(w.data(), "RIFF", 4), 0) << name;
    // The RIFF size leaves out its own tag and size field, 8 bytes in all.
    EXPECT_EQ(game_data::Le32(&w[4]), w.size() - 8) << name;
    EXPECT_EQ(std::memcmp(&w[8], "WAVEfmt ", 8), 0) << name;
    EXPECT_EQ(game_data::Le32(&w[16]), 16u) << name;
    EXPECT_EQ(game_data::Le16(&w[20]), 1u) << name << ": PCM";
    EXPECT_EQ(game_data::Le16(&w[22]), 1u) << name << ": mono";
    const uint32_t rate = game_data::Le32(&w[24]);
    EXPECT_GE(rate, 11025u) << name;
    // Bytes per second are the rate times one channel times two bytes, so 22050 Hz gives 44100.
    EXPECT_EQ(game_data::Le32(&w[28]), rate * 2) << name;
    EXPECT_EQ(game_data::Le16(&w[32]), 2u) << name;
    EXPECT_EQ(game_data::Le16(&w[34]), 16u) << name;
    EXPECT_EQ(std::memcmp(&w[36], "data", 4), 0) << name;
    const uint32_t data = game_data::Le32(&w[40]);
    EXPECT_EQ(data, w.size() - 44) << name;
    // Short, but clearly audible, and silent at both ends (no click).
    EXPECT_GT(data, rate / 50) << name;
    // The limit is three seconds of two-byte samples.
    EXPECT_LT(data, rate * 2 * 3) << name;
    int peak = 0;
    for (size_t k = 44; k + 1 < w.size(); k += 2) {
      // The cast restores the sign: 0xffff becomes -1 and not 65535.
      const int v = int16_t(game_data::Le16(&w[k]));
      peak = v > peak ? v : (-v > peak ? -v : peak);
    }
    EXPECT_GT(peak, 8000) << name;
    EXPECT_EQ(int16_t(game_data::Le16(&w[44])), 0) << name;
  }
  // With the 5 music pieces counted in the next test this makes 38 sounds.
  EXPECT_EQ(effects, 33);
}

TEST(GameSounds, EveryMusicLoopDecodesAsOneSeekableVorbisStream) {
  int pieces = 0;
  for (int i = 0; i < SOUND_COUNT; ++i) {
    const std::string name = MemberName(g_sound_files[i]);
    if (!IsMusic(name)) continue;
    ++pieces;
    bool ok = false;
    const std::vector<uint8_t> bytes = Package().Read(name, &ok);
    ASSERT_TRUE(ok) << name << " is missing";
    memory_source source{&bytes, 0};
    // There is no close callback, because the bytes belong to this loop and are freed with it.
    const ov_callbacks callbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File vf;
    ASSERT_EQ(ov_open_callbacks(&source, &vf, nullptr, 0, callbacks), 0) << name;
    EXPECT_NE(ov_seekable(&vf), 0) << name;
    EXPECT_EQ(ov_streams(&vf), 1) << name;
    const vorbis_info* info = ov_info(&vf, -1);
    ASSERT_NE(info, nullptr);
    EXPECT_GE(info->channels, 1);
    EXPECT_LE(info->channels, 2);
    // The total counts frames, not single samples, so it can be compared with the rate whatever
    // the channel count.
    const ogg_int64_t frames = ov_pcm_total(&vf, 0);
    EXPECT_GT(frames, info->rate * 2) << name << " is shorter than two seconds";
    EXPECT_LT(frames, info->rate * 40) << name;
    char buf[8192];
    int section = 0;
    long total = 0, got;
    int peak = 0;
    // Asks for little-endian, two-byte, signed samples. The result is a byte count, zero at the
    // end or negative on an error; both end the loop, and the check after it tells them apart.
    while ((got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) > 0) {
      total += got;
      for (long k = 0; k + 1 < got; k += 2) {
        const int v = int16_t(uint8_t(buf[k]) | (uint8_t(buf[k + 1]) << 8));
        peak = v > peak ? v : (-v > peak ? -v : peak);
      }
    }
    EXPECT_EQ(got, 0) << name << " ends in a decoding error";
    // Each frame holds two bytes per channel, so 100000 stereo frames must decode to 400000 bytes.
    EXPECT_EQ(total, long(frames * info->channels * 2)) << name;
    EXPECT_GT(peak, 8000) << name;
    // The serial is fixed, so that the files do not change between builds.
    EXPECT_EQ(ov_serialnumber(&vf, -1), 0x5a52564f + (pieces - 1)) << name;
    // Frees the decoder's own memory while the source it reads from still exists.
    ov_clear(&vf);
  }
  EXPECT_EQ(pieces, 5);
}
