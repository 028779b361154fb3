/*
 * Supplies the streams' shared reference counting and a stream that reads from its own byte
 * vector. Read and Seek keep Position within 0 to the size of Data, and Read needs that for its
 * unsigned subtraction. Clone copies the bytes, so both streams can outlive each other.
 */
#include "engine/sound_stream.h"

#include <cstring>

uint32_t sound_stream::AddRef() { return static_cast<uint32_t>(++RefCount); }

uint32_t sound_stream::Release() {
  const int32_t count = --RefCount;
  if (count == 0) delete this;
  return static_cast<uint32_t>(count);
}

memory_stream* memory_stream::Create(const void* data, uint32_t size) {
  memory_stream* stream = new memory_stream();
  if (!stream) return nullptr;
  // With size 0 `data` is never looked at, so it may be null, as when an empty stream is cloned.
  if (size > 0) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    stream->Data.assign(bytes, bytes + size);
  }
  return stream;
}

stream_result memory_stream::Read(void* buffer, uint32_t count, uint32_t* read) {
  const uint32_t left = static_cast<uint32_t>(Data.size()) - Position;
  const uint32_t n = count < left ? count : left;
  if (n > 0) std::memcpy(buffer, Data.data() + Position, n);
  // A short read still delivers what is left and moves to the end before failing: asking for 10
  // with 4 left sets `*read` to 4 and returns STREAM_FAIL.
  Position += n;
  if (read) *read = n;
  return n == count ? STREAM_OK : STREAM_FAIL;
}

stream_result memory_stream::Seek(int64_t move, uint32_t origin, uint64_t* position) {
  int64_t base;
  if (origin == STREAM_SEEK_SET)
    base = 0;
  else if (origin == STREAM_SEEK_CUR)
    base = Position;
  else if (origin == STREAM_SEEK_END)
    base = static_cast<int64_t>(Data.size());
  else
    return STREAM_FAIL;
  const int64_t target = base + move;
  if (move > INT32_MAX || move < INT32_MIN || target < 0 || target > static_cast<int64_t>(Data.size()))
    return STREAM_FAIL;
  Position = static_cast<uint32_t>(target);
  if (position) *position = Position;
  return STREAM_OK;
}

stream_result memory_stream::Clone(sound_stream** out) {
  memory_stream* copy = Create(Data.data(), static_cast<uint32_t>(Data.size()));
  if (!copy) return STREAM_FAIL;
  copy->Position = Position;
  *out = copy;
  return STREAM_OK;
}
