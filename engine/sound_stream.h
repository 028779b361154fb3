#pragma once
// A byte stream that sound segments are loaded from: a file on disk, a
// package member or memory behind one interface. Streams are reference counted
// (one thread, plain counters); a stream is made with one reference and
// destroys itself when the last one is released. Results are STREAM_OK or a
// negative failure code.
#include <cstdint>
#include <vector>

typedef int32_t stream_result;
constexpr stream_result STREAM_OK = 0;
constexpr stream_result STREAM_FAIL = static_cast<int32_t>(0x80004005u);

// Seek origins.
enum : uint32_t {
  STREAM_SEEK_SET = 0,
  STREAM_SEEK_CUR = 1,
  STREAM_SEEK_END = 2,
};

class sound_stream {
 public:
  sound_stream() = default;
  sound_stream(const sound_stream&) = delete;
  sound_stream& operator=(const sound_stream&) = delete;

  // The new reference count.
  virtual uint32_t AddRef();
  // The new reference count; at 0 the stream is gone.
  virtual uint32_t Release();

  // Reads up to `count` bytes; `*read` (when given) gets the number that came.
  virtual stream_result Read(void* buffer, uint32_t count, uint32_t* read) = 0;
  // Moves to `move` from the origin; `*position` (when given) gets the new
  // absolute position.
  virtual stream_result Seek(int64_t move, uint32_t origin, uint64_t* position) = 0;
  // A new stream (one reference, the caller's) over the same data at the same
  // position, moving independently.
  virtual stream_result Clone(sound_stream** out) = 0;
  // True when the stream presents decoded music, whose channels a segment
  // keeps; effects are mixed down to one channel.
  virtual bool KeepsChannels() const { return false; }

  int32_t RefCount = 1;

 protected:
  virtual ~sound_stream() = default;
};

// A stream over bytes of its own (generated sounds, tests). Reads past the
// end fail, as reads of a file stream do; seeks may go up to the end.
class memory_stream : public sound_stream {
 public:
  // Copies `size` bytes. Null when out of memory.
  static memory_stream* Create(const void* data, uint32_t size);

  stream_result Read(void* buffer, uint32_t count, uint32_t* read) override;
  stream_result Seek(int64_t move, uint32_t origin, uint64_t* position) override;
  stream_result Clone(sound_stream** out) override;

  std::vector<uint8_t> Data;
  uint32_t Position = 0;
};
