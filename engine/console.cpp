/*
 * Formats printf-style messages, converts them to UTF-16 and appends them to a log file. Print and
 * LogLine both end in PrintList, which filters by level and opens the file anew for each line.
 * Init has to run first, because it sets the switch and the path PrintList relies on.
 */
#include "engine/console.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/game_system.h"
#include "engine/text_convert.h"

namespace {

// Room for a whole line of three-byte UTF-8 characters and its terminator.
constexpr int kNarrowCapacity = console::kLineCapacity * 3 + 1;

// Writes the low byte first whatever the host's byte order. The buffer limits count to
// kLineCapacity units.
void PutUnits(std::FILE* file, const char16_t* units, size_t count) {
  unsigned char bytes[2 * console::kLineCapacity];
  size_t n = 0;
  for (size_t i = 0; i < count; ++i) {
    bytes[n++] = static_cast<unsigned char>(units[i] & 0xFF);
    bytes[n++] = static_cast<unsigned char>(units[i] >> 8);
  }
  std::fwrite(bytes, 1, n, file);
}

}  // namespace

console::console() = default;

console::~console() { Deinit(); }

uint8_t console::Init(uint32_t log_file) {
  LogFile = log_file;
  if (LogFile == 0) return 0;
  std::error_code error;
  const std::filesystem::path dir = std::filesystem::current_path(error);
  // Falls back to a relative path when the current directory cannot be read.
  Path = (error ? std::filesystem::path(".") : dir) / "console.log";
  if (std::FILE* file = std::fopen(Path.c_str(), "wb")) {
    static const unsigned char kMark[2] = {0xFF, 0xFE};
    std::fwrite(kMark, 1, sizeof kMark, file);
    std::fclose(file);
  }
  return 0;
}

void console::Print(int level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  PrintList(level, format, args);
  va_end(args);
}

void console::PrintList(int level, const char* format, va_list args) {
  if (level < MinLevel || level > MaxLevel) return;
  char narrow[kNarrowCapacity];
  const int written = std::vsnprintf(narrow, sizeof narrow, format, args);
  if (written < 0) return;
  // vsnprintf returns the length the full text would have had, so it is capped at what the buffer
  // holds: 7000 becomes 6144, while 80 stays 80.
  const size_t size =
      static_cast<size_t>(written) < sizeof narrow - 1 ? static_cast<size_t>(written) : sizeof narrow - 1;
  if (LogFile == 0) return;
  // One unit stays free so that the line plus its LF still fits the buffer.
  char16_t line[kLineCapacity];
  size_t count = Utf8ToUtf16(narrow, size, line, kLineCapacity - 1);
  line[count++] = u'\n';
  std::FILE* file = std::fopen(Path.c_str(), "ab+");
  if (!file) return;
  PutUnits(file, line, count);
  std::fclose(file);
}

void console::Deinit() { Window = nullptr; }

void LogLine(int level, const char* format, ...) {
  if (g_game_system == nullptr) return;
  va_list args;
  va_start(args, format);
  g_game_system->Console.PrintList(level, format, args);
  va_end(args);
}
