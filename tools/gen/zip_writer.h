#pragma once
// A small ZIP writer for the game's packages: stored and deflated members,
// sizes and CRC in the local headers (no data descriptors), no ZIP64, one
// fixed time stamp, members in the order added, so the same members give
// the same bytes on every run.

#include <cstdint>
#include <string>
#include <vector>

class zip_writer {
 public:
  // Adds a member; it is deflated when that makes it smaller, else stored.
  // Names use '/' between folders. False for names or data too large for
  // the format (no ZIP64).
  bool Add(const std::string& name, const std::vector<uint8_t>& data, bool allow_deflate = true);
  // The archive: local records, central directory and end record.
  std::vector<uint8_t> Finish() const;
  size_t Count() const { return Members.size(); }

 private:
  struct member {
    std::string Name;
    uint16_t Method;
    uint32_t Crc, CompressedSize, Size, Offset;
  };
  std::vector<member> Members;
  std::vector<uint8_t> Body;
};

// Raw deflate (no zlib header) at the best compression; empty on failure.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data);
