/*
 * Builds whole files in memory as byte vectors and puts them on disk in one step. The PNG encoder
 * writes its numbers big-endian and the WAV encoder little-endian, as their formats demand, while
 * the Vorbis encoder lets libogg frame the pages. The encoders touch no disk; an empty result from
 * EncodePng or EncodeOgg means failure, and WriteFileWhole does not test for it.
 */
#include "tools/gen/media_files.h"

#include <vorbis/vorbisenc.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>

namespace {
void PutBe32(std::vector<uint8_t>& o, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) o.push_back(uint8_t(v >> s));
}
void PutLe(std::vector<uint8_t>& o, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) o.push_back(uint8_t(v >> (8 * i)));
}
// The length counts the data only, while the CRC covers type and data; start is taken after the
// length is written to keep it out of the CRC.
void PngChunk(std::vector<uint8_t>& o, const char* type, const std::vector<uint8_t>& data) {
  PutBe32(o, uint32_t(data.size()));
  const size_t start = o.size();
  o.insert(o.end(), type, type + 4);
  o.insert(o.end(), data.begin(), data.end());
  PutBe32(o, uint32_t(crc32(0, o.data() + start, uInt(o.size() - start))));
}
// Clamps first, so values outside 0..1 cannot wrap round; 0.5 gives 127.5 and rounds to 128.
uint8_t ToByte(float v) { return uint8_t(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f)); }
}  // namespace

std::vector<uint8_t> EncodePng(const canvas& c) {
  std::vector<uint8_t> raw;
  raw.reserve(size_t(c.Height()) * (c.Width() * 4 + 1));
  for (int y = 0; y < c.Height(); ++y) {
    // PNG puts a filter byte before each row; 0 means the row is stored unfiltered. It is the + 1
    // in the reserve above.
    raw.push_back(0);
    for (int x = 0; x < c.Width(); ++x) {
      const rgba& p = c.At(x, y);
      raw.push_back(ToByte(p.R));
      raw.push_back(ToByte(p.G));
      raw.push_back(ToByte(p.B));
      raw.push_back(ToByte(p.A));
    }
  }
  // compressBound is the worst case, so the buffer cannot be too small; compress2 then sets size
  // to the real length.
  uLongf size = compressBound(uLong(raw.size()));
  std::vector<uint8_t> z(size);
  if (compress2(z.data(), &size, raw.data(), uLong(raw.size()), 6) != Z_OK) return {};
  z.resize(size);
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
  std::vector<uint8_t> ihdr;
  PutBe32(ihdr, uint32_t(c.Width()));
  PutBe32(ihdr, uint32_t(c.Height()));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  PngChunk(out, "IHDR", ihdr);
  PngChunk(out, "IDAT", z);
  PngChunk(out, "IEND", {});
  return out;
}

std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int channels, int rate) {
  std::vector<uint8_t> o;
  const uint32_t data = uint32_t(samples.size() * 2);
  o.insert(o.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out the first 8 bytes of the file: 100 samples make 200 data bytes and a
  // size of 236 in a file of 244.
  PutLe(o, data + 36, 4);
  o.insert(o.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(o, 16, 4);
  PutLe(o, 1, 2);
  PutLe(o, uint32_t(channels), 2);
  PutLe(o, uint32_t(rate), 4);
  PutLe(o, uint32_t(rate * channels * 2), 4);
  PutLe(o, uint32_t(channels * 2), 2);
  PutLe(o, 16, 2);
  o.insert(o.end(), {'d', 'a', 't', 'a'});
  PutLe(o, data, 4);
  for (float s : samples) {
    // Scaling by 32767 keeps both ends within 16 bits: -1 becomes -32767.
    const long v = std::lround(std::fmax(-1.0f, std::fmin(1.0f, s)) * 32767.0f);
    PutLe(o, uint32_t(int16_t(v)) & 0xffff, 2);
  }
  return o;
}

std::vector<uint8_t> EncodeOgg(const std::vector<float>& samples, int channels, int rate, float quality,
                               uint32_t serial, const char* title) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", title);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, int(serial));
  ogg_packet header, comment, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  // The three header packets must come before any audio, and the flush below ends their page so
  // that audio starts on a fresh one.
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  ogg_page page;
  auto take = [&](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  while (ogg_stream_flush(&os, &page)) take(page);
  const size_t frames = samples.size() / size_t(channels);
  size_t done = 0;
  bool eos = false;
  while (!eos) {
    // Feeds at most 1024 frames a round: 2500 frames go in as 1024, 1024 and 452. The next round
    // has n 0, and writing 0 tells the encoder that the input has ended.
    const size_t n = done < frames ? std::min<size_t>(1024, frames - done) : 0;
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; ++i)
        for (int ch = 0; ch < channels; ++ch) buf[ch][i] = samples[(done + i) * channels + ch];
      vorbis_analysis_wrote(&vd, int(n));
      done += n;
    } else {
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) {
          take(page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    if (n == 0 && !eos) {
      // Everything is written; the last page comes with the end of stream.
      while (ogg_stream_flush(&os, &page)) {
        take(page);
        if (ogg_page_eos(&page)) eos = true;
      }
      eos = true;
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  // The info goes last because the other encoder structures refer to it.
  vorbis_info_clear(&vi);
  return out;
}

bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& data) {
  const std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // fclose flushes what is still buffered, so its failure counts as a failed write; it comes first
  // in the test so that the file is closed either way.
  if (std::fclose(f) != 0 || !ok) {
    std::remove(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}
