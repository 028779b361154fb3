#pragma once
// The reader of the game's data packages ("game.dat", "*.epi"): ZIP archives
// with stored (0) and raw-deflate (8) members. A `package_file` reads the
// archive's directory when it is built (through the end record, or by walking
// the local headers when there is no usable directory) and decompresses one
// member whole into memory on `OpenEntry`. It only ever reads: a package that
// does not exist is a package without members, and nothing is created.
// Every size, offset and count in the archive is checked before use; a member
// whose data does not match its record (sizes, CRC-32, damaged deflate data)
// fails to open rather than opening with partial contents.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The fields of a member's central directory record (little-endian on disk).
struct package_record {
  uint8_t VersionMadeBy[2] = {0, 0};
  uint8_t VersionNeeded[2] = {0, 0};
  uint16_t Flags = 0;
  uint16_t Method = 0;  // 0 stored, 8 deflate
  uint16_t Time = 0;
  uint16_t Date = 0;
  uint32_t Crc32 = 0;
  uint32_t CompressedSize = 0;    // bytes
  uint32_t UncompressedSize = 0;  // bytes
  uint16_t NameLength = 0;
  uint16_t ExtraLength = 0;
  uint16_t CommentLength = 0;
  uint16_t DiskNumber = 0;
  uint16_t InternalAttributes = 0;
  uint32_t ExternalAttributes = 0;
  uint32_t LocalHeaderOffset = 0;  // bytes from the start of the file
};

struct package_entry {
  std::string Name;  // as stored in the archive
  package_record Record;
  std::string Extra;    // kept, never used
  std::string Comment;  // kept, never used
  // An opened member's data: UncompressedSize bytes plus one byte that is 0.
  std::unique_ptr<uint8_t[]> Data;
  uint32_t Position = 0;  // read position in Data, 0..UncompressedSize
};

// Upper-cases Latin letters, folds '\\' to '/' and maps the Cyrillic letters
// of code page 1251 to code page 866, so that names compare as the game means.
// `out` receives strlen(in) + 1 bytes (the terminating zero included).
void NormalizePackageName(const char* in, char* out);
std::string NormalizePackageName(const std::string& in);

// The largest member the reader decompresses (bytes); larger ones fail to open.
constexpr uint32_t PACKAGE_MAX_MEMBER_SIZE = 256u << 20;

class package_file {
 public:
  // Opens the archive at `path` (resolved like every file name) for reading
  // and reads its directory. A missing or unreadable archive has no members;
  // nothing is ever created, whatever `read_only` says (kept for callers).
  package_file(const char* path, bool read_only);
  // Reads an archive held in memory; `data` must outlive the object.
  package_file(const void* data, size_t size);
  ~package_file();
  package_file(const package_file&) = delete;
  package_file& operator=(const package_file&) = delete;

  // Finds the member whose normalised name equals `normalised_name` (first in
  // directory order) and reads its data whole; the result is owned by the
  // package and stays valid until it is destroyed. Null when there is no such
  // member or its data cannot be read correctly.
  package_entry* OpenEntry(const char* normalised_name);
  // The directory entry for a normalised name, or null. Its Data is empty.
  const package_entry* FindEntry(const char* normalised_name) const;

  size_t EntryCount() const { return Entries.size(); }
  const package_entry& EntryAt(size_t i) const { return Entries[i]; }
  const std::string& Comment() const { return ArchiveComment; }
  const std::string& Path() const { return ArchivePath; }
  bool ReadOnly() const { return ReadOnlyFlag; }

 private:
  void LoadDirectory();
  bool ReadCentralDirectory();  // false: no usable directory
  void ScanLocalHeaders();
  void AddEntry(package_entry&& entry);
  bool ReadEntryData(package_entry* entry);
  bool ReadBytes(void* out, size_t n);
  bool SeekTo(uint64_t offset);

  std::vector<package_entry> Entries;                   // directory order
  std::unordered_map<std::string, size_t> EntryIndex;   // stored name -> place in Entries
  std::vector<std::unique_ptr<package_entry>> Pending;  // the members opened for reading
  std::string ArchivePath;
  std::string ArchiveComment;
  FILE* Stream = nullptr;
  uint64_t StreamSize = 0;    // bytes, known once the directory is read
  bool ReadOnlyFlag = false;  // as given; the reader never writes either way
};
