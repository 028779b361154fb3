#pragma once
// Conversions between the program's two text encodings: UTF-8 for narrow text
// (format strings, file names, the stand-in for the ANSI code page) and UTF-16
// for the texts the game stores and shows (`char16_t`, little-endian on disk).
// Every conversion is bounded by its output size and never writes past it; a
// malformed sequence becomes U+FFFD and conversion goes on.
#include <cstddef>
#include <cstdint>

// Widens `size` bytes of UTF-8 into `out` (room for `capacity` units). Stops
// before a code point that would not fit whole; writes no terminator. Returns
// the number of units written.
size_t Utf8ToUtf16(const char* text, size_t size, char16_t* out, size_t capacity);

// The code point that starts at byte `*i` of `size` bytes of UTF-8 into
// `*code`, `*i` moved past it (by at least one byte). False for a malformed
// sequence (cut short, overlong, a surrogate, beyond U+10FFFF): `*code` is
// then U+FFFD and `*i` past the bytes it took.
bool NextUtf8(const char* text, size_t size, size_t* i, uint32_t* code);

// Narrows `count` UTF-16 units to UTF-8 into `out` (room for `capacity`
// bytes). Stops before a code point that would not fit whole; writes no
// terminator. `*complete` (when not null) says whether every unit was taken.
// Returns the number of bytes written.
size_t Utf16ToUtf8(const char16_t* text, size_t count, char* out, size_t capacity, bool* complete = nullptr);

// Number of units before the terminating zero.
size_t Utf16Length(const char16_t* text);

// The text of a UTF-16LE file image ("system.ini", "levels.ini"): the units
// after the first (the mark, skipped unseen), zero-terminated, in storage from
// new[] that the caller deletes[]; an odd last byte is no unit. `*units`
// receives the count. Null for images of fewer than two bytes or without memory.
char16_t* NewUtf16FileText(const uint8_t* data, size_t size, size_t* units);
