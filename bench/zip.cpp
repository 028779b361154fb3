// Reading a data package the way the game does: a 20 MiB archive of 300
// deflated members, every member opened through the file layer (which reads
// the directory afresh each time) and read whole. Compared with a straight
// raw inflate of the same compressed data held in memory, which is the floor
// the reader can approach.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/file_handle.h"
#include "engine/package_file.h"

namespace {

// Written into the 16-bit counts of the archive's end record, so it must stay below 65536.
constexpr int kMembers = 300;

// Names, Compressed and Sizes run in parallel: index i is the same member in all three, in the
// order the members lie in the archive.
struct bench_package {
  std::string Folder;
  std::string Path;
  std::vector<std::string> Names;
  std::vector<std::vector<uint8_t>> Compressed;  // raw deflate of each member
  std::vector<uint32_t> Sizes;                   // uncompressed bytes
  uint64_t TotalUncompressed = 0;
  uint64_t FileSize = 0;
};

// Appends v least significant byte first, the order zip records use: Put(out, 0x04034b50, 4) adds
// 50 4b 03 04. With 2 bytes the upper half of v is dropped, so such a field must fit 16 bits.
void Put(std::vector<uint8_t>* out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Member contents that compress about 2:1, like the game's images and sounds.
std::vector<uint8_t> Contents(int index, uint32_t size) {
  std::vector<uint8_t> out(size);
  // The seed depends on the index alone, so every run builds the same bytes: index 0 starts from
  // 12345, index 1 from 20264.
  uint32_t x = 12345u + static_cast<uint32_t>(index) * 7919u;
  for (uint32_t i = 0; i < size; ++i) {
    x = x * 214013u + 2531011u;
    // Blocks of 256 bytes alternate: a slow ramp that repeats each value eight times and packs
    // well, then the generator's top byte, which hardly packs at all. Bytes 0 to 255 are ramp, 256
    // to 511 noise.
    out[i] = (i & 256) ? static_cast<uint8_t>(x >> 24) : static_cast<uint8_t>((i >> 3) + index);
  }
  return out;
}

// The negative window bits make a raw deflate stream without zlib header or checksum, which is
// what a zip member holds and what BM_StraightInflate expects.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& in) {
  z_stream z;
  std::memset(&z, 0, sizeof z);
  deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(in.size())));
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Built on first use and never freed, so the exit handler can still read its paths.
bench_package* g_package = nullptr;

void RemovePackage() {
  if (!g_package) return;
  std::remove(g_package->Path.c_str());
  rmdir(g_package->Folder.c_str());
}

// Builds the archive on the first call and hands back the same one afterwards. The benchmarks call
// it before their timed loops, so the build is not measured.
const bench_package& Package() {
  if (g_package) return *g_package;
  g_package = new bench_package;
  bench_package& p = *g_package;
  char folder[] = "/tmp/zarvo-bench-zip-XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  p.Folder = folder;
  p.Path = p.Folder + "/bench.dat";
  std::atexit(RemovePackage);

  std::vector<uint8_t> zip, directory;
  for (int i = 0; i < kMembers; ++i) {
    // Sizes run from 124000 to 148000 in steps of 1500; member 20 gives 20 % 17 = 3 and so 128500
    // bytes.
    const uint32_t size = 124000u + static_cast<uint32_t>(i % 17) * 1500u;
    const std::vector<uint8_t> data = Contents(i, size);
    const uint32_t crc = static_cast<uint32_t>(crc32(0L, data.data(), size));
    std::vector<uint8_t> packed = Deflate(data);
    const std::string name = "Data/member" + std::to_string(i) + ".bin";
    // Taken before the local header is appended, since the directory entry must point at that
    // header.
    const uint32_t offset = static_cast<uint32_t>(zip.size());
    const uint32_t fields[] = {8, 0, crc, static_cast<uint32_t>(packed.size()), size};  // method, -, crc, sizes
    Put(&zip, 0x04034b50, 4);
    Put(&zip, 20, 2);
    Put(&zip, 0, 2);
    Put(&zip, fields[0], 2);
    Put(&zip, 0, 4);  // time and date
    Put(&zip, fields[2], 4);
    Put(&zip, fields[3], 4);
    Put(&zip, fields[4], 4);
    Put(&zip, static_cast<uint32_t>(name.size()), 2);
    Put(&zip, 0, 2);
    zip.insert(zip.end(), name.begin(), name.end());
    zip.insert(zip.end(), packed.begin(), packed.end());
    // Directory entries gather in a buffer of their own because they must follow the last member.
    // They repeat the method, checksum and sizes of the local header.
    Put(&directory, 0x02014b50, 4);
    Put(&directory, 20, 2);
    Put(&directory, 20, 2);
    Put(&directory, 0, 2);
    Put(&directory, fields[0], 2);
    Put(&directory, 0, 4);
    Put(&directory, fields[2], 4);
    Put(&directory, fields[3], 4);
    Put(&directory, fields[4], 4);
    Put(&directory, static_cast<uint32_t>(name.size()), 2);
    Put(&directory, 0, 2 * 4);  // extra, comment, disk, internal
    Put(&directory, 0, 4);      // external attributes
    Put(&directory, offset, 4);
    directory.insert(directory.end(), name.begin(), name.end());
    p.Names.push_back(name);
    p.Compressed.push_back(std::move(packed));
    p.Sizes.push_back(size);
    p.TotalUncompressed += size;
  }
  // The directory starts where the members end, so the size is read before the directory is
  // appended.
  const uint32_t directory_offset = static_cast<uint32_t>(zip.size());
  zip.insert(zip.end(), directory.begin(), directory.end());
  Put(&zip, 0x06054b50, 4);
  Put(&zip, 0, 4);
  Put(&zip, kMembers, 2);
  Put(&zip, kMembers, 2);
  Put(&zip, static_cast<uint32_t>(directory.size()), 4);
  Put(&zip, directory_offset, 4);
  Put(&zip, 0, 2);
  FILE* f = std::fopen(p.Path.c_str(), "wb");
  // The result of fclose counts too, as buffered bytes may fail to reach the disk only then.
  if (!f || std::fwrite(zip.data(), 1, zip.size(), f) != zip.size() || std::fclose(f) != 0) std::abort();
  p.FileSize = zip.size();
  return p;
}

