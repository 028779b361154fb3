/*
 * Moves record bytes to and from memory; a refused transfer leaves the offset or the collected
 * bytes as they were.
 */
#include "world/record_io.h"

#include <cstring>

bool memory_reader::Read(void* data, uint32_t bytes) {
  // Offset_ never passes Size_, so this subtraction cannot wrap, whereas adding `bytes` to the
  // offset could.
  if (bytes > Size_ - Offset_) return false;
  if (bytes != 0) std::memcpy(data, Data_ + Offset_, bytes);
  Offset_ += bytes;
  return true;
}

bool memory_writer::Write(const void* data, uint32_t bytes) {
  if (bytes > Limit - static_cast<uint32_t>(Bytes.Size())) return false;
  // Doubling keeps a whole level's worth of small writes linear.
  const std::size_t need = Bytes.Size() + bytes;
  if (need > Bytes.Capacity() && !Bytes.Reserve(need > 2 * Bytes.Capacity() ? need : 2 * Bytes.Capacity())) {
    return false;
  }
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (uint32_t i = 0; i < bytes; ++i) Bytes.PushBack(p[i]);
  return true;
}
