/*
 * Builds ZIP archives in memory so that a test can read a sound package, or one broken at a chosen
 * byte. BuildZip passes the data of deflated members through Deflate, appends every field with
 * Put16 and Put32, and can report through zip_layout where each part begins. A test then adds one
 * of the field constants to such an offset and overwrites the field with Set16 or Set32. Nothing
 * is recomputed after that, so the rest of the archive keeps its first values.
 */
#pragma once
// Test helpers for the file layer and the package reader: the scratch folder
// and whole-file helpers of support/scratch_files.h, and a small ZIP writer
// whose output can be damaged at known offsets.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/scratch_files.h"

namespace files_test {

// Negative window bits give a raw deflate stream without the zlib header and trailer, which is the
// form ZIP method 8 stores. The output is sized from deflateBound so that the single Z_FINISH call
// can complete, then cut to the bytes written.
inline bytes Deflate(const bytes& in, int level = 6) {
  z_stream z;
  std::memset(&z, 0, sizeof z);
  deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  bytes out(deflateBound(&z, static_cast<uLong>(in.size())) + 16);
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

inline uint32_t Crc(const bytes& data) {
  return static_cast<uint32_t>(crc32(0L, data.data(), static_cast<uInt>(data.size())));
}

struct zip_member {
  std::string Name;
  bytes Data;
  uint16_t Method = 0;  // 0 stored, 8 deflate
  std::string Extra;
  // Goes into the directory record only, while Extra is written in both headers.
  std::string Comment;
};

// Where the parts of a built archive lie, to damage them on purpose.
struct zip_layout {
  std::vector<size_t> LocalHeaders;    // offset of each member's local header
  std::vector<size_t> CentralHeaders;  // offset of each member's directory record
  size_t Directory = 0;                // offset of the central directory
  size_t EndRecord = 0;                // offset of the end record
};

inline void Put16(bytes* b, uint16_t v) {
  b->push_back(static_cast<uint8_t>(v));
  b->push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(bytes* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void Set16(bytes* b, size_t at, uint16_t v) {
  (*b)[at] = static_cast<uint8_t>(v);
  (*b)[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void Set32(bytes* b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Offsets of fields inside a local header / directory record, from its signature.
enum : size_t {
  // The prefix names the offset to add it to: the method in the directory record of member 1 lies
  // at CentralHeaders[1] + CENTRAL_METHOD.
  LOCAL_METHOD = 8,
  LOCAL_CRC = 14,
  LOCAL_COMPRESSED = 18,
  LOCAL_UNCOMPRESSED = 22,
  LOCAL_NAME_LENGTH = 26,
  LOCAL_EXTRA_LENGTH = 28,
  CENTRAL_METHOD = 10,
  CENTRAL_CRC = 16,
  CENTRAL_COMPRESSED = 20,
  CENTRAL_UNCOMPRESSED = 24,
  CENTRAL_NAME_LENGTH = 28,
  CENTRAL_OFFSET = 42,
  // BuildZip writes the same count at offset 8 too, and that copy keeps its value when only this
  // one is changed.
  END_COUNT = 10,
  END_DIRECTORY_SIZE = 12,
  END_DIRECTORY_OFFSET = 16,
  END_COMMENT_LENGTH = 20,
};

// One stored member named "a" with 3 data bytes takes 30 + 1 + 3 = 34 bytes, so Directory is 34,
// EndRecord is 34 + 46 + 1 = 81 and the archive is 103 bytes long.
inline bytes BuildZip(const std::vector<zip_member>& members, const std::string& comment = "",
                      zip_layout* layout = nullptr) {
  bytes out;
  zip_layout where;
  std::vector<bytes> stored;
  for (const zip_member& m : members) {
    // Any method but 8 leaves the data as it is, yet its number is still written to both headers.
    const bytes body = m.Method == 8 ? Deflate(m.Data) : m.Data;
    where.LocalHeaders.push_back(out.size());
    Put32(&out, 0x04034b50);
    Put16(&out, 20);
    Put16(&out, 0);
    Put16(&out, m.Method);
    Put16(&out, 0);
    Put16(&out, 0x21);
    // The checksum covers the uncompressed data, for deflated members too.
    Put32(&out, Crc(m.Data));
    Put32(&out, static_cast<uint32_t>(body.size()));
    Put32(&out, static_cast<uint32_t>(m.Data.size()));
    Put16(&out, static_cast<uint16_t>(m.Name.size()));
    Put16(&out, static_cast<uint16_t>(m.Extra.size()));
    out.insert(out.end(), m.Name.begin(), m.Name.end());
    out.insert(out.end(), m.Extra.begin(), m.Extra.end());
    out.insert(out.end(), body.begin(), body.end());
    // Kept so that the directory can give the compressed size without deflating again.
    stored.push_back(body);
  }
  where.Directory = out.size();
  for (size_t i = 0; i < members.size(); ++i) {
    const zip_member& m = members[i];
    where.CentralHeaders.push_back(out.size());
    Put32(&out, 0x02014b50);
    Put16(&out, 20);
    Put16(&out, 20);
    Put16(&out, 0);
    Put16(&out, m.Method);
    Put16(&out, 0);
    Put16(&out, 0x21);
    Put32(&out, Crc(m.Data));
    Put32(&out, static_cast<uint32_t>(stored[i].size()));
    Put32(&out, static_cast<uint32_t>(m.Data.size()));
    Put16(&out, static_cast<uint16_t>(m.Name.size()));
    Put16(&out, static_cast<uint16_t>(m.Extra.size()));
    Put16(&out, static_cast<uint16_t>(m.Comment.size()));
    Put16(&out, 0);
    Put16(&out, 0);
    Put32(&out, 0);
    Put32(&out, static_cast<uint32_t>(where.LocalHeaders[i]));
    out.insert(out.end(), m.Name.begin(), m.Name.end());
    out.insert(out.end(), m.Extra.begin(), m.Extra.end());
    out.insert(out.end(), m.Comment.begin(), m.Comment.end());
  }
  where.EndRecord = out.size();
  Put32(&out, 0x06054b50);
  Put16(&out, 0);
  Put16(&out, 0);
  Put16(&out, static_cast<uint16_t>(members.size()));
  Put16(&out, static_cast<uint16_t>(members.size()));
  Put32(&out, static_cast<uint32_t>(where.EndRecord - where.Directory));
  Put32(&out, static_cast<uint32_t>(where.Directory));
  Put16(&out, static_cast<uint16_t>(comment.size()));
  out.insert(out.end(), comment.begin(), comment.end());
  if (layout) *layout = where;
  return out;
}

}  // namespace files_test
