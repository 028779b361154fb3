/*
 * Reads ZIP archives through one stdio stream, opened on a disk file or on a memory buffer. A
 * constructor opens it and fills the directory from the central records or, when these yield no
 * member, from a walk over the local headers; both ways store through AddEntry. Opening a member
 * finds it by normalised name, copies its directory entry and fills the copy with unpacked,
 * checked data. The methods share the stream's position, so a walk or a load seeks first, and
 * StreamSize must be set before any SeekTo.
 */
#include "engine/package_file.h"

#include <zlib.h>

#include <cstring>
#include <new>

#include "platform/files.h"

namespace {

constexpr uint32_t kLocalSignature = 0x04034b50;    // "PK" 3 4
constexpr uint32_t kCentralSignature = 0x02014b50;  // "PK" 1 2
constexpr uint32_t kEndSignature = 0x06054b50;      // "PK" 5 6
constexpr size_t kEndRecordSize = 22;
constexpr size_t kLocalHeaderSize = 26;    // behind the signature
constexpr size_t kCentralHeaderSize = 42;  // behind the signature
constexpr uint64_t kLongestComment = 65535;
constexpr size_t kWindowSize = 1024;
// 1024 - 22: neighbouring windows share 22 bytes, so an end record cut by one window's edge lies
// whole in the next.
constexpr size_t kWindowStep = 1002;
constexpr size_t kLongestName = 1023;
constexpr size_t kInflateChunk = 1024;

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Widening before the shift keeps a high top byte out of an int's sign bit. The bytes 50 4b 03 04
// give 0x04034b50 on a host of either byte order.
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

bool IsFolderName(const std::string& name) { return !name.empty() && (name.back() == '/' || name.back() == ':'); }

// Must be applied only once to a name: 0xC0 becomes 0x80, which a second pass would turn into a
// space. Case is folded for Latin a to z alone; 0xC0 goes to 0x80 but its small letter 0xE0 to
// 0xA0, so the two stay different.
uint8_t NormalizeByte(uint8_t c) {
  if (c == '\\') return '/';
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
  if (c >= 0x80 && c <= 0xBF) return ' ';
  if (c >= 0xC0 && c <= 0xDF) return static_cast<uint8_t>(c - 0x40);  // to 0x80-0x9F
  if (c >= 0xE0 && c <= 0xEF) return static_cast<uint8_t>(c - 0x40);  // to 0xA0-0xAF
  if (c >= 0xF0) return static_cast<uint8_t>(c - 0x10);               // to 0xE0-0xEF
  return c;
}

}  // namespace

// No nonzero byte maps to 0, so the length is kept. Each byte is read before its place is written,
// so `in` and `out` may be the same buffer.
void NormalizePackageName(const char* in, char* out) {
  size_t i = 0;
  for (; in[i]; ++i) out[i] = static_cast<char>(NormalizeByte(static_cast<uint8_t>(in[i])));
  out[i] = '\0';
}

std::string NormalizePackageName(const std::string& in) {
  std::string out(in);
  for (char& c : out) c = static_cast<char>(NormalizeByte(static_cast<uint8_t>(c)));
  return out;
}

// With an empty path or a file that does not open, Stream stays null and OpenEntry returns null.
package_file::package_file(const char* path, bool read_only) : ArchivePath(path ? path : ""), ReadOnlyFlag(read_only) {
  if (ArchivePath.empty()) return;
  Stream = std::fopen(ResolvePath(ArchivePath.c_str()).c_str(), "rb");
  if (Stream) LoadDirectory();
}

package_file::package_file(const void* data, size_t size) {
  // An empty buffer is an archive without members; fmemopen refuses size 0.
  if (!data || size == 0) return;
  // The cast only satisfies fmemopen's signature; mode "rb" does not write to the buffer.
  Stream = fmemopen(const_cast<void*>(data), size, "rb");
  if (Stream) LoadDirectory();
}

package_file::~package_file() {
  if (Stream) std::fclose(Stream);
}

// A short read counts as failure. Zero bytes succeed without touching the stream, so empty names,
// extra fields and comments pass even at its end.
bool package_file::ReadBytes(void* out, size_t n) { return n == 0 || std::fread(out, 1, n, Stream) == n; }

