#pragma once
// Record readers and writers bound to an open file of the file layer (plain
// file or package member), for the level file. The handle stays the caller's.
#include "engine/file_handle.h"
#include "world/record_io.h"

class file_record_reader : public record_reader {
 public:
  explicit file_record_reader(file_handle* file) : File_(file) {}
  bool Read(void* data, uint32_t bytes) override { return FileRead(File_, data, bytes, nullptr); }
  // Size minus position; 0 when the position is unknown or past the end.
  uint64_t Remaining() const override;

 private:
  file_handle* File_;
};

class file_record_writer : public record_writer {
 public:
  explicit file_record_writer(file_handle* file) : File_(file) {}
  bool Write(const void* data, uint32_t bytes) override { return FileWrite(File_, data, bytes); }

 private:
  file_handle* File_;
};
