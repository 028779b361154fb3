// An episode's level list read from arbitrary bytes as a whole "levels.ini":
// every entry must hold a non-empty, terminated file name and the package name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shell/episodes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so that any read past the end is seen.
  std::vector<uint8_t> bytes(data, data + size);
  episode e;
  std::strcpy(e.Name, "fuzz.epi");
  e.ParseLevelListImage(bytes.data(), bytes.size());
  for (const level_entry& l : e.LevelList) {
    if (std::memchr(l.File, 0, sizeof l.File) == nullptr || l.File[0] == 0) std::abort();
    if (std::strcmp(l.Package, "fuzz.epi") != 0) std::abort();
  }
  return 0;
}