// The end itself is an allowed target; a read of one or more bytes there then fails.
bool package_file::SeekTo(uint64_t offset) {
  if (offset > StreamSize) return false;
  return fseeko(Stream, static_cast<off_t>(offset), SEEK_SET) == 0;
}

void package_file::LoadDirectory() {
  if (!Entries.empty()) return;
  if (fseeko(Stream, 0, SEEK_END) != 0) return;
  const off_t end = ftello(Stream);
  if (end < 0) return;
  StreamSize = static_cast<uint64_t>(end);
  // A directory that was found but gave no members leads to the scan as well.
  if (!ReadCentralDirectory() || Entries.empty()) ScanLocalHeaders();
}

bool package_file::ReadCentralDirectory() {
  // Search the end record backwards in overlapping windows; the record may be
  // followed by a comment of up to 65,535 bytes.
  const uint64_t lower =
      StreamSize > kEndRecordSize + kLongestComment ? StreamSize - kEndRecordSize - kLongestComment : 0;
  uint8_t window[kWindowSize];
  uint64_t start = StreamSize;
  bool found = false;
  uint64_t record = 0;
  while (!found) {
    // For a 5000-byte file the windows start at 3998, 2996, 1994, 992 and 0.
    start = start > kWindowStep ? start - kWindowStep : 0;
    const uint64_t want = StreamSize - start < kWindowSize ? StreamSize - start : kWindowSize;
    if (SeekTo(start)) {
      const size_t got = std::fread(window, 1, static_cast<size_t>(want), Stream);
      if (got >= kEndRecordSize) {
        // Runs from the last place where a whole record fits, so the record nearest the file's end
        // wins. Index 0 is left to the following window, which covers that place again.
        for (size_t i = got - kEndRecordSize; i >= 1; --i) {
          if (Get32(window + i) == kEndSignature) {
            found = true;
            record = start + i;
            break;
          }
        }
      }
    }
    if (start <= lower) break;
  }
  if (!found) return false;

  // The 18 bytes behind the signature, so offsets here are 4 less than in the whole record.
  uint8_t fields[kEndRecordSize - 4];
  if (!SeekTo(record + 4) || !ReadBytes(fields, sizeof fields)) return false;
  const uint16_t comment_length = Get16(fields + 16);
  const uint32_t directory_offset = Get32(fields + 12);
  ArchiveComment.assign(comment_length, '\0');
  if (!ReadBytes(&ArchiveComment[0], comment_length)) {
    ArchiveComment.clear();
    return false;
  }
  if (!SeekTo(directory_offset)) return false;

  uint8_t signature[4];
  uint8_t header[kCentralHeaderSize];
  // The walk follows signatures, not the end record's member count. A break keeps the entries
  // gathered so far, and the method still returns true.
  while (ReadBytes(signature, 4) && Get32(signature) == kCentralSignature) {
    if (!ReadBytes(header, sizeof header)) break;
    package_entry entry;
    package_record& r = entry.Record;
    r.VersionMadeBy[0] = header[0];
    r.VersionMadeBy[1] = header[1];
    r.VersionNeeded[0] = header[2];
    r.VersionNeeded[1] = header[3];
    r.Flags = Get16(header + 4);
    r.Method = Get16(header + 6);
    r.Time = Get16(header + 8);
    r.Date = Get16(header + 10);
    r.Crc32 = Get32(header + 12);
    r.CompressedSize = Get32(header + 16);
    r.UncompressedSize = Get32(header + 20);
    r.NameLength = Get16(header + 24);
    r.ExtraLength = Get16(header + 26);
    r.CommentLength = Get16(header + 28);
    r.DiskNumber = Get16(header + 30);
    r.InternalAttributes = Get16(header + 32);
    r.ExternalAttributes = Get32(header + 34);
    r.LocalHeaderOffset = Get32(header + 38);
    if (r.NameLength > kLongestName) break;
    entry.Name.assign(r.NameLength, '\0');
    if (!ReadBytes(&entry.Name[0], r.NameLength)) break;
    if (IsFolderName(entry.Name)) {
      // Steps over the two fields behind the name; otherwise the next signature would be read from
      // inside them.
      if (fseeko(Stream, static_cast<off_t>(r.ExtraLength) + r.CommentLength, SEEK_CUR) != 0) break;
      continue;
    }
    entry.Extra.assign(r.ExtraLength, '\0');
    entry.Comment.assign(r.CommentLength, '\0');
    // An entry with a cut extra field or comment is still stored, since opening it needs neither,
    // but the walk cannot find the next record and ends.
    const bool complete = ReadBytes(&entry.Extra[0], r.ExtraLength) && ReadBytes(&entry.Comment[0], r.CommentLength);
    AddEntry(std::move(entry));
    if (!complete) break;
  }
  return true;
}

