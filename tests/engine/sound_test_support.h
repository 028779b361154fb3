/*
 * Makes sound input and a fake sound output, so that audio code can be tested without sample files
 * or hardware. Wave puts a header before the samples of Pcm, Ogg encodes a tone, and both return a
 * whole file as bytes. recording_device takes the place of a real sound_device: it hands out voice
 * and buffer numbers, notes calls as text in Calls, and keeps volumes, the listener position and
 * the distances in public fields for a test to read. Its constructor picks the step that is to
 * report failure.
 */
#pragma once
// Sound fixtures made inside the tests: WAV images written byte by byte, Ogg
// Vorbis files encoded with libvorbisenc, and a sound device that records
// what the audio system asks of it and can be told to fail.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sound_device.h"

namespace sound_test {

using bytes = std::vector<uint8_t>;

inline void Put16(bytes* b, uint32_t v) {
  b->push_back(static_cast<uint8_t>(v));
  b->push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(bytes* b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void PutTag(bytes* b, const char* tag) { b->insert(b->end(), tag, tag + 4); }
inline void Set32(bytes* b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void Set16(bytes* b, size_t at, uint32_t v) {
  (*b)[at] = static_cast<uint8_t>(v);
  (*b)[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A deterministic sample pattern: frame f, channel c.
inline int16_t Sample16(uint32_t f, uint32_t c) {
  // The arithmetic is unsigned and wraps, and the cast brings back the sign: frame 1 of channel 0
  // gives 37 * 16 - 16000 = -15408. Values lie between -16000 and 15984, and a channel repeats
  // after 2000 frames.
  return static_cast<int16_t>(((f * 37 + c * 1000) % 2000) * 16 - 16000);
}

// Interleaved PCM of the pattern.
inline bytes Pcm(uint16_t channels, uint16_t bits, uint32_t frames) {
  bytes out;
  for (uint32_t f = 0; f < frames; ++f)
    for (uint32_t c = 0; c < channels; ++c) {
      // Eight-bit WAVE samples are unsigned around 128, so the high byte is moved up: -16000 >> 8
      // is -63 and becomes 65.
      if (bits == 16)
        Put16(&out, static_cast<uint16_t>(Sample16(f, c)));
      else
        out.push_back(static_cast<uint8_t>((Sample16(f, c) >> 8) + 128));
    }
  return out;
}

// The 44-byte canonical WAVE file: "RIFF" size "WAVE", "fmt " 16, "data" size.
// Offsets: 4 RIFF size, 16 fmt size, 20 tag, 22 channels, 24 rate, 28 bytes
// per second, 32 block align, 34 bits, 40 data size.
inline bytes Wave(uint16_t channels, uint16_t bits, uint32_t rate, uint32_t frames) {
  const bytes pcm = Pcm(channels, bits, frames);
  // Bytes in one frame: two channels of 16 bits give 4.
  const uint32_t align = channels * bits / 8u;
  bytes out;
  PutTag(&out, "RIFF");
  // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36 plus the samples. Ten
  // stereo 16-bit frames give 76 in a file of 84 bytes.
  Put32(&out, static_cast<uint32_t>(36 + pcm.size()));
  PutTag(&out, "WAVE");
  PutTag(&out, "fmt ");
  Put32(&out, 16);
  Put16(&out, 1);
  Put16(&out, channels);
  Put32(&out, rate);
  Put32(&out, rate * align);
  Put16(&out, align);
  Put16(&out, bits);
  PutTag(&out, "data");
  Put32(&out, static_cast<uint32_t>(pcm.size()));
  out.insert(out.end(), pcm.begin(), pcm.end());
  return out;
}

// Encodes `frames` frames of a tone with libvorbisenc into an Ogg Vorbis file.
inline bytes Ogg(int channels, long rate, uint32_t frames, uint32_t serial = 1234) {
  bytes out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // Settings the encoder refuses give an empty result; vi has to be cleared on this path too.
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.1f) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, static_cast<int>(serial));
  ogg_packet header, comment, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  // The three header packets must come first and in this order. Flushing them before any audio
  // goes in makes the audio start on a fresh page, as Ogg Vorbis demands.
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  ogg_page og;
  auto put_page = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  while (ogg_stream_flush(&os, &og)) put_page(og);
  uint32_t done = 0;
  bool eos = false;
  while (!eos) {
    // 11025 frames go in as ten chunks of 1024 and one of 785, and the round after that finds
    // nothing left.
    const uint32_t chunk = frames - done < 1024 ? frames - done : 1024;
    if (chunk == 0) {
      // Writing zero samples tells the encoder that the input has ended. Without it no page would
      // carry the end-of-stream mark that ends the outer loop.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
      // Channel c gets a sine of 0.05 * (c + 1) radians per frame at half amplitude, so the
      // channels differ.
      for (uint32_t i = 0; i < chunk; ++i)
        for (int c = 0; c < channels; ++c)
          buffer[c][i] = 0.5f * std::sin(static_cast<float>(done + i) * 0.05f * static_cast<float>(c + 1));
      vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
      done += chunk;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      // With a null packet the encoded data stays with the bitrate manager, and the flush call
      // below hands out the packets.
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        // A page comes out once enough data has gathered or the stream ends, so one packet may
        // yield none.
        while (ogg_stream_pageout(&os, &og)) {
          put_page(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  // vb was set up from vd and vd from vi, so they are cleared in the reverse order.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// Records the calls of the audio system; a step named in FailAt fails.
class recording_device : public sound_device {
 public:
  enum step { NONE, OPEN, START, VOICE, LISTENER, DISTANCES, MUSIC_VOICE, BUFFER };
  // The default fail_voice of -1 becomes the largest uint32_t in CreateVoice, which no voice
  // number here reaches.
  explicit recording_device(step fail_at = NONE, int fail_voice = -1) : FailAt(fail_at), FailVoice(fail_voice) {}

  uint8_t Open() override { return Log("Open", FailAt == OPEN); }
  uint8_t Start() override { return Log("Start", FailAt == START); }
  void Close() override { Calls.push_back("Close"); }
  uint32_t CreateBuffer(const void*, uint32_t bytes, const sound_format& f) override {
    Calls.push_back("CreateBuffer " + std::to_string(bytes) + " " + std::to_string(f.Channels));
    // 0 is the failure value, so good buffer numbers start at 1.
    return FailAt == BUFFER ? 0 : ++Buffers;
  }
  void DeleteBuffer(uint32_t b) override { Calls.push_back("DeleteBuffer " + std::to_string(b)); }
  uint32_t CreateVoice(uint8_t relative) override {
    // Counted before the failure checks, so Voices includes a refused voice and FailVoice counts
    // from 1 across effects and tracks.
    ++Voices;
    Calls.push_back(relative ? "CreateVoice relative" : "CreateVoice");
    // Voices 1..16 are effects, 17..32 the tracks, 33 the music.
    if (FailAt == VOICE && Voices == static_cast<uint32_t>(FailVoice)) return 0;
    if (FailAt == MUSIC_VOICE && Voices == 33) return 0;
    return Voices;
  }
  uint8_t SetListener(float x, float y, float z) override {
    ListenerX = x;
    ListenerY = y;
    ListenerZ = z;
    return Log("SetListener", FailAt == LISTENER);
  }
  uint8_t SetVoiceDistances(uint32_t v, float mn, float mx, float r) override {
    MinDistance = mn;
    MaxDistance = mx;
    Rolloff = r;
    return Log("SetVoiceDistances " + std::to_string(v), FailAt == DISTANCES);
  }
  uint8_t SetVoicePosition(uint32_t v, float, float, float) override {
    return Log("SetVoicePosition " + std::to_string(v), false);
  }
  uint8_t SetVoiceVolume(uint32_t v, int32_t volume) override {
    if (v < Volume.size()) Volume[v] = volume;
    return 0;
  }
  uint8_t Play(uint32_t v, uint32_t b, uint32_t repeats) override {
    if (v >= Playing.size() || b == 0) return 255;
    // No time passes on this device: a voice plays until Stop or StopAll.
    Playing[v] = 1;
    Calls.push_back("Play " + std::to_string(v) + " " + std::to_string(b) + " " + std::to_string(repeats));
    return 0;
  }
  void Stop(uint32_t v) override {
    if (v < Playing.size()) Playing[v] = 0;
    Calls.push_back("Stop " + std::to_string(v));
  }
  void StopAll() override {
    for (uint8_t& p : Playing) p = 0;
    Calls.push_back("StopAll");
  }
  sound_voice_state State(uint32_t v) const override {
    return v < Playing.size() && Playing[v] ? VOICE_PLAYING : VOICE_STOPPED;
  }
  uint32_t QueuedPlays(uint32_t) const override { return 0; }
  uint32_t FinishedPlays(uint32_t) const override { return 0; }

  uint8_t Log(const std::string& call, bool fail) {
    Calls.push_back(call);
    return fail ? 255 : 0;
  }

  step FailAt;
  int FailVoice;
  uint32_t Voices = 0;
  uint32_t Buffers = 0;
  std::vector<std::string> Calls;
  // Indexed by voice number. Slot 0 stays unused, and the 33 voices of a full start fit.
  std::vector<uint8_t> Playing = std::vector<uint8_t>(64, 0);
  // Starts at 1 so that a voice whose volume was never set can be told from one set to 0.
  std::vector<int32_t> Volume = std::vector<int32_t>(64, 1);
  float ListenerX = 0, ListenerY = 0, ListenerZ = 0, MinDistance = 0, MaxDistance = 0, Rolloff = 0;
};

}  // namespace sound_test
