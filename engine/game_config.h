#pragma once
// All settings of the program in one record, read from and written to
// "system.ini": UTF-16LE text with the mark FF FE, comment lines and one
// "key = value" line per setting, every line ended by a single LF. `Write`
// always produces the program's own layout with every key present; `Parse`
// applies whatever valid "key = value" triples it finds and leaves the rest of
// the record alone, so a broken or partial file keeps the defaults.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/text_parser.h"

struct file_handle;

enum : uint32_t {
  CONSOLE_LOG_FILE = 0x1,    // ConsoleFlags: write "console.log"
  CONSOLE_LOG_WINDOW = 0x2,  // ConsoleFlags: kept in the file only
  VIDEO_WINDOW_MODE = 0x1,   // VideoFlags: run in a window, not full screen
  VIDEO_FRAME_RATE = 0x2,    // VideoFlags: show the frames-per-second figure
};

enum : int32_t { LANGUAGE_ENGLISH = 1, LANGUAGE_RUSSIAN = 2, LANGUAGE_GERMAN = 3 };

// The keyword table of "system.ini", ended by its id-0 row.
extern const text_keyword g_system_ini_keywords[];

class game_config {
 public:
  // The defaults; touches only bits 0 and 1 of the two flag words.
  void SetDefaults();
  // Reads the named file (plain file only). 5 when it cannot be opened or
  // closed, else 0; a broken file applies what it can.
  uint8_t Load(const char* name);
  // Writes the whole record to the named file, replacing it only once the new
  // text is complete. 5 when it cannot be created or closed, 255 when a write
  // fails (the old file is then kept), else 0.
  uint8_t Save(const char* name) const;
  // Writes the text to an open file line by line; 255 at the first failing
  // write, else 0.
  uint8_t Write(file_handle* file) const;
  // Reads an open file whole and applies it; always 0.
  uint8_t Parse(file_handle* file);

  // Applies a file image of `size` bytes (mark included). Images shorter than
  // one 16-bit unit change nothing; an odd last byte is ignored.
  void ParseImage(const uint8_t* data, size_t size);
  // The exact bytes `Write` produces.
  std::string Image() const;

  int32_t MinLevel = 0;
  int32_t MaxLevel = 0;
  uint32_t ConsoleFlags = 0;
  int32_t Language = 0;
  int32_t SoundVolume = 0;  // hundredths of a decibel, 0 full volume
  int32_t MusicVolume = 0;  // hundredths of a decibel, 0 full volume
  uint32_t VideoFlags = 0;
  int32_t ScreenWidth = 0;   // pixels
  int32_t ScreenHeight = 0;  // pixels
  int32_t PerspectiveEffect = 0;
};
