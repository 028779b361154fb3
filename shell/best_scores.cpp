#include "shell/best_scores.h"

#include <cstring>

#include "engine/file_handle.h"
#include "engine/file_replace.h"

namespace {

void PutU32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}

}  // namespace

uint8_t player_record::Save(file_handle* file) const {
  if (Foreign) return FileWrite(file, ForeignBytes, sizeof ForeignBytes) ? 0 : 255;
  uint8_t bytes[PLAYER_RECORD_BYTES];
  PutU32(bytes, PLAYER_RECORD_VERSION);
  for (uint32_t i = 0; i < PLAYER_NAME_UNITS; ++i) {
    bytes[4 + 2 * i] = static_cast<uint8_t>(Name[i]);
    bytes[5 + 2 * i] = static_cast<uint8_t>(Name[i] >> 8);
  }
  std::memcpy(bytes + 4 + 2 * PLAYER_NAME_UNITS, Episode, PLAYER_EPISODE_BYTES);
  PutU32(bytes + PLAYER_RECORD_BYTES - 4, Score);
  return FileWrite(file, bytes, sizeof bytes) ? 0 : 255;
}

uint8_t player_record::Load(file_handle* file) {
  uint8_t version[4];
  if (!FileRead(file, version, 4, nullptr)) return 255;
  if (GetU32(version) != PLAYER_RECORD_VERSION) return 6;

  std::memset(Name, 0, sizeof Name);
  std::memset(Episode, 0, sizeof Episode);
  Score = 0;
  uint8_t name[2 * PLAYER_NAME_UNITS];
  if (!FileRead(file, name, sizeof name, nullptr)) return 0;
  for (uint32_t i = 0; i < PLAYER_NAME_UNITS; ++i) Name[i] = static_cast<char16_t>(name[2 * i] | name[2 * i + 1] << 8);
  // Older or foreign files need not hold a terminator inside the fields.
  Name[PLAYER_NAME_UNITS - 1] = 0;
  char episode[PLAYER_EPISODE_BYTES];
  if (!FileRead(file, episode, sizeof episode, nullptr)) return 0;
  std::memcpy(Episode, episode, sizeof episode);
  Episode[PLAYER_EPISODE_BYTES - 1] = 0;
  uint8_t score[4];
  if (!FileRead(file, score, 4, nullptr)) return 0;
  Score = GetU32(score);
  return 0;
}

uint8_t players_list::Save(const char* path, const char* /*package_or_null*/) const {
  file_replacement out;
  if (!out.Open(path)) return 5;
  uint8_t count[4];
  PutU32(count, Count());
  if (!FileWrite(out.Handle(), count, 4)) return 255;  // the replacement is abandoned
  for (node* n = Begin(); n != End(); n = n->Next)
    if (n->Value.Save(out.Handle()) != 0) return 255;
  return out.Commit() ? 0 : 5;
}

uint8_t players_list::Load(const char* path, const char* package_or_null) {
  file_handle* file = FileOpenRead(path, package_or_null, FILE_MODE_ANY);
  if (file == nullptr) return 5;
  const uint32_t size = FileGetSize(file);
  if (size == 0) {
    FileClose(file);
    return 5;
  }
  Clear();
  uint8_t count_bytes[4];
  if (!FileRead(file, count_bytes, 4, nullptr)) {
    FileClose(file);
    return 5;
  }
  // Records are fixed-size, so the file's size says how many it holds. A
  // count that disagrees (negative, or no longer matching a damaged file)
  // must not drop the records that are there: they would be lost for good
  // when the list is saved at exit.
  const int32_t count = static_cast<int32_t>(GetU32(count_bytes));
  const uint32_t whole = size >= 4 ? (size - 4) / PLAYER_RECORD_BYTES : 0;
  const bool matches = count >= 0 && 4 + static_cast<uint64_t>(count) * PLAYER_RECORD_BYTES == size;
  const uint32_t records = matches ? static_cast<uint32_t>(count) : whole;
  uint8_t result = matches ? 0 : 5;
  for (uint32_t i = 0; i < records; ++i) {
    if (!FileSeek(file, 4 + i * PLAYER_RECORD_BYTES)) {
      result = 5;
      break;
    }
    player_record record;
    uint8_t read = record.Load(file);
    if (read == 6) {
      // A record of a version this game does not know: perhaps a later
      // game's. It is kept whole, to be written back as it came, and the
      // records after it are still good.
      result = 5;
      record = player_record();
      record.Foreign = true;
      read = FileSeek(file, 4 + i * PLAYER_RECORD_BYTES) &&
                     FileRead(file, record.ForeignBytes, PLAYER_RECORD_BYTES, nullptr)
                 ? 0
                 : 255;
    }
    if (read != 0 || PushBack(record) == nullptr) {
      result = 5;
      break;
    }
  }
  return FileClose(file) ? result : 5;
}
