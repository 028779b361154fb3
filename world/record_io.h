#pragma once
// Field-by-field access to the little-endian records of level files. The
// object and grid records read from a `record_reader` and write to a
// `record_writer`; the level file binds them to an open file, tests to memory.
// Each field moves whole or not at all; a reader knows how many bytes are
// left, so that counts read from a file can be checked against it.
#include <cstdint>

#include "engine/containers.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "records are stored as in memory");

class record_reader {
 public:
  virtual ~record_reader() = default;
  // Reads exactly `bytes` bytes; false on a short read.
  virtual bool Read(void* data, uint32_t bytes) = 0;
  // Bytes left to read (an upper bound when the source cannot tell).
  virtual uint64_t Remaining() const = 0;

  bool ReadU32(uint32_t* v) { return Read(v, 4); }
  bool ReadI32(int32_t* v) { return Read(v, 4); }
  bool ReadF32(float* v) { return Read(v, 4); }
  bool ReadU8(uint8_t* v) { return Read(v, 1); }
};

class record_writer {
 public:
  virtual ~record_writer() = default;
  // Writes exactly `bytes` bytes; false when the write fails or is short.
  virtual bool Write(const void* data, uint32_t bytes) = 0;

  bool WriteU32(uint32_t v) { return Write(&v, 4); }
  bool WriteI32(int32_t v) { return Write(&v, 4); }
  bool WriteF32(float v) { return Write(&v, 4); }
  bool WriteU8(uint8_t v) { return Write(&v, 1); }
};

// Reads from a byte range the caller keeps alive.
class memory_reader : public record_reader {
 public:
  memory_reader(const void* data, uint32_t size) : Data_(static_cast<const uint8_t*>(data)), Size_(size) {}
  bool Read(void* data, uint32_t bytes) override;
  uint64_t Remaining() const override { return Size_ - Offset_; }

 private:
  const uint8_t* Data_;
  uint32_t Size_;
  uint32_t Offset_ = 0;
};

// Collects the bytes written; `Limit` makes writes past it fail (tests).
class memory_writer : public record_writer {
 public:
  bool Write(const void* data, uint32_t bytes) override;

  growable_array<uint8_t, 256> Bytes;
  uint32_t Limit = 0xFFFFFFFFu;
};
