// "system.ini": the exact bytes written, the round trip, and what the reader
// makes of hand-edited and broken files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/file_handle.h"
#include "engine/game_config.h"

namespace {

// The default file as the game writes it, before widening to UTF-16LE.
const char kDefaultText[] =
    "\n"
    "///////////////////////\n"
    "//   Console Options\n"
    "///////////////////////\n"
    "Console.MinLevel = 0\n"
    "Console.MaxLevel = 10\n"
    "Console.LogFile = on\n"
    "Console.LogWindow = on\n"
    "\n"
    "///////////////////////\n"
    "//   Language Options\n"
    "///////////////////////\n"
    "Language = english\n"
    "\n"
    "///////////////////////\n"
    "//   Audio Options\n"
    "///////////////////////\n"
    "Audio.SoundVolume = 0\n"
    "Audio.MusicVolume = 0\n"
    "\n"
    "/////////////////////\n"
    "//   Video Options\n"
    "/////////////////////\n"
    "Video.WindowMode = off\n"
    "Video.FrameRate = off\n"
    "Video.ScreenWidth = 800\n"
    "Video.ScreenHeight = 600\n"
    "\n"
    "/////////////////////\n"
    "//   Game Options\n"
    "/////////////////////\n"
    "Game.PerspectiveEffect = 5\n";

// UTF-16LE bytes of an ASCII text.
std::string Wide(const std::string& text) {
  // Setting the high byte to zero is right for ASCII alone; any other character would come out
  // wrong.
  std::string out;
  for (char c : text) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

// A file image: the mark, then the text.
std::string Image(const std::string& text) { return "\xFF\xFE" + Wide(text); }

game_config Defaults() {
  game_config config;
  config.SetDefaults();
  return config;
}

// Parses from memory on top of the defaults, so a key that is missing or refused shows as its
// default value.
game_config Parsed(const std::string& image) {
  game_config config = Defaults();
  config.ParseImage(reinterpret_cast<const uint8_t*>(image.data()), image.size());
  return config;
}

// Compares field by field, with the flags as whole words. A setting added to game_config has to be
// added here as well, or the round trip and the parser tests will not notice when it is lost.
bool Same(const game_config& a, const game_config& b) {
  return a.MinLevel == b.MinLevel && a.MaxLevel == b.MaxLevel && a.ConsoleFlags == b.ConsoleFlags &&
         a.Language == b.Language && a.SoundVolume == b.SoundVolume && a.MusicVolume == b.MusicVolume &&
         a.VideoFlags == b.VideoFlags && a.ScreenWidth == b.ScreenWidth && a.ScreenHeight == b.ScreenHeight &&
         a.PerspectiveEffect == b.PerspectiveEffect;
}

class game_config_test : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the finished name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/zarvo_config_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string PathOf(const char* name) const { return (dir_ / name).string(); }
  // A file that cannot be opened reads as an empty string, so a missing file fails the comparison
  // with the expected bytes.
  std::string Read(const char* name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The temporary stream is closed at the end of the statement, so the bytes can be read back
  // right after the call.
  void Put(const char* name, const std::string& bytes) const { std::ofstream(dir_ / name, std::ios::binary) << bytes; }
  std::filesystem::path dir_;
};

// Both low console bits are switched on (0xF0 becomes 0xF3) and both low video bits off (0xF3
// becomes 0xF0); the upper bits keep what they held, so SetDefaults is no full reset of a record.
TEST(game_config_defaults, SetDefaultsTouchesOnlyTheTwoLowBits) {
  game_config config;
  config.ConsoleFlags = 0xF0;
  config.VideoFlags = 0xF3;
  config.SetDefaults();
  EXPECT_EQ(config.ConsoleFlags, 0xF3u);
  EXPECT_EQ(config.VideoFlags, 0xF0u);
  EXPECT_EQ(config.Language, LANGUAGE_ENGLISH);
  EXPECT_EQ(config.MaxLevel, 10);
  EXPECT_EQ(config.ScreenWidth, 800);
  EXPECT_EQ(config.ScreenHeight, 600);
  EXPECT_EQ(config.PerspectiveEffect, 5);
}

TEST_F(game_config_test, DefaultFileIsByteExact) {
  const game_config config = Defaults();
  EXPECT_EQ(config.Image(), Image(kDefaultText));
  ASSERT_EQ(config.Save(PathOf("system.ini").c_str()), 0);
  EXPECT_EQ(Read("system.ini"), Image(kDefaultText));
  // Nothing but the file itself is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1);
}

TEST_F(game_config_test, RoundTripGivesTheSameRecordAndBytes) {
  game_config written = Defaults();
  // Every value differs from its default, because the record read back starts from the defaults
  // and a lost key would otherwise go unnoticed. Negative numbers and a single console flag are
  // among them.
  written.MinLevel = -5;
  written.MaxLevel = 1000;
  written.ConsoleFlags = CONSOLE_LOG_WINDOW;
  written.Language = LANGUAGE_GERMAN;
  written.SoundVolume = -2000;
  written.MusicVolume = -10000;
  written.VideoFlags = VIDEO_WINDOW_MODE | VIDEO_FRAME_RATE;
  written.ScreenWidth = 1024;
  written.ScreenHeight = 768;
  written.PerspectiveEffect = -3;
  const std::string path = PathOf("system.ini");
  ASSERT_EQ(written.Save(path.c_str()), 0);
  const std::string first = Read("system.ini");

  game_config read = Defaults();
  ASSERT_EQ(read.Load(path.c_str()), 0);
  EXPECT_TRUE(Same(read, written));
  // Saving what was just loaded must give the same bytes, so loading and saving again and again
  // does not slowly alter a file.
  ASSERT_EQ(read.Save(path.c_str()), 0);
  EXPECT_EQ(Read("system.ini"), first);
}

TEST_F(game_config_test, LanguagesAreWrittenByName) {
  struct test_case {
    int32_t language;
    const char* line;
    int32_t read_back;
  } const cases[] = {
      {LANGUAGE_ENGLISH, "Language = english\n", LANGUAGE_ENGLISH},
      {LANGUAGE_GERMAN, "Language = german\n", LANGUAGE_GERMAN},
      {LANGUAGE_RUSSIAN, "Language = russian\n", LANGUAGE_RUSSIAN},
      {0, "Language = russian\n", LANGUAGE_RUSSIAN},
      {7, "Language = russian\n", LANGUAGE_RUSSIAN},
  };
  for (const test_case& c : cases) {
    game_config config = Defaults();
    config.Language = c.language;
    const std::string image = config.Image();
    EXPECT_NE(image.find(Wide(c.line)), std::string::npos) << c.language;
    EXPECT_EQ(Parsed(image).Language, c.read_back) << c.language;
  }
}

TEST(game_config_parse, HandEditedLines) {
  struct test_case {
    const char* text;
    void (*expect)(game_config*);  // turns the defaults into the expected record
  } const cases[] = {
      {"Video.ScreenWidth=1024", [](game_config* c) { c->ScreenWidth = 1024; }},
      {"Audio.SoundVolume = -2000\r\n", [](game_config* c) { c->SoundVolume = -2000; }},
      {"Audio.MusicVolume = +15", [](game_config* c) { c->MusicVolume = 15; }},
      {"Video.ScreenHeight = 768 // tall enough", [](game_config* c) { c->ScreenHeight = 768; }},
      {"Video.ScreenWidth = 640\nVideo.ScreenWidth = 1280", [](game_config* c) { c->ScreenWidth = 1280; }},
      {"Video.ScreenWidth = 1 Video.ScreenHeight = 2", [](game_config* c) { c->ScreenWidth = 1, c->ScreenHeight = 2; }},
      {"Video.ScreenWidth = 1; Video.ScreenHeight = 2",
       [](game_config* c) { c->ScreenWidth = 1, c->ScreenHeight = 2; }},
      {"\t Video.WindowMode\t=\ton", [](game_config* c) { c->VideoFlags |= VIDEO_WINDOW_MODE; }},
      {"Console.LogFile = off", [](game_config* c) { c->ConsoleFlags &= ~CONSOLE_LOG_FILE; }},
      // "offset" reads as the token "off" and a literal.
      {"Console.LogFile = offset", [](game_config* c) { c->ConsoleFlags &= ~CONSOLE_LOG_FILE; }},
      {"Language = german", [](game_config* c) { c->Language = LANGUAGE_GERMAN; }},
      {"Language = russian", [](game_config* c) { c->Language = LANGUAGE_RUSSIAN; }},
      {"Game.PerspectiveEffect = 12abc", [](game_config* c) { c->PerspectiveEffect = 12; }},
      {"Game.PerspectiveEffect = abc", [](game_config* c) { c->PerspectiveEffect = 0; }},
      // The token that does not fit is looked at again: the second key counts.
      {"Video.ScreenWidth = Video.ScreenHeight = 700", [](game_config* c) { c->ScreenHeight = 700; }},
      // Nothing of these changes anything.
      {"", nullptr},
      {"// Video.ScreenWidth = 1024", nullptr},
      {"Video.WindowMode = 1", nullptr},
      {"Video.ScreenWidth = on", nullptr},
      {"Video.ScreenWidth 1024", nullptr},
      {"Video.ScreenWidth = = 1024", nullptr},
      {"Language = klingon", nullptr},
      {"video.screenwidth = 1024", nullptr},  // keys are case-sensitive
      {"Video.ScreenWidth = 0", nullptr},     // no empty screen
      {"Video.ScreenHeight = -600", nullptr},
      // A literal is stepped over whole, even when a character looks like a key's id.
      {"\x13 = 5", nullptr},
  };
  for (const test_case& c : cases) {
    // The whole record is compared, so a line that sets its own field correctly but disturbs
    // another one still fails.
    game_config expected = Defaults();
    if (c.expect) c.expect(&expected);
    EXPECT_TRUE(Same(Parsed(Image(c.text)), expected)) << c.text;
  }
}

// Seventy nines are far beyond 32 bits; the value stops at the limit of its sign, where wrapping
// round would give an arbitrary volume.
TEST(game_config_parse, LongNumbersSaturate) {
  const std::string digits(70, '9');
  EXPECT_EQ(Parsed(Image("Audio.SoundVolume = " + digits)).SoundVolume, INT32_MAX);
  EXPECT_EQ(Parsed(Image("Audio.SoundVolume = -" + digits)).SoundVolume, INT32_MIN);
}

TEST(game_config_parse, BrokenImages) {
  const std::string width = Image("Video.ScreenWidth = 1024");
  // The screen width tells how far the reader came: 1024 means the setting was read whole, 102
  // that its last digit was lost, and 800 that the key was not recognised and the default stayed.
  struct test_case {
    std::string image;
    int32_t width;
  } const cases[] = {
      {"", 800},
      {"\xFF", 800},
      {"\xFF\xFE", 800},
      {"V", 800},
      {width, 1024},
      {width + "7", 1024},                        // an odd last byte is ignored
      {width.substr(0, width.size() - 1), 102},   // a half unit is no character
      {Wide("XVideo.ScreenWidth = 1024"), 1024},  // the first unit is skipped unseen
      {Wide("Video.ScreenWidth = 1024"), 800},    // so a file without the mark loses its V
      {width + std::string("\0\0", 2) + Wide("Video.ScreenWidth = 640"), 1024},  // a zero ends the text
      {std::string(4, '\xFF') + width, 1024},                                    // junk in front does not hide a key
  };
  // The images hold zeros and unprintable bytes, so a failure names the case by its length.
  for (const test_case& c : cases) EXPECT_EQ(Parsed(c.image).ScreenWidth, c.width) << c.image.size();
}

TEST_F(game_config_test, LoadFromDisk) {
  game_config config = Defaults();
  // A missing file is reported as 5 and leaves the record as it was, so a caller that has set the
  // defaults can go on with them.
  EXPECT_EQ(config.Load(PathOf("missing.ini").c_str()), 5);
  EXPECT_TRUE(Same(config, Defaults()));

  // Files too short to hold a character after the mark still load with success: nothing, half a
  // mark, and the mark with half a unit. An empty file therefore cannot be told from a good one by
  // the return value.
  for (const std::string& bytes : {std::string(), std::string("\xFF"), std::string("\xFF\xFE\x56")}) {
    Put("system.ini", bytes);
    game_config small = Defaults();
    EXPECT_EQ(small.Load(PathOf("system.ini").c_str()), 0);
    EXPECT_TRUE(Same(small, Defaults())) << bytes.size();
  }

  Put("system.ini", Image("Video.WindowMode = on\nVideo.ScreenWidth = 1024\n"));
  // The same record is used after the failed load above, which shows that a failure does not keep
  // a later load from working.
  ASSERT_EQ(config.Load(PathOf("system.ini").c_str()), 0);
  EXPECT_EQ(config.VideoFlags & VIDEO_WINDOW_MODE, VIDEO_WINDOW_MODE);
  EXPECT_EQ(config.ScreenWidth, 1024);
}

TEST_F(game_config_test, FailedSavesKeepTheOldFile) {
  const game_config config = Defaults();
  // A file that cannot be opened gives 5, as in Load, and the missing folders are not created for
  // it.
  EXPECT_EQ(config.Save(PathOf("no/such/dir/system.ini").c_str()), 5);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "no"));

  // A device that refuses every byte: the first write fails.
  if (file_handle* full = FileOpenWrite("/dev/full", nullptr, FILE_MODE_ANY)) {
    // A write that fails gives 255, so a caller can tell a refused write from a failed open. Where
    // the device cannot be opened this step is left out.
    EXPECT_EQ(config.Write(full), 255);
    FileClose(full);
  }

  Put("system.ini", "old");
  // A save that succeeds replaces the existing file as a whole; no byte of the old contents
  // remains.
  ASSERT_EQ(config.Save(PathOf("system.ini").c_str()), 0);
  EXPECT_EQ(Read("system.ini"), Image(kDefaultText));
}

}  // namespace
