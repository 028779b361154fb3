#pragma once
// A file read whole into memory from the program's pools, the way pictures and
// fonts are read before decoding. The buffer holds the file's bytes and two
// zero bytes after them; it is freed with the object.
#include <cstddef>
#include <cstdint>

class whole_file {
 public:
  whole_file() = default;
  ~whole_file() { Release(); }
  whole_file(const whole_file&) = delete;
  whole_file& operator=(const whole_file&) = delete;

  // Reads `name` through the file layer (plain file, then the package member).
  // 0; 5 when it cannot be opened; 255 when the buffer cannot be had or fewer
  // bytes than its size could be read.
  uint8_t Read(const char* name, const char* package_path_or_null);
  void Release();

  const uint8_t* Data() const { return Bytes; }
  size_t Size() const { return Length; }

 private:
  uint8_t* Bytes = nullptr;
  size_t Length = 0;
};
