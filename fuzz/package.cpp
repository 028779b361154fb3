// Feeds arbitrary bytes to the package reader as an archive held in memory
// and opens every member it lists: no input may crash, overrun or hang it,
// and every member that opens must carry its promised size and final zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/package_file.h"

// Inputs are capped at 64 KiB, room for an episode package as a seed: larger
// ones (a whole "game.dat") make each run slow for no new paths. The flag
// goes in front of the command line's own, so that one given there wins.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static char max_len[] = "-max_len=65536";
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  args.insert(args.begin() + 1, max_len);
  args.push_back(nullptr);
  *argc += 1;
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  package_file package(data, size);
  for (size_t i = 0; i < package.EntryCount(); ++i) {
    const std::string name = NormalizePackageName(package.EntryAt(i).Name);
    const package_entry* member = package.OpenEntry(name.c_str());
    if (!member) continue;
    const uint32_t n = member->Record.UncompressedSize;
    if (n > PACKAGE_MAX_MEMBER_SIZE || member->Data[n] != 0) std::abort();
    // Touch every byte so that the sanitizer sees any short buffer.
    volatile uint8_t sum = 0;
    for (uint32_t k = 0; k < n; ++k) sum = sum + member->Data[k];
  }
  return 0;
}
