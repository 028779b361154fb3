#pragma once
// The best scores of every episode, kept in one list in file order and in the
// plain file "players.dat" of the game directory: a 32-bit count, then per
// record its version (1), the name as 24 UTF-16LE units, the episode's package
// name in 128 bytes and the score, 184 bytes a record, all little-endian.
// Invariant: every record in the list has a zero in the last unit of `Name`
// and the last byte of `Episode`, whatever the file held, so both can be
// shown and compared as zero-terminated strings. Saving replaces the file
// only when the whole new file was written; a failed save keeps the old one.
#include <cstdint>

#include "engine/containers.h"

struct file_handle;

constexpr uint32_t PLAYER_NAME_UNITS = 24;
constexpr uint32_t PLAYER_EPISODE_BYTES = 128;
constexpr uint32_t PLAYER_RECORD_VERSION = 1;
constexpr uint32_t PLAYER_RECORD_BYTES = 4 + 2 * PLAYER_NAME_UNITS + PLAYER_EPISODE_BYTES + 4;

struct player_record {
  char16_t Name[PLAYER_NAME_UNITS] = {};    // zero-terminated within the field
  char Episode[PLAYER_EPISODE_BYTES] = {};  // the episode's package name, zero-terminated
  uint32_t Score = 0;
  // A record of a version this game does not know, kept as the file held it
  // so that a save writes it back unchanged in its place. Its fields above
  // stay empty (no episode has an empty name), so no table counts or shows it.
  bool Foreign = false;
  uint8_t ForeignBytes[PLAYER_RECORD_BYTES] = {};

  // Writes the record in file form (a foreign one as it was read). 0, or 255
  // when a write fails.
  uint8_t Save(file_handle* file) const;
  // Reads a record in file form. 0; 255 when the version cannot be read; 6
  // when it is not 1. A field that comes short is left empty (as are those
  // after it, the score 0) and the result is still 0.
  uint8_t Load(file_handle* file);
};

class players_list : public value_list<player_record> {
 public:
  // Writes every record to the plain file `path` (the package is never
  // written). 0; 5 when the file cannot be created or closed; 255 when a write
  // fails. On failure the file that was there stays as it was.
  uint8_t Save(const char* path, const char* package_or_null) const;
  // Replaces the list with the records of the file. 0; 5 on any failure: no
  // file or an empty one (the list is then untouched), a short count (the
  // list is then empty), or a file that is not as a save leaves it. When the
  // count disagrees with the file's size, the whole records the file holds
  // are read instead (a cut record at the end is not kept); a record of
  // another version is kept as a foreign one (the result is then 5) and the
  // records after it are still read.
  uint8_t Load(const char* path, const char* package_or_null);
};
