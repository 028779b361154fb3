// The text-table reader on arbitrary resource bytes: every row it appends must
// be terminated and free of quotes, and rows past the end must be null.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/text_strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  text_strings table;
  table.ParseQuoted(data, size);
  for (uint32_t row = 0; row < table.Count(); ++row) {
    const char16_t* text = table.Get(static_cast<int32_t>(row));
    if (!text) std::abort();
    size_t n = 0;
    while (text[n] != 0) {
      if (text[n] == u'"') std::abort();
      ++n;
    }
  }
  if (table.Get(static_cast<int32_t>(table.Count())) != nullptr) std::abort();
  return 0;
}
