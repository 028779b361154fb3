// Feeds arbitrary bytes to the package reader as an archive held in memory
// and opens every member it lists: no input may crash, overrun or hang it,
// and every member that opens must carry its promised size and final zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/package_file.h"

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
