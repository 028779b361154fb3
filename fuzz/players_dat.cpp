// The best scores file from outside: any bytes as "players.dat", read and
// written through the file layer as start-up and shutdown do. Every record
// the load keeps has its fields terminated, a save of that list succeeds,
// and loading the saved file gives exactly the same records again (those of
// an unknown version byte for byte), so no file can make the game lose or
// change scores by starting and quitting.
#include <dirent.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/best_scores.h"

namespace {

std::string g_folder;

void RemoveFolder() {
  if (DIR* d = opendir(g_folder.c_str())) {
    while (const dirent* e = readdir(d))
      if (e->d_name[0] != '.' || (e->d_name[1] != '\0' && std::strcmp(e->d_name, "..") != 0))
        unlink((g_folder + "/" + e->d_name).c_str());
    closedir(d);
  }
  rmdir(g_folder.c_str());
}

bool SameRecord(const player_record& a, const player_record& b) {
  return std::memcmp(a.Name, b.Name, sizeof a.Name) == 0 && std::memcmp(a.Episode, b.Episode, sizeof a.Episode) == 0 &&
         a.Score == b.Score && a.Foreign == b.Foreign &&
         std::memcmp(a.ForeignBytes, b.ForeignBytes, sizeof a.ForeignBytes) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/zarvo-fuzz-players-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  g_folder = pattern;
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = g_folder + "/players.dat";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
  if (std::fclose(f) != 0 || !written) std::abort();

  players_list first;
  first.Load(path.c_str(), nullptr);
  bool foreign = false;
  for (auto* n = first.Begin(); n != first.End(); n = first.Next(n)) {
    if (n->Value.Name[PLAYER_NAME_UNITS - 1] != 0 || n->Value.Episode[PLAYER_EPISODE_BYTES - 1] != 0) std::abort();
    // A record kept for its unknown version belongs to no episode's table.
    if (n->Value.Foreign && (n->Value.Episode[0] != 0 || n->Value.Name[0] != 0)) std::abort();
    foreign = foreign || n->Value.Foreign;
  }
  if (first.Save(path.c_str(), nullptr) != 0) std::abort();

  // The saved file reads back whole; only kept foreign records still say so.
  players_list second;
  if (second.Load(path.c_str(), nullptr) != (foreign ? 5 : 0) || second.Count() != first.Count()) std::abort();
  for (auto *a = first.Begin(), *b = second.Begin(); a != first.End(); a = first.Next(a), b = second.Next(b)) {
    if (!SameRecord(a->Value, b->Value)) std::abort();
  }
  return 0;
}
