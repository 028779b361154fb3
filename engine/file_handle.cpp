/*
 * Sends each file operation to one of two backings fixed at open time: a plain file, or a package
 * member's data in memory. Kind says which, and the calls branch on it. A member's handle owns its
 * own package object, which owns the entry, so two handles on the same member keep separate
 * positions. The name builders at the end do not touch handles.
 */
#include "engine/file_handle.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/package_file.h"

namespace {

file_handle* OpenMember(const char* name, const char* package_path) {
  // Every open reads the package afresh; the package lives as long as the handle.
  package_file* package = new (std::nothrow) package_file(package_path, false);
  if (!package) return nullptr;
  package_entry* entry = package->OpenEntry(NormalizePackageName(std::string(name)).c_str());
  file_handle* handle = entry ? new (std::nothrow) file_handle : nullptr;
  // Covers both a missing member and a failed allocation. Deleting the package frees the entry as
  // well, so nothing else needs releasing.
  if (!handle) {
    delete package;
    return nullptr;
  }
  handle->Kind = FILE_KIND_MEMBER;
  handle->Source = package;
  handle->Entry = entry;
  return handle;
}

}  // namespace

file_handle* FileOpenRead(const char* name, const char* package_path_or_null, uint32_t mode) {
  if (!name) return nullptr;
  // Higher bits are dropped, so 6 acts as 2, and 3 falls back to trying both sources.
  mode &= 3;
  if (mode == 3) mode = FILE_MODE_ANY;
  if (mode != FILE_MODE_PACKAGE_ONLY) {
    file_handle* handle = new (std::nothrow) file_handle;
    if (!handle) return nullptr;
    if (handle->Plain.OpenExisting(name)) {
      handle->Kind = FILE_KIND_PLAIN;
      return handle;
    }
    // This handle was only for the plain attempt; OpenMember allocates its own.
    delete handle;
  }
  if (mode != FILE_MODE_PLAIN_ONLY && package_path_or_null) return OpenMember(name, package_path_or_null);
  return nullptr;
}

file_handle* FileOpenWrite(const char* name, const char* /*package_path_or_null*/, uint32_t mode) {
  if (!name || (mode & 3) == FILE_MODE_PACKAGE_ONLY) return nullptr;
  file_handle* handle = new (std::nothrow) file_handle;
  if (!handle) return nullptr;
  if (!handle->Plain.Create(name)) {
    delete handle;
    return nullptr;
  }
  handle->Kind = FILE_KIND_PLAIN;
  return handle;
}

bool FileRead(file_handle* handle, void* buffer, uint32_t n, uint32_t* count_or_null) {
  if (count_or_null) *count_or_null = 0;
  if (!handle) return false;
  if (handle->Kind == FILE_KIND_PLAIN) return handle->Plain.Read(buffer, n, count_or_null);
  if (handle->Kind != FILE_KIND_MEMBER || !handle->Entry) return false;
  // Tested before the buffer, so a member read of 0 bytes succeeds even with a null buffer.
  if (n == 0) return true;
  if (!buffer) return false;
  // Like a plain file at its end: deliver what remains, then report the shortfall.
  package_entry& e = *handle->Entry;
  const uint32_t size = e.Record.UncompressedSize;
  // With size 100, position 90 and n = 20, 10 bytes are copied, the position becomes 100, the
  // count is 10 and the result is false.
  const uint32_t left = e.Position < size ? size - e.Position : 0;
  const uint32_t take = n < left ? n : left;
  if (take) std::memcpy(buffer, e.Data.get() + e.Position, take);
  e.Position += take;
  if (count_or_null) *count_or_null = take;
  return take == n;
}

bool FileWrite(file_handle* handle, const void* buffer, uint32_t n) {
  if (!handle || handle->Kind != FILE_KIND_PLAIN) return false;
  return handle->Plain.Write(buffer, n);
}

bool FileClose(file_handle* handle) {
  if (!handle) return true;
  bool ok = true;
  if (handle->Kind == FILE_KIND_PLAIN) ok = handle->Plain.Close();
  // Source is null for a plain file, where this does nothing. For a member it frees the entry and
  // its data too, so pointers into them end here.
  delete handle->Source;
  delete handle;
  return ok;
}

uint32_t FileGetSize(const file_handle* handle) {
  if (!handle) return 0;
  if (handle->Kind == FILE_KIND_MEMBER) return handle->Entry ? handle->Entry->Record.UncompressedSize : 0;
  uint64_t size = 0;
  // Only the low 32 bits survive: a file of 0x100000010 bytes reports 0x10. FileGetSize64 gives
  // the whole size.
  return handle->Plain.Size(&size) ? static_cast<uint32_t>(size) : 0;
}

