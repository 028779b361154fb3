// An episode package from outside, read the way start-up reads it: the input
// is the one "*.epi" in the "Levels" folder of a scratch game folder, and the
// real episode scan runs over it (the package, its "levels.ini" and its
// "episode.tga" through a headless video system). Whatever it holds, the scan
// ends in the game folder and keeps the package only with a level list of
// terminated, non-empty names and a picture. Mutations get their ZIP
// checksums put right before a run, so that the fuzzer reaches the members'
// contents and not only the reader's CRC check.
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/video_system.h"
#include "platform/files.h"
#include "platform/window.h"
#include "shell/episodes.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

namespace {

constexpr size_t kMaxInput = 256 * 1024;
constexpr uint32_t kMaxInflated = 1u << 22;
const char kPackage[] = "fuzz.epi";

std::string g_game;
std::string g_start;  // the fuzzer's own folder: its corpus and artifact paths may be relative
window* g_window = nullptr;
video_system* g_video = nullptr;

uint32_t Get16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
void Set32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The CRC and size of a member's data as they really are: stored data as it
// stands, deflated data as it inflates (false when it does not).
bool MeasureMember(uint32_t method, const uint8_t* body, size_t length, uint32_t* crc, uint32_t* size) {
  if (method == 0) {
    *crc = static_cast<uint32_t>(crc32(0, body, static_cast<uInt>(length)));
    *size = static_cast<uint32_t>(length);
    return true;
  }
  if (method != 8) return false;
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(body);
  z.avail_in = static_cast<uInt>(length);
  uint8_t out[16384];
  uLong sum = crc32(0, nullptr, 0);
  int status = Z_OK;
  while (status == Z_OK && z.total_out < kMaxInflated) {
    z.next_out = out;
    z.avail_out = sizeof out;
    status = inflate(&z, Z_NO_FLUSH);
    sum = crc32(sum, out, static_cast<uInt>(sizeof out - z.avail_out));
    if (status == Z_BUF_ERROR && z.avail_in == 0) break;
  }
  const bool ended = status == Z_STREAM_END;
  *crc = static_cast<uint32_t>(sum);
  *size = static_cast<uint32_t>(z.total_out);
  inflateEnd(&z);
  return ended;
}

// Puts each member's CRC and uncompressed size right in its local header and
// in the directory records that point at it. Offsets and other fields stay
// as the mutation left them.
void FixChecksums(uint8_t* data, size_t size) {
  std::vector<size_t> directory;
  for (size_t at = 0; at + 46 <= size; ++at)
    if (Get32(data + at) == 0x02014b50) directory.push_back(at);
  for (size_t at = 0; at + 30 <= size; ++at) {
    if (Get32(data + at) != 0x04034b50) continue;
    const uint32_t method = Get16(data + at + 8);
    const size_t body = at + 30 + Get16(data + at + 26) + Get16(data + at + 28);
    const size_t length = Get32(data + at + 18);
    if (body > size || length > size - body) continue;
    uint32_t crc = 0, inflated = 0;
    if (!MeasureMember(method, data + body, length, &crc, &inflated)) continue;
    Set32(data + at + 14, crc);
    Set32(data + at + 22, inflated);
    for (size_t c : directory) {
      if (Get32(data + c + 42) != at) continue;
      Set32(data + c + 16, crc);
      Set32(data + c + 20, static_cast<uint32_t>(length));
      Set32(data + c + 24, inflated);
    }
  }
}

void RemoveGame() {
  if (g_video) g_video->Deinit();
  if (g_window) g_window->Close();
  unlink((g_game + "/Levels/" + kPackage).c_str());
  rmdir((g_game + "/Levels").c_str());
  rmdir(g_game.c_str());
}

bool Terminated(const char* field) { return std::memchr(field, 0, EPISODE_NAME_BYTES) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  g_start = GetCurrentDirectory();
  char pattern[] = "/tmp/zarvo-fuzz-episodes-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  g_game = pattern;
  if (mkdir((g_game + "/Levels").c_str(), 0755) != 0) std::abort();
  g_window = new window;
  g_video = new video_system;
  if (g_window->Open("Zarvo", 160, 120, true) != 0 || g_video->Init(g_window, 160, 120, 1) != 0) std::abort();
  std::atexit(RemoveGame);
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int seed) {
  size = LLVMFuzzerMutate(data, size, max_size);
  // Now and then the checksums are left as the mutation made them.
  if (seed % 8 != 0) FixChecksums(data, size);
  return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::string path = g_game + "/Levels/" + kPackage;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
  if (std::fclose(f) != 0 || !written) std::abort();

  episode_array episodes;
  ScanEpisodes(g_game.c_str(), *g_video, &episodes);
  if (GetCurrentDirectory() != g_game || episodes.Size() > 1) std::abort();
  for (const episode& e : episodes) {
    if (std::strcmp(e.Name, kPackage) != 0 || e.LevelList.Empty() || !e.Picture) std::abort();
    for (const level_entry& l : e.LevelList) {
      if (!Terminated(l.File) || l.File[0] == 0 || std::strcmp(l.Package, kPackage) != 0) std::abort();
    }
  }
  ReleaseEpisodePictures(&episodes);
  SetCurrentDirectory(g_start.c_str());
  return 0;
}
