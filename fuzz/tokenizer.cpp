// The tokenizer with the "system.ini" keyword table on arbitrary UTF-16 text,
// then the settings reader on the same bytes as a whole file image. Checks
// that the stream is well formed: literals within their bound, line table
// entries on line-end tokens, and an end token inside the stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/game_config.h"
#include "engine/text_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char16_t> text(size / 2);
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));

  text_parser parser;
  if (parser.Parse(text.data(), text.size(), g_system_ini_keywords)) {
    if (parser.LineCount == 0 || parser.LineCount > text_parser::kLineTableSize) std::abort();
    for (uint32_t i = 1; i < parser.LineCount; ++i)
      if (*parser.LineTable[i] != 2) std::abort();
    const uint16_t* at = parser.LineTable[0];
    while (*at != 0) {
      if (*at == 1) {
        if (at[1] > text_parser::kMaxLiteral) std::abort();
        char name[128];
        TokenToAnsi(at + 1, name, sizeof name);
        TokenToInt(at + 1);
        at += LiteralUnits(at);
      } else {
        ++at;
      }
    }
  }

  game_config config;
  config.SetDefaults();
  config.ParseImage(data, size);
  if (config.ScreenWidth <= 0 || config.ScreenHeight <= 0) std::abort();
  return 0;
}