void package_file::ScanLocalHeaders() {
  // Each step moves strictly forward in 64-bit arithmetic and stays inside
  // the file, so a crafted chain of headers cannot send the scan round.
  uint64_t offset = 0;
  uint8_t signature[4];
  uint8_t header[kLocalHeaderSize];
  while (offset <= UINT32_MAX && SeekTo(offset) && ReadBytes(signature, 4) && Get32(signature) == kLocalSignature &&
         ReadBytes(header, sizeof header)) {
    package_entry entry;
    package_record& r = entry.Record;
    r.VersionNeeded[0] = header[0];
    r.VersionNeeded[1] = header[1];
    r.Flags = Get16(header + 2);
    r.Method = Get16(header + 4);
    r.Time = Get16(header + 6);
    r.Date = Get16(header + 8);
    r.Crc32 = Get32(header + 10);
    r.CompressedSize = Get32(header + 14);
    r.UncompressedSize = Get32(header + 18);
    r.NameLength = Get16(header + 22);
    r.ExtraLength = Get16(header + 24);
    r.LocalHeaderOffset = static_cast<uint32_t>(offset);
    if (r.NameLength > kLongestName) break;
    entry.Name.assign(r.NameLength, '\0');
    if (!ReadBytes(&entry.Name[0], r.NameLength)) break;
    // From offset 0, a 5-byte name, no extra field and 100 packed bytes put the next header at 4 +
    // 26 + 5 + 100 = 135.
    const uint64_t next =
        offset + 4 + kLocalHeaderSize + r.NameLength + r.ExtraLength + static_cast<uint64_t>(r.CompressedSize);
    if (!IsFolderName(entry.Name)) {
      entry.Extra.assign(r.ExtraLength, '\0');
      const bool complete = ReadBytes(&entry.Extra[0], r.ExtraLength);
      AddEntry(std::move(entry));
      if (!complete) break;
    }
    // The entry is already stored here; if its data runs past the file's end, ReadEntryData
    // refuses it on opening.
    if (next <= offset || next > StreamSize) break;
    offset = next;
  }
}

// Keys are names as stored, so names differing only in case stay separate entries. Replacing in
// place keeps the other indices valid.
void package_file::AddEntry(package_entry&& entry) {
  const auto it = EntryIndex.find(entry.Name);
  if (it != EntryIndex.end()) {
    Entries[it->second] = std::move(entry);  // a later record replaces, in place
    return;
  }
  EntryIndex.emplace(entry.Name, Entries.size());
  Entries.push_back(std::move(entry));
}

// EntryIndex cannot serve here because its keys are not normalised, so the entries are walked in
// order. Normalising keeps the length, which lets a length mismatch skip the string copy.
const package_entry* package_file::FindEntry(const char* normalised_name) const {
  if (!normalised_name) return nullptr;
  const size_t length = std::strlen(normalised_name);
  for (const package_entry& e : Entries) {
    if (e.Name.size() != length) continue;
    if (NormalizePackageName(e.Name).compare(0, length, normalised_name, length) == 0) return &e;
  }
  return nullptr;
}

// Each successful call makes a new copy with its own data and Position, so a member opened twice
// has two independent readers. A failed load frees the copy and leaves Pending as it was.
package_entry* package_file::OpenEntry(const char* normalised_name) {
  const package_entry* found = FindEntry(normalised_name);
  if (!found || !Stream) return nullptr;
  std::unique_ptr<package_entry> member(new (std::nothrow) package_entry);
  if (!member) return nullptr;
  member->Name = found->Name;
  member->Record = found->Record;
  member->Extra = found->Extra;
  member->Comment = found->Comment;
  if (!ReadEntryData(member.get())) return nullptr;
  member->Position = 0;
  // Pending holds pointers, so its growth does not move the entries already handed out.
  Pending.push_back(std::move(member));
  return Pending.back().get();
}

