#include "engine/ogg_stream.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/file_handle.h"

namespace {

void Put32(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  p[2] = static_cast<uint8_t>(value >> 16);
  p[3] = static_cast<uint8_t>(value >> 24);
}

void Put16(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// vorbisfile asks in items of `size` bytes (always 1) and expects the number
// delivered, also when the file ends within the request.
size_t VorbisRead(void* buffer, size_t size, size_t count, void* source) {
  if (!source || size == 0) return 0;
  if (count > UINT32_MAX / size) count = UINT32_MAX / size;
  uint32_t got = 0;
  FileRead(static_cast<file_handle*>(source), buffer, static_cast<uint32_t>(size * count), &got);
  return got / size;
}

int VorbisSeek(void* source, ogg_int64_t offset, int origin) {
  if (!source) return -1;
  return FileSeekWithin(static_cast<file_handle*>(source), offset, origin) ? 0 : -1;
}

int VorbisClose(void* source) {
  if (!source) return -1;
  FileClose(static_cast<file_handle*>(source));
  return 0;
}

long VorbisTell(void* source) {
  if (!source) return -1;
  return static_cast<long>(FileTell64(static_cast<file_handle*>(source)));
}

}  // namespace

ov_callbacks OggFileCallbacks() {
  ov_callbacks callbacks;
  callbacks.read_func = VorbisRead;
  callbacks.seek_func = VorbisSeek;
  callbacks.close_func = VorbisClose;
  callbacks.tell_func = VorbisTell;
  return callbacks;
}

ogg_stream::ogg_stream() { std::memset(&Vorbis, 0, sizeof Vorbis); }

ogg_stream* ogg_stream::Create() { return new ogg_stream(); }

uint32_t ogg_stream::DataSize() const { return Get32(Header + 40); }

uint16_t ogg_stream::BlockAlign() const { return static_cast<uint16_t>(Header[32] | Header[33] << 8); }

stream_result ogg_stream::Open(const char* name, const char* package, audio_loader* loader) {
  Close();
  if (OpenFile(name, package, loader) != STREAM_OK) return STREAM_FAIL;
  Position = 0;
  if (ov_open_callbacks(File, &Vorbis, nullptr, 0, OggFileCallbacks()) < 0) {
    // vorbisfile leaves a file it could not open to its caller.
    FileClose(File);
    File = nullptr;
    Close();
    return STREAM_FAIL;
  }
  const vorbis_info* info = ov_info(&Vorbis, -1);
  if (!ov_seekable(&Vorbis) || !info || info->channels <= 0 || info->rate <= 0) {
    Close();
    return STREAM_FAIL;
  }
  const ogg_int64_t frames = ov_pcm_total(&Vorbis, 0);
  const uint32_t channels = static_cast<uint32_t>(info->channels);
  const uint32_t rate = static_cast<uint32_t>(info->rate);
  const uint32_t block_align = channels * 2;
  const uint32_t data_size = frames > 0 ? static_cast<uint32_t>(static_cast<uint64_t>(frames) * block_align) : 0;
  std::memcpy(Header, "RIFF", 4);
  Put32(Header + 4, data_size + 36);
  std::memcpy(Header + 8, "WAVE", 4);
  std::memcpy(Header + 12, "fmt ", 4);
  Put32(Header + 16, 16);
  Put16(Header + 20, 1);
  Put16(Header + 22, channels);
  Put32(Header + 24, rate);
  Put32(Header + 28, block_align * rate);
  Put16(Header + 32, block_align);
  Put16(Header + 34, 16);
  std::memcpy(Header + 36, "data", 4);
  Put32(Header + 40, data_size);
  return STREAM_OK;
}

void ogg_stream::Close() {
  if (Loader) Loader->Release();
  Loader = nullptr;
  if (File) ov_clear(&Vorbis);  // closes the file through VorbisClose
  std::memset(&Vorbis, 0, sizeof Vorbis);
  File = nullptr;
  Position = 0;
  Name[0] = 0;
  Package[0] = 0;
}

stream_result ogg_stream::Read(void* buffer, uint32_t count, uint32_t* read) {
  if (!File) return STREAM_FAIL;
  char* out = static_cast<char*>(buffer);
  uint32_t n = 0;
  if (Position < OGG_HEADER_SIZE) {
    const uint32_t left = OGG_HEADER_SIZE - Position;
    n = count < left ? count : left;
    std::memcpy(out, Header + Position, n);
  }
  while (n < count) {
    const uint32_t want = count - n < static_cast<uint32_t>(INT_MAX) ? count - n : static_cast<uint32_t>(INT_MAX);
    int bitstream = 0;
    const long got = ov_read(&Vorbis, out + n, static_cast<int>(want), 0, 2, 1, &bitstream);
    if (got <= 0) break;  // the end of the music, or a decoder error
    n += static_cast<uint32_t>(got);
  }
  Position += n;
  if (read) *read = n;
  return STREAM_OK;
}

stream_result ogg_stream::Seek(int64_t move, uint32_t origin, uint64_t* position) {
  if (!File) return STREAM_FAIL;
  const uint32_t low = static_cast<uint32_t>(move);
  uint32_t target = Position;
  if (origin == STREAM_SEEK_SET)
    target = low;
  else if (origin == STREAM_SEEK_CUR)
    target = Position + low;
  else if (origin == STREAM_SEEK_END)
    target = DataSize() + OGG_HEADER_SIZE + low;
  const int64_t frame = FrameOf(target);
  const ogg_int64_t total = ov_pcm_total(&Vorbis, -1);
  if (total < 0 || frame > total) return STREAM_FAIL;
  if (!DecodeFrom(frame)) {
    // Back to where the reads left off; should even that fail, the stream is
    // closed rather than left on a frame its position does not name.
    if (!DecodeFrom(FrameOf(Position))) Close();
    return STREAM_FAIL;
  }
  Position = target;
  if (position) *position = target;
  return STREAM_OK;
}

int64_t ogg_stream::FrameOf(uint32_t position) const {
  const uint16_t block_align = BlockAlign();
  const int64_t data_offset = static_cast<int64_t>(position) - OGG_HEADER_SIZE;
  return data_offset > 0 && block_align ? data_offset / block_align : 0;
}

// vorbisfile's own seek can drive libogg into a memmove of negative size on a
// crafted file (ogg_stream_pagein reached from ov_pcm_seek). Seeks are rare
// here (a clone, a reload), so the decoder starts again at the first page of
// the same file and decodes its way forward, which only ever reads pages in
// order as a plain read does.
bool ogg_stream::DecodeFrom(int64_t frame) {
  if (!File || frame < 0) return false;
  // Clearing the decoder must leave its file open: the same handle is read
  // again from its start.
  Vorbis.callbacks.close_func = nullptr;
  ov_clear(&Vorbis);
  std::memset(&Vorbis, 0, sizeof Vorbis);
  if (!FileSeek(File, 0) || ov_open_callbacks(File, &Vorbis, nullptr, 0, OggFileCallbacks()) < 0) {
    // The same bytes opened before; without a decoder the file is ours to close.
    std::memset(&Vorbis, 0, sizeof Vorbis);
    FileClose(File);
    File = nullptr;
    Close();
    return false;
  }
  uint64_t left = static_cast<uint64_t>(frame) * BlockAlign();
  char scratch[4096];
  while (left > 0) {
    const int want = left < sizeof scratch ? static_cast<int>(left) : static_cast<int>(sizeof scratch);
    int bitstream = 0;
    const long got = ov_read(&Vorbis, scratch, want, 0, 2, 1, &bitstream);
    if (got == OV_HOLE) continue;  // a gap in the pages: decoding goes on after it
    if (got <= 0 || static_cast<uint64_t>(got) > left) return false;
    left -= static_cast<uint64_t>(got);
  }
  return true;
}

stream_result ogg_stream::Clone(sound_stream** out) { return CloneAs<ogg_stream>(out); }
