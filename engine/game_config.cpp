/*
 * Carries the settings between a game_config and their text form. Reading runs from Load through
 * Parse to ParseImage, which has text_parser turn the text into 16-bit tokens and lets ApplyKey
 * store the values that fit. Writing runs through ForEachLine, the one description of the layout:
 * Image collects its lines in memory, Write sends them to a file, and Save wraps Write in a
 * file_replacement. The ids, the keyword table and the two key tables have to agree, because
 * ApplyKey finds a setting by its id alone.
 */
#include "engine/game_config.h"

#include <cstdio>
#include <new>

#include "engine/file_handle.h"
#include "engine/file_replace.h"
#include "engine/text_convert.h"

namespace {

// ParseImage takes ID_MIN_LEVEL to ID_PERSPECTIVE as the range of keys, less the three language
// names, so a new key must lie in that range or the test must change. 0 stays free because it ends
// the token walk.
enum : uint16_t {
  ID_LITERAL = 1,
  ID_LINE_END = 2,
  ID_EQUALS = 3,
  ID_ON = 4,
  ID_OFF = 5,
  ID_COMMENT = 6,
  ID_MIN_LEVEL = 7,
  ID_MAX_LEVEL = 8,
  ID_LOG_FILE = 9,
  ID_LOG_WINDOW = 10,
  ID_LANGUAGE = 11,
  ID_ENGLISH = 12,
  ID_GERMAN = 13,
  ID_RUSSIAN = 14,
  ID_SOUND_VOLUME = 15,
  ID_MUSIC_VOLUME = 16,
  ID_WINDOW_MODE = 17,
  ID_FRAME_RATE = 18,
  ID_SCREEN_WIDTH = 19,
  ID_SCREEN_HEIGHT = 20,
  ID_PERSPECTIVE = 21,
};

}  // namespace

// A ';' has the same id and kind as a line break, and ParseImage steps over that id wherever it
// meets it.
const text_keyword g_system_ini_keywords[] = {
    {u" ", ID_LITERAL, TEXT_LITERAL},
    {u" ", 1, TEXT_SEPARATOR},
    {u"\t", 1, TEXT_SEPARATOR},
    {u"\r\n", ID_LINE_END, TEXT_LINE_END},
    {u"\n", ID_LINE_END, TEXT_LINE_END},
    {u";", ID_LINE_END, TEXT_LINE_END},
    {u"=", ID_EQUALS, TEXT_TOKEN},
    {u"on", ID_ON, TEXT_TOKEN},
    {u"off", ID_OFF, TEXT_TOKEN},
    {u"//", ID_COMMENT, TEXT_LINE_COMMENT},
    {u"Console.MinLevel", ID_MIN_LEVEL, TEXT_TOKEN},
    {u"Console.MaxLevel", ID_MAX_LEVEL, TEXT_TOKEN},
    {u"Console.LogFile", ID_LOG_FILE, TEXT_TOKEN},
    {u"Console.LogWindow", ID_LOG_WINDOW, TEXT_TOKEN},
    {u"Language", ID_LANGUAGE, TEXT_TOKEN},
    {u"english", ID_ENGLISH, TEXT_TOKEN},
    {u"german", ID_GERMAN, TEXT_TOKEN},
    {u"russian", ID_RUSSIAN, TEXT_TOKEN},
    {u"Audio.SoundVolume", ID_SOUND_VOLUME, TEXT_TOKEN},
    {u"Audio.MusicVolume", ID_MUSIC_VOLUME, TEXT_TOKEN},
    {u"Video.WindowMode", ID_WINDOW_MODE, TEXT_TOKEN},
    {u"Video.FrameRate", ID_FRAME_RATE, TEXT_TOKEN},
    {u"Video.ScreenWidth", ID_SCREEN_WIDTH, TEXT_TOKEN},
    {u"Video.ScreenHeight", ID_SCREEN_HEIGHT, TEXT_TOKEN},
    {u"Game.PerspectiveEffect", ID_PERSPECTIVE, TEXT_TOKEN},
    {nullptr, 0, 0},
};

