#pragma once
// The interface texts of one language: an ordered table of zero-terminated
// UTF-16 strings, loaded from the program's embedded "TEXT_STRINGS" resource
// of that language. Screens ask for texts by row number. The table owns its
// strings; a pointer from `Get` stays valid until the next `Clear`.
#include <cstddef>
#include <cstdint>

#include "engine/containers.h"

class text_strings {
 public:
  text_strings() = default;
  text_strings(const text_strings&) = delete;
  text_strings& operator=(const text_strings&) = delete;
  ~text_strings();

  // Appends the strings of the embedded table with that id; false when the
  // program carries no such table.
  bool LoadResource(int id);
  // Appends every run of units between a pair of double quotes in `size` bytes
  // of UTF-16LE data (an odd last byte is ignored). Everything outside the
  // quotes is ignored; an unpaired quote ends the scan. False only when memory
  // runs out (the strings appended so far stay).
  bool ParseQuoted(const void* data, size_t size);
  // The string of that row, or null when the row is not in the table.
  const char16_t* Get(int32_t row) const;
  // Number of rows.
  uint32_t Count() const { return static_cast<uint32_t>(Strings.Size()); }
  // Frees every string.
  void Clear();

 private:
  growable_array<char16_t*, 10> Strings;
};
