#pragma once
// Ogg Vorbis music presented as a WAVE file: the stream's bytes are a
// 44-byte RIFF/WAVE header built from the music's properties, followed by
// interleaved 16-bit signed little-endian PCM exactly as vorbisfile decodes
// it, on demand. The compressed file is read through the file layer, so the
// music may lie on disk or in the package. While `File` is set the decoder
// is open on it and owns it (closing the decoder closes the file); a failed
// open leaves neither behind.
#include <vorbis/vorbisfile.h>

#include <cstdint>

#include "engine/sound_loader.h"

constexpr uint32_t OGG_HEADER_SIZE = 44;

class ogg_stream : public file_stream {
 public:
  // A new, unopened stream with one reference; null when out of memory.
  static ogg_stream* Create();

  // The header bytes from the position on, then decoded PCM; a read at the
  // end of the music succeeds with fewer bytes (0 at the very end).
  stream_result Read(void* buffer, uint32_t count, uint32_t* read) override;
  // Positions the decoder on the frame that holds the new position (the
  // first frame for positions inside the header). On failure nothing moves.
  stream_result Seek(int64_t move, uint32_t origin, uint64_t* position) override;
  stream_result Clone(sound_stream** out) override;
  // Opens the file as a file stream does, then the decoder on it.
  // STREAM_FAIL for a file that is not seekable Ogg Vorbis.
  stream_result Open(const char* name, const char* package, audio_loader* loader) override;
  void Close() override;
  bool KeepsChannels() const override { return true; }

  // Bytes of sample data the header announces.
  uint32_t DataSize() const;
  uint16_t BlockAlign() const;

  OggVorbis_File Vorbis;
  uint8_t Header[OGG_HEADER_SIZE] = {};
  uint32_t Position = 0;  // in the presented image; 0 is the header's first byte

 private:
  ogg_stream();
  // The frame of the presented image that holds `position` (0 inside the header).
  int64_t FrameOf(uint32_t position) const;
  // Puts the decoder on `frame`, counted from the start of the music. False
  // when the decoding ends before it; should the file no longer open, the
  // stream is closed.
  bool DecodeFrom(int64_t frame);
};

// The callbacks that let vorbisfile read a `file_handle`.
ov_callbacks OggFileCallbacks();
