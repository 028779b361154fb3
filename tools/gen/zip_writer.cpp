/*
 * Builds a ZIP archive in memory, with every multi-byte value written low byte first. Each added
 * member goes straight to the end of Body as local header, name and payload, while its sizes, CRC
 * and offset are kept in Members. Finish copies Body and appends a central directory made from
 * those records, then the end record that points at it. It leaves the writer unchanged, so more
 * members can be added afterwards and a new archive taken.
 */
#include "tools/gen/zip_writer.h"

#include <zlib.h>

namespace {
// 2026-01-01 00:00 in DOS form: every member carries the same stamp.
constexpr uint16_t DOS_TIME = 0;
// The year counts from 1980 in the top bits, then month and day: (46 << 9) | (1 << 5) | 1 =
// 0x5C21.
constexpr uint16_t DOS_DATE = ((2026 - 1980) << 9) | (1 << 5) | 1;

void Put16(std::vector<uint8_t>& o, uint32_t v) {
  o.push_back(uint8_t(v));
  o.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& o, uint32_t v) {
  Put16(o, v & 0xffff);
  Put16(o, v >> 16);
}
}  // namespace

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  // deflateBound covers the worst case for this size, so one Z_FINISH call can complete the
  // stream; any other result returns empty.
  std::vector<uint8_t> out(deflateBound(&z, uLong(data.size())) + 16);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = uInt(data.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  const int r = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (r != Z_STREAM_END) return {};
  return out;
}

bool zip_writer::Add(const std::string& name, const std::vector<uint8_t>& data, bool allow_deflate) {
  // Offsets are 32-bit, so the total is capped well below 4 GiB to leave room for headers and the
  // directory.
  if (name.empty() || name.size() > 0xffff || data.size() >= 0xffffffffu || Body.size() + data.size() >= 0xf0000000u)
    return false;
  member m;
  m.Name = name;
  m.Size = uint32_t(data.size());
  m.Crc = uint32_t(crc32(0L, data.data(), uInt(data.size())));
  m.Offset = uint32_t(Body.size());
  std::vector<uint8_t> packed;
  if (allow_deflate && !data.empty()) packed = Deflate(data);
  // An empty result means deflate was not allowed, not tried or failed, and all three fall back to
  // storing. A tie in size is stored too.
  const bool deflated = !packed.empty() && packed.size() < data.size();
  m.Method = deflated ? 8 : 0;
  const std::vector<uint8_t>& payload = deflated ? packed : data;
  m.CompressedSize = uint32_t(payload.size());
  Put32(Body, 0x04034b50);
  Put16(Body, 20);  // version needed: 2.0
  Put16(Body, 0);   // flags: sizes are in this header
  Put16(Body, m.Method);
  Put16(Body, DOS_TIME);
  Put16(Body, DOS_DATE);
  Put32(Body, m.Crc);
  Put32(Body, m.CompressedSize);
  Put32(Body, m.Size);
  Put16(Body, uint32_t(name.size()));
  Put16(Body, 0);
  Body.insert(Body.end(), name.begin(), name.end());
  Body.insert(Body.end(), payload.begin(), payload.end());
  Members.push_back(m);
  return true;
}

std::vector<uint8_t> zip_writer::Finish() const {
  std::vector<uint8_t> out = Body;
  // Taken before any directory record is appended: the end record needs this offset, and the
  // directory size is measured from it.
  const uint32_t directory = uint32_t(out.size());
  for (const member& m : Members) {
    Put32(out, 0x02014b50);
    Put16(out, 20);  // made by: MS-DOS, 2.0
    Put16(out, 20);
    Put16(out, 0);
    Put16(out, m.Method);
    Put16(out, DOS_TIME);
    Put16(out, DOS_DATE);
    Put32(out, m.Crc);
    Put32(out, m.CompressedSize);
    Put32(out, m.Size);
    Put16(out, uint32_t(m.Name.size()));
    Put16(out, 0);  // extra
    Put16(out, 0);  // comment
    Put16(out, 0);  // disk
    Put16(out, 0);  // internal attributes
    Put32(out, 0);  // external attributes
    Put32(out, m.Offset);
    out.insert(out.end(), m.Name.begin(), m.Name.end());
  }
  const uint32_t size = uint32_t(out.size()) - directory;
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, uint32_t(Members.size()));
  Put16(out, uint32_t(Members.size()));
  Put32(out, size);
  Put32(out, directory);
  Put16(out, 0);
  return out;
}