namespace {

// The settings that take a number, and where they go. Screen sizes of 0 or
// less would give an empty screen and negative cursor bounds: they are ignored.
struct number_key {
  uint16_t Id;
  // A pointer to member lets one loop in ApplyKey store into whichever setting the row names.
  int32_t game_config::*Field;
  bool Positive;
};
constexpr number_key kNumberKeys[] = {
    {ID_MIN_LEVEL, &game_config::MinLevel, false},
    {ID_MAX_LEVEL, &game_config::MaxLevel, false},
    {ID_SOUND_VOLUME, &game_config::SoundVolume, false},
    {ID_MUSIC_VOLUME, &game_config::MusicVolume, false},
    {ID_SCREEN_WIDTH, &game_config::ScreenWidth, true},
    {ID_SCREEN_HEIGHT, &game_config::ScreenHeight, true},
    {ID_PERSPECTIVE, &game_config::PerspectiveEffect, false},
};

// Settings that are a single on/off bit; the other bits of the flag word are left as they are.
struct switch_key {
  uint16_t Id;
  uint32_t game_config::*Flags;
  uint32_t Bit;
};
constexpr switch_key kSwitchKeys[] = {
    {ID_LOG_FILE, &game_config::ConsoleFlags, CONSOLE_LOG_FILE},
    {ID_LOG_WINDOW, &game_config::ConsoleFlags, CONSOLE_LOG_WINDOW},
    {ID_WINDOW_MODE, &game_config::VideoFlags, VIDEO_WINDOW_MODE},
    {ID_FRAME_RATE, &game_config::VideoFlags, VIDEO_FRAME_RATE},
};

// Applies the key `key` whose "=" and value start at `at`; returns where the
// walk goes on: behind the value when it fits, else at the first token that
// does not fit (so that it is looked at again).
const uint16_t* ApplyKey(game_config* config, uint16_t key, const uint16_t* at) {
  // Nothing is consumed here, so in "Console.MinLevel Console.MaxLevel = 3" the second key is
  // still seen and set.
  if (*at != ID_EQUALS) return at;
  ++at;
  for (const number_key& k : kNumberKeys) {
    if (k.Id != key) continue;
    if (*at != ID_LITERAL) return at;
    // The digits follow the literal's id, hence at + 1, while LiteralUnits is given the id's own
    // position.
    const int32_t value = TokenToInt(at + 1);
    // A refused size is still consumed: "Video.ScreenWidth = 0" keeps the former width and the
    // walk goes on behind the 0.
    if (!k.Positive || value > 0) config->*k.Field = value;
    return at + LiteralUnits(at);
  }
  for (const switch_key& k : kSwitchKeys) {
    if (k.Id != key) continue;
    if (*at == ID_ON) {
      config->*k.Flags |= k.Bit;
    } else if (*at == ID_OFF) {
      config->*k.Flags &= ~k.Bit;
    } else {
      return at;
    }
    return at + 1;
  }
  // The language.
  switch (*at) {
    // Whatever key is in neither table ends up here. Language is the only one today; a new key
    // left out of both tables would be read as a language.
    case ID_ENGLISH: config->Language = LANGUAGE_ENGLISH; return at + 1;
    case ID_GERMAN: config->Language = LANGUAGE_GERMAN; return at + 1;
    case ID_RUSSIAN: config->Language = LANGUAGE_RUSSIAN; return at + 1;
    default: return at;
  }
}

const char* OnOff(uint32_t flags, uint32_t bit) { return (flags & bit) ? "on" : "off"; }

const char* LanguageName(int32_t language) {
  if (language == LANGUAGE_ENGLISH) return "english";
  if (language == LANGUAGE_GERMAN) return "german";
  // Other values, 0 included, are written as russian too.
  return "russian";
}

constexpr const char* kSlashes23 = "///////////////////////";
constexpr const char* kSlashes21 = "/////////////////////";

// Calls `line` with each line of the file's text in order, without its LF;
// stops at the first call that returns false. Returns whether all were taken.
template <typename line_sink>
bool ForEachLine(const game_config& c, line_sink line) {
  // The buffer is reused for the next line, so a sink must copy what it wants to keep. The longest
  // setting line, Game.PerspectiveEffect with an 11-character number, takes 36 characters.
  char buffer[96];
  auto text = [&](const char* s) { return line(s); };
  auto number = [&](const char* key, int32_t value) {
    std::snprintf(buffer, sizeof buffer, "%s = %i", key, static_cast<int>(value));
    return line(buffer);
  };
  auto word = [&](const char* key, const char* value) {
    std::snprintf(buffer, sizeof buffer, "%s = %s", key, value);
    return line(buffer);
  };
  auto section = [&](const char* slashes, const char* title) {
    return text("") && text(slashes) && text(title) && text(slashes);
  };
  // The && chain fixes the order of the lines and also stops the output: after the first false no
  // further line is formatted.
  return section(kSlashes23, "//   Console Options") && number("Console.MinLevel", c.MinLevel) &&
         number("Console.MaxLevel", c.MaxLevel) && word("Console.LogFile", OnOff(c.ConsoleFlags, CONSOLE_LOG_FILE)) &&
         word("Console.LogWindow", OnOff(c.ConsoleFlags, CONSOLE_LOG_WINDOW)) &&
         section(kSlashes23, "//   Language Options") && word("Language", LanguageName(c.Language)) &&
         section(kSlashes23, "//   Audio Options") && number("Audio.SoundVolume", c.SoundVolume) &&
         number("Audio.MusicVolume", c.MusicVolume) && section(kSlashes21, "//   Video Options") &&
         word("Video.WindowMode", OnOff(c.VideoFlags, VIDEO_WINDOW_MODE)) &&
         word("Video.FrameRate", OnOff(c.VideoFlags, VIDEO_FRAME_RATE)) && number("Video.ScreenWidth", c.ScreenWidth) &&
         number("Video.ScreenHeight", c.ScreenHeight) && section(kSlashes21, "//   Game Options") &&
         number("Game.PerspectiveEffect", c.PerspectiveEffect);
}

// UTF-16LE bytes of an ASCII line and its LF.
std::string LineBytes(const char* line) {
  std::string out;
  for (const char* c = line; *c; ++c) {
    out.push_back(*c);
    out.push_back('\0');
  }
  // The length is given because the text holds a zero byte, which would otherwise end it early.
  // "on" becomes 6F 00 6E 00 0A 00.
  out.append("\n\0", 2);
  return out;
}

}  // namespace