uint32_t FileTell(const file_handle* handle) {
  if (!handle) return 0xFFFFFFFFu;
  if (handle->Kind == FILE_KIND_MEMBER) return handle->Entry ? handle->Entry->Position : 0xFFFFFFFFu;
  uint64_t at = 0;
  return handle->Plain.Tell(&at) ? static_cast<uint32_t>(at) : 0xFFFFFFFFu;
}

bool FileSeek(file_handle* handle, uint32_t position) {
  if (!handle) return false;
  if (handle->Kind == FILE_KIND_PLAIN) return handle->Plain.Seek(position);
  if (handle->Kind != FILE_KIND_MEMBER || !handle->Entry) return false;
  // A position equal to the size is allowed; the next read of one or more bytes then gets nothing
  // and returns false.
  if (position > handle->Entry->Record.UncompressedSize) return false;
  handle->Entry->Position = position;
  return true;
}

uint64_t FileGetSize64(const file_handle* handle) {
  if (!handle || handle->Kind != FILE_KIND_PLAIN) return FileGetSize(handle);
  uint64_t size = 0;
  return handle->Plain.Size(&size) ? size : 0;
}

int64_t FileTell64(const file_handle* handle) {
  if (!handle) return -1;
  if (handle->Kind != FILE_KIND_PLAIN) {
    const uint32_t at = FileTell(handle);
    // The 32-bit mark for an unknown position must become -1 here, or it would pass for a real
    // offset of 4294967295.
    return at == 0xFFFFFFFFu ? -1 : static_cast<int64_t>(at);
  }
  uint64_t at = 0;
  return handle->Plain.Tell(&at) && at <= static_cast<uint64_t>(INT64_MAX) ? static_cast<int64_t>(at) : -1;
}

bool FileSeekWithin(file_handle* handle, int64_t offset, int origin) {
  if (!handle) return false;
  const uint64_t size = FileGetSize64(handle);
  int64_t base;
  if (origin == SEEK_SET)
    base = 0;
  else if (origin == SEEK_CUR)
    base = FileTell64(handle);
  else if (origin == SEEK_END)
    base = static_cast<int64_t>(size);
  else
    return false;
  // A plain file would take a position past its end, and a decoder that
  // searches by bisection can then wander there forever.
  if (base < 0 || size > static_cast<uint64_t>(INT64_MAX)) return false;
  // Compares without adding first, so a huge offset cannot overflow. Since base is not negative,
  // neither side can overflow either. With size 100 and base 40, offsets from -40 to 60 pass.
  if (offset < -base || offset > static_cast<int64_t>(size) - base) return false;
  const uint64_t target = static_cast<uint64_t>(base + offset);
  if (handle->Kind == FILE_KIND_PLAIN) return handle->Plain.Seek(target);
  // The cast loses nothing, as a member's size is itself a 32-bit number and the target is no
  // larger.
  return FileSeek(handle, static_cast<uint32_t>(target));
}

std::string MakeFileName(const char* base, const char* extension) {
  std::string stem = base ? base : "";
  size_t component = 0;  // start of the last path component
  for (size_t i = 0; i < stem.size(); ++i)
    if (stem[i] == '/' || stem[i] == '\\') component = i + 1;
  // Leading dots belong to the name (".", "..", ".hidden"), not to an extension.
  size_t from = component;
  while (from < stem.size() && stem[from] == '.') ++from;
  // The search covers the whole path, so the test below rejects a dot in a folder name or a
  // leading one: "a.b/c" and ".hidden" stay whole, while "level.old.lev" becomes "level.old".
  const size_t dot = stem.rfind('.');
  if (dot != std::string::npos && dot >= from) stem.resize(dot);
  std::string ext = extension ? extension : "";
  // The extension is expected without its dot: "lev.bak" gives "lev", but ".lev" gives an empty
  // one and a name ending in a bare dot.
  const size_t ext_dot = ext.find('.');
  if (ext_dot != std::string::npos) ext.resize(ext_dot);
  return stem + "." + ext;
}

bool MakeFileName(const char* base, const char* extension, char* out, size_t out_size) {
  if (!out || out_size == 0) return false;
  const std::string name = MakeFileName(base, extension);
  // Equality fails too, because the terminator needs a byte: a name of 8 characters takes a buffer
  // of 9.
  if (name.size() >= out_size) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, name.c_str(), name.size() + 1);
  return true;
}
