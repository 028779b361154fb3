/*
 * Loads a package file into memory, indexes its ZIP directory by stored name, and hands out
 * members and pictures decoded from those bytes. The archive constructor reads and parses at once,
 * so callers check Valid before they rely on Members or Order. Read later goes back to the same
 * Bytes through the offset kept with each member. Failures come back as flags and empty results,
 * and an empty result from Read simply decodes to a picture that is not Valid.
 */
#pragma once
// An independent reader of the generated game directory for the tests: the
// ZIP directory with every member's header fields, member data (inflated
// with zlib and checked against its CRC), and 32-bit TGA pictures.

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace game_data {

// A file that cannot be opened gives an empty vector, just as an empty file does; Parse turns both
// away as shorter than 22 bytes.
inline std::vector<uint8_t> ReadWhole(const std::string& path) {
  std::vector<uint8_t> out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  std::fclose(f);
  return out;
}

inline uint32_t Le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
inline uint32_t Le32(const uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }

struct member {
  uint32_t Flags = 0, Method = 0, Crc = 0, CompressedSize = 0, Size = 0, Offset = 0;
  uint32_t LocalFlags = 0, LocalCrc = 0, LocalCompressedSize = 0, LocalSize = 0;
};

struct archive {
  std::vector<uint8_t> Bytes;
  std::map<std::string, member> Members;  // by stored name
  std::vector<std::string> Order;         // directory order
  bool Valid = false;

  explicit archive(const std::string& path) : Bytes(ReadWhole(path)) { Parse(); }

  void Parse() {
    if (Bytes.size() < 22) return;
    // The end record is 22 bytes long without a comment, so in a 1000-byte file it must start at
    // 978.
    size_t end = Bytes.size() - 22;
    if (Le32(&Bytes[end]) != 0x06054b50) return;  // the writer adds no comment
    const uint32_t count = Le16(&Bytes[end + 10]), dir_size = Le32(&Bytes[end + 12]), dir = Le32(&Bytes[end + 16]);
    // The directory must end exactly where the end record starts. The sum is taken in 64 bits so
    // that two large 32-bit fields cannot wrap round to a match.
    if (uint64_t(dir) + dir_size != end) return;
    size_t p = dir;
    for (uint32_t i = 0; i < count; ++i) {
      if (p + 46 > end || Le32(&Bytes[p]) != 0x02014b50) return;
      member m;
      m.Flags = Le16(&Bytes[p + 8]);
      m.Method = Le16(&Bytes[p + 10]);
      m.Crc = Le32(&Bytes[p + 16]);
      m.CompressedSize = Le32(&Bytes[p + 20]);
      m.Size = Le32(&Bytes[p + 24]);
      const uint32_t name = Le16(&Bytes[p + 28]), extra = Le16(&Bytes[p + 30]), comment = Le16(&Bytes[p + 32]);
      m.Offset = Le32(&Bytes[p + 42]);
      if (p + 46 + name > end) return;
      const std::string n(reinterpret_cast<const char*>(&Bytes[p + 46]), name);
      // A member enters the table only after its local header has been found, so Read can follow
      // Offset without checking it again.
      if (uint64_t(m.Offset) + 30 > Bytes.size() || Le32(&Bytes[m.Offset]) != 0x04034b50) return;
      const uint8_t* l = &Bytes[m.Offset];
      m.LocalFlags = Le16(l + 6);
      m.LocalCrc = Le32(l + 14);
      m.LocalCompressedSize = Le32(l + 18);
      m.LocalSize = Le32(l + 22);
      Members[n] = m;
      Order.push_back(n);
      p += 46 + name + extra + comment;
    }
    Valid = p == end;
  }

  bool Has(const std::string& name) const { return Members.count(name) != 0; }

  // The member's data; empty with ok = false when it cannot be read whole.
  std::vector<uint8_t> Read(const std::string& name, bool* ok = nullptr) const {
    if (ok) *ok = false;
    auto it = Members.find(name);
    if (it == Members.end()) return {};
    const member& m = it->second;
    const uint8_t* l = &Bytes[m.Offset];
    // The name and extra lengths come from the local header, whose extra field may differ in
    // length from the directory's. With Offset 100, an 8-byte name and no extra field, the data
    // starts at 138.
    const size_t data = size_t(m.Offset) + 30 + Le16(l + 26) + Le16(l + 28);
    if (data + m.CompressedSize > Bytes.size()) return {};
    std::vector<uint8_t> out(m.Size);
    if (m.Method == 0) {
      if (m.CompressedSize != m.Size) return {};
      std::copy(Bytes.begin() + data, Bytes.begin() + data + m.Size, out.begin());
    } else if (m.Method == 8) {
      z_stream z{};
      // Negative window bits select raw deflate, since ZIP members carry no zlib header.
      if (inflateInit2(&z, -15) != Z_OK) return {};
      z.next_in = const_cast<Bytef*>(&Bytes[data]);
      z.avail_in = m.CompressedSize;
      z.next_out = out.data();
      z.avail_out = uInt(out.size());
      const int r = inflate(&z, Z_FINISH);
      inflateEnd(&z);
      if (r != Z_STREAM_END || z.total_out != m.Size) return {};
    } else {
      return {};
    }
    if (uint32_t(crc32(0, out.data(), uInt(out.size()))) != m.Crc) return {};
    if (ok) *ok = true;
    return out;
  }
};

// A decoded 32-bit TGA as ARGB words, rows top to bottom.
struct picture {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;
  bool Valid = false;
  uint32_t At(int x, int y) const { return Pixels[size_t(y) * Width + x]; }
};

inline picture DecodeTga(const std::vector<uint8_t>& b) {
  picture p;
  if (b.size() < 18 || b[2] != 2 || b[16] != 32) return p;
  p.Width = int(Le16(&b[12]));
  p.Height = int(Le16(&b[14]));
  // Byte 0 gives the length of an optional ID field between the 18-byte header and the pixels.
  const size_t start = 18 + b[0];
  if (b.size() < start + size_t(p.Width) * p.Height * 4) return p;
  const bool top_down = (b[17] & 0x20) != 0;
  p.Pixels.resize(size_t(p.Width) * p.Height);
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x) {
      const uint8_t* s = &b[start + (size_t(y) * p.Width + x) * 4];
      // Bottom-up files are flipped here: with a height of 4, file row 0 lands in row 3.
      const int row = top_down ? y : p.Height - 1 - y;
      p.Pixels[size_t(row) * p.Width + x] = uint32_t(s[3]) << 24 | uint32_t(s[2]) << 16 | uint32_t(s[1]) << 8 | s[0];
    }
  p.Valid = true;
  return p;
}

inline std::string GamePackagePath() { return std::string(ZARVO_GAME_DIR) + "/game.dat"; }

}  // namespace game_data
