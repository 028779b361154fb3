#pragma once
// One interface for every file the game reads or writes. A `file_handle`
// stands for a plain file on disk or for a member of a ZIP package; opening
// for reading tries the plain file first, so files beside the program override
// package members of the same name. A plain file that cannot be opened with
// write access counts as missing. Writing always goes to plain files. A
// member is decompressed whole at open time, so its reads are memory copies.
// Handles come from the open functions and are freed by `FileClose` only.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"

class package_file;
struct package_entry;

enum : uint32_t {
  FILE_KIND_MEMBER = 1,  // a member of a package, whole in memory
  FILE_KIND_PLAIN = 2,   // a plain file on disk
};

// Modes of the open functions (only the lowest two bits count; 3 acts as 0).
enum : uint32_t {
  FILE_MODE_ANY = 0,           // the plain file, then the package member
  FILE_MODE_PACKAGE_ONLY = 1,  // only the package member
  FILE_MODE_PLAIN_ONLY = 2,    // only the plain file
};

struct file_handle {
  uint32_t Kind = 0;               // FILE_KIND_*
  plain_file Plain;                // the open file (plain files)
  package_file* Source = nullptr;  // the package opened for this member, owned (members)
  package_entry* Entry = nullptr;  // the member with its data, owned by Source (members)
};

// Opens `name` (relative to the current folder unless absolute) for reading:
// the plain file unless the mode is 1, then, unless the mode is 2 and when a
// package path is given, the member of that name in that package. Null when
// neither opens.
file_handle* FileOpenRead(const char* name, const char* package_path_or_null, uint32_t mode);
// Creates or truncates the plain file `name` for writing. Null when that fails
// or when the mode is 1 (a package is never written).
file_handle* FileOpenWrite(const char* name, const char* package_path_or_null, uint32_t mode);
// Reads n bytes at the position into `buffer`. True only when all n came; the
// bytes that did come are in the buffer, the position has moved past them and
// `*count_or_null` (when given) holds their number. Reading 0 bytes succeeds.
bool FileRead(file_handle* handle, void* buffer, uint32_t n, uint32_t* count_or_null);
// Writes n bytes at the position of a plain file. False unless all n were written.
bool FileWrite(file_handle* handle, const void* buffer, uint32_t n);
// Closes and frees the handle. True for null; for a plain file, whether the
// close succeeded (data may be lost when it did not).
bool FileClose(file_handle* handle);
// Size in bytes (low 32 bits for a plain file; a member's uncompressed size); 0 for null.
uint32_t FileGetSize(const file_handle* handle);
// Current position in bytes; 0xFFFFFFFF when unknown.
uint32_t FileTell(const file_handle* handle);
// Sets the absolute position. A member allows 0..its size; a plain file also
// beyond its end. False on failure (the position is then unchanged).
bool FileSeek(file_handle* handle, uint32_t position);

// The same three in 64 bits, for readers that take offsets from a file's own
// contents: the whole size of a plain file; the position, or -1 when unknown;
// `FileSeekWithin` moves by `offset` from the start (SEEK_SET), the position
// (SEEK_CUR) or the end (SEEK_END) and, unlike `FileSeek`, refuses any
// position outside 0..the size for both kinds of file (false, the position
// unchanged), as it does an unknown origin.
uint64_t FileGetSize64(const file_handle* handle);
int64_t FileTell64(const file_handle* handle);
bool FileSeekWithin(file_handle* handle, int64_t offset, int origin);

// Builds "<base without its extension>.<extension>" into `out` (`out_size`
// bytes, always terminated). Only the last path component of `base` loses its
// extension, at its last '.' (a leading '.' of a hidden name does not count);
// `extension` is taken up to its first '.'. False, with `out` empty, when the
// result does not fit.
bool MakeFileName(const char* base, const char* extension, char* out, size_t out_size);
std::string MakeFileName(const char* base, const char* extension);
