/*
 * Loads a file into one pool buffer, closing the handle on every path once it is open. The members
 * are set only after a full read, so a failed Read leaves the object empty.
 */
#include "engine/whole_file.h"

#include <cstring>

#include "engine/file_handle.h"
#include "engine/memory_system.h"

uint8_t whole_file::Read(const char* name, const char* package_path_or_null) {
  // Frees the earlier contents, so one object can read several files; they are gone even when the
  // new file cannot be opened.
  Release();
  file_handle* f = FileOpenRead(name, package_path_or_null, FILE_MODE_ANY);
  if (!f) return 5;
  const uint32_t size = FileGetSize(f);
  // The two spare bytes are counted in 64 bits: a size near 4 GiB must not wrap.
  const size_t bytes = static_cast<size_t>(size) + 2;
  uint8_t* buffer = static_cast<uint8_t*>(g_memory_system.Alloc(bytes));
  if (!buffer) {
    FileClose(f);
    return 255;
  }
  uint32_t got = 0;
  // A short read counts as a failure, so Length always matches the bytes really read.
  const bool complete = FileRead(f, buffer, size, &got) && got == size;
  FileClose(f);
  if (!complete) {
    g_memory_system.Free(buffer);
    return 255;
  }
  buffer[size] = buffer[size + 1] = 0;
  Bytes = buffer;
  Length = size;
  return 0;
}

void whole_file::Release() {
  if (Bytes) g_memory_system.Free(Bytes);
  Bytes = nullptr;
  Length = 0;
}