void SetCounters(benchmark::State& state, const bench_package& p) {
  // Counts uncompressed bytes in all three benchmarks, so their throughputs compare directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.TotalUncompressed));
  state.counters["package_MiB"] = static_cast<double>(p.FileSize) / (1 << 20);
  state.counters["members"] = kMembers;
}

// As the game reads: each member through FileOpenRead, whole, then closed.
void BM_FileLayerReadsEveryMember(benchmark::State& state) {
  const bench_package& p = Package();
  std::vector<uint8_t> buffer;
  for (auto _ : state) {
    for (const std::string& name : p.Names) {
      file_handle* h = FileOpenRead(name.c_str(), p.Path.c_str(), FILE_MODE_PACKAGE_ONLY);
      if (!h) std::abort();
      buffer.resize(FileGetSize(h));
      if (!FileRead(h, buffer.data(), static_cast<uint32_t>(buffer.size()), nullptr)) std::abort();
      benchmark::DoNotOptimize(buffer.data());
      FileClose(h);
    }
  }
  SetCounters(state, p);
}
BENCHMARK(BM_FileLayerReadsEveryMember)->Unit(benchmark::kMillisecond);

// One package object for all members: the cost without re-reading the directory.
void BM_OnePackageOpensEveryMember(benchmark::State& state) {
  const bench_package& p = Package();
  for (auto _ : state) {
    // Built inside the timed loop, so each iteration pays once for construction and teardown,
    // shared by its 300 members.
    package_file package(p.Path.c_str(), false);
    for (const std::string& name : p.Names) {
      const package_entry* e = package.OpenEntry(NormalizePackageName(name).c_str());
      if (!e) std::abort();
      benchmark::DoNotOptimize(e->Data.get());
    }
  }
  SetCounters(state, p);
}
BENCHMARK(BM_OnePackageOpensEveryMember)->Unit(benchmark::kMillisecond);

// The floor: one raw inflate per member from memory into a ready buffer.
void BM_StraightInflate(benchmark::State& state) {
  const bench_package& p = Package();
  std::vector<uint8_t> out;
  for (auto _ : state) {
    for (size_t i = 0; i < p.Compressed.size(); ++i) {
      // With room for exactly the member's uncompressed size, one Z_FINISH call can reach
      // Z_STREAM_END.
      out.resize(p.Sizes[i]);
      z_stream z;
      std::memset(&z, 0, sizeof z);
      inflateInit2(&z, -MAX_WBITS);
      z.next_in = const_cast<Bytef*>(p.Compressed[i].data());
      z.avail_in = static_cast<uInt>(p.Compressed[i].size());
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      if (inflate(&z, Z_FINISH) != Z_STREAM_END) std::abort();
      inflateEnd(&z);
      benchmark::DoNotOptimize(out.data());
    }
  }
  SetCounters(state, p);
}
BENCHMARK(BM_StraightInflate)->Unit(benchmark::kMillisecond);

}  // namespace
