#pragma once
// The log. Every start-up and shutdown step, error and information line of the
// program goes through `console::Print`. While the log-file switch is on the
// lines are appended to "console.log" in the directory that was current at
// `Init`: UTF-16LE text that starts with the mark FF FE, one message per line,
// each ended by a single LF. The file is opened and closed for every line, so
// the log survives a crash up to the last line written. Nothing is shown on
// screen. The level filter is fixed at 0 to 100.
#include <cstdarg>
#include <cstdint>
#include <string>

class console {
 public:
  // Formatted messages are cut to this many UTF-16 units (terminator included).
  static constexpr int kLineCapacity = 2048;

  console();
  ~console();

  // Stores the switch; when it is on, creates "console.log" anew in the current
  // directory with the mark FF FE. Returns 0.
  uint8_t Init(uint32_t log_file);
  // Formats by the printf rules (UTF-8 format and arguments) and appends the
  // text and an LF as UTF-16 when `level` passes the filter and the switch is
  // on. A line that cannot be written is lost.
  void Print(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // Print with the arguments as a list.
  void PrintList(int level, const char* format, va_list args) __attribute__((format(printf, 3, 0)));
  // Clears `Window`; there never is a console window.
  void Deinit();

  void* Window = nullptr;  // always null
  uint32_t LogFile = 0;    // nonzero: lines go to the log file
  int32_t MinLevel = 0;    // lowest level written
  int32_t MaxLevel = 100;  // highest level written
  std::string Path;        // full path of the log file, set by Init
};

// One line, as console::Print writes it, to the console of the running engine
// (g_game_system); nothing when no engine runs. For the services that log but
// need nothing else of the engine object.
void LogLine(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