// Has to run before Load, which overwrites only the settings it finds in the file.
void game_config::SetDefaults() {
  MinLevel = 0;
  MaxLevel = 10;
  ConsoleFlags |= CONSOLE_LOG_FILE | CONSOLE_LOG_WINDOW;
  Language = LANGUAGE_ENGLISH;
  SoundVolume = 0;
  MusicVolume = 0;
  VideoFlags &= ~(VIDEO_WINDOW_MODE | VIDEO_FRAME_RATE);
  ScreenWidth = 800;
  ScreenHeight = 600;
  PerspectiveEffect = 5;
}

void game_config::ParseImage(const uint8_t* data, size_t size) {
  size_t units = 0;
  char16_t* text = NewUtf16FileText(data, size, &units);
  if (!text) return;
  text_parser parser;
  // Without a line there is no LineTable[0] to start from.
  if (parser.Parse(text, units, g_system_ini_keywords) && parser.LineCount != 0) {
    const uint16_t* at = parser.LineTable[0];
    while (*at != 0) {
      const uint16_t id = *at;
      if (id == ID_LITERAL) {
        // The literal's characters lie in the token stream itself; unless they are skipped whole
        // they would be taken for ids.
        at += LiteralUnits(at);
      } else if (id >= ID_MIN_LEVEL && id <= ID_PERSPECTIVE && id != ID_ENGLISH && id != ID_GERMAN &&
                 id != ID_RUSSIAN) {
        // ApplyKey returns this position or a later one, so each pass moves forward and the walk
        // reaches the closing 0.
        at = ApplyKey(this, id, at + 1);
      } else {
        ++at;
      }
    }
  }
  delete[] text;
}

std::string game_config::Image() const {
  std::string out("\xFF\xFE", 2);
  ForEachLine(*this, [&](const char* line) {
    out += LineBytes(line);
    return true;
  });
  return out;
}

uint8_t game_config::Load(const char* name) {
  file_handle* file = FileOpenRead(name, nullptr, FILE_MODE_ANY);
  if (!file) return 5;
  Parse(file);
  // Settings already applied stay in place even when the close fails and 5 is returned.
  return FileClose(file) ? 0 : 5;
}

uint8_t game_config::Parse(file_handle* file) {
  const uint32_t size = FileGetSize(file);
  uint8_t* data = new (std::nothrow) uint8_t[size > 0 ? size : 1];
  // When memory runs out the settings stay as they were, and the result is still 0.
  if (!data) return 0;
  // Only the bytes that really came are parsed: a short read is a shorter file.
  uint32_t count = 0;
  FileRead(file, data, size, &count);
  // The count is capped at the buffer's size, so parsing cannot run past its end.
  ParseImage(data, count <= size ? count : size);
  delete[] data;
  return 0;
}

uint8_t game_config::Write(file_handle* file) const {
  static const unsigned char kMark[2] = {0xFF, 0xFE};
  if (!FileWrite(file, kMark, sizeof kMark)) return 255;
  const bool all = ForEachLine(*this, [file](const char* line) {
    const std::string bytes = LineBytes(line);
    return FileWrite(file, bytes.data(), static_cast<uint32_t>(bytes.size()));
  });
  // After a failure the file holds only part of the text, which is why Save writes to a temporary.
  return all ? 0 : 255;
}

uint8_t game_config::Save(const char* name) const {
  // The old file stays until the new one is complete on disk.
  file_replacement replacement;
  if (!replacement.Open(name)) return 5;
  if (Write(replacement.Handle()) != 0) {
    replacement.Abandon();
    return 255;
  }
  // Commit can still fail at the sync, the close or the rename; it removes the temporary itself,
  // so no Abandon is needed.
  return replacement.Commit() ? 0 : 5;
}