// Sets Data only after the last check, so a failure leaves the entry unchanged. Method, sizes and
// CRC come from the directory entry.
bool package_file::ReadEntryData(package_entry* entry) {
  const package_record& r = entry->Record;
  if (r.Method != 0 && r.Method != 8) return false;
  if (r.UncompressedSize > PACKAGE_MAX_MEMBER_SIZE) return false;
  // A member cannot hold more data than the archive does.
  if (static_cast<uint64_t>(r.LocalHeaderOffset) + 4 + kLocalHeaderSize + r.CompressedSize > StreamSize) return false;
  if (r.Method == 0 && r.CompressedSize != r.UncompressedSize) return false;
  // Deflate expands at most 1032:1; a record that promises more lies, and is
  // refused before its buffer is allocated.
  if (r.Method == 8 && r.UncompressedSize > static_cast<uint64_t>(r.CompressedSize) * 1032 + 64) return false;

  // At most 256 MiB after the checks above, so neither size + 1 nor the casts to uInt can
  // overflow.
  const size_t size = r.UncompressedSize;
  std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size + 1]);
  if (!data) return false;
  std::memset(data.get(), 0, size + 1);

  uint8_t signature[4];
  uint8_t header[kLocalHeaderSize];
  if (!SeekTo(r.LocalHeaderOffset) || !ReadBytes(signature, 4) || Get32(signature) != kLocalSignature ||
      !ReadBytes(header, sizeof header))
    return false;
  // The local header's name and extra lengths may differ from the directory's, so the data's start
  // is computed from the local ones and the end checked again.
  const uint64_t data_offset =
      static_cast<uint64_t>(r.LocalHeaderOffset) + 4 + kLocalHeaderSize + Get16(header + 22) + Get16(header + 24);
  if (data_offset + r.CompressedSize > StreamSize || !SeekTo(data_offset)) return false;

  if (r.Method == 0) {
    if (!ReadBytes(data.get(), size)) return false;
  } else if (r.CompressedSize == 0) {
    if (size != 0) return false;  // nothing to inflate cannot make data
  } else {
    z_stream z;
    std::memset(&z, 0, sizeof z);
    // Negative window bits select raw deflate, as ZIP members carry no zlib header or trailer.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    z.next_out = data.get();
    // Caps the output at the promised size, so a longer stream fails instead of writing past the
    // buffer.
    z.avail_out = static_cast<uInt>(size);
    uint8_t chunk[kInflateChunk];
    uint32_t left = r.CompressedSize;
    bool ended = false;
    bool failed = false;
    while (left > 0 && !ended && !failed) {
      const uint32_t n = left < kInflateChunk ? left : static_cast<uint32_t>(kInflateChunk);
      if (!ReadBytes(chunk, n)) {
        failed = true;
        break;
      }
      left -= n;
      z.next_in = chunk;
      z.avail_in = n;
      const int flush = left == 0 ? Z_FINISH : Z_PARTIAL_FLUSH;
      // Feed the whole chunk; inflate reports Z_BUF_ERROR as soon as it can
      // make no progress (output full), so this cannot spin.
      while (z.avail_in > 0 || flush == Z_FINISH) {
        const int result = inflate(&z, flush);
        if (result == Z_STREAM_END) {
          ended = true;
          break;
        }
        if (result != Z_OK) {
          failed = true;
          break;
        }
        if (flush == Z_FINISH && z.avail_in == 0) break;
      }
    }
    const uLong produced = z.total_out;
    inflateEnd(&z);
    // The stream must reach its own end mark with exactly `size` bytes; packed bytes behind that
    // mark are ignored.
    if (failed || !ended || produced != size) return false;
  }
  // The CRC-32 of no data is 0, so an empty member opens only if its record holds 0.
  if (static_cast<uint32_t>(crc32(0L, data.get(), static_cast<uInt>(size))) != r.Crc32) return false;
  entry->Data = std::move(data);
  return true;
}
