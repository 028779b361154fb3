// The log file: its mark, its line ends, UTF-16 text, and the switch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/console.h"
#include "engine/game_system.h"

namespace {

// Runs a test inside a fresh empty directory and goes back afterwards.
class console_test : public ::testing::Test {
 protected:
  // The console opens its log in the current directory, so each test gets its own directory and
  // finds no log of another test.
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    // mkdtemp overwrites the six X in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/zarvo_console_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // Leaves the directory before deleting it, or the process would stand in a removed one.
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }
  // A missing file also reads as an empty string, so tests that need to know whether it exists ask
  // the file system.
  std::string LogBytes() const {
    std::ifstream in(dir_ / "console.log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // UTF-16LE bytes of an ASCII or BMP text.
  static std::string Units(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
      // Low byte first: U+00E4 becomes E4 00.
      out.push_back(static_cast<char>(c & 0xFF));
      out.push_back(static_cast<char>(c >> 8));
    }
    return out;
  }
  std::filesystem::path old_dir_, dir_;
};

TEST_F(console_test, LinesAreUtf16WithMarkAndLf) {
  console log;
  ASSERT_EQ(log.Init(1), 0);
  EXPECT_EQ(log.Path, (dir_ / "console.log").string());
  // The log is still open when it is read here, so Init and Print must have passed their bytes on
  // before they return.
  EXPECT_EQ(LogBytes(), "\xFF\xFE");
  log.Print(0, "Initializing video system");
  log.Print(1, "Info: game_system::CheckDirectXVersion() : DXVersion = 0x%X", 0x801);
  EXPECT_EQ(LogBytes(), "\xFF\xFE" + Units(u"Initializing video system\n") +
                            Units(u"Info: game_system::CheckDirectXVersion() : DXVersion = 0x801\n"));
}

TEST_F(console_test, GermanTextIsWrittenAsUtf16) {
  console log;
  log.Init(1);
  // The literal is split before the e, which would otherwise count as a further hex digit of \x9F.
  log.Print(0, "%s",
            "Schl\xC3\xA4gergr\xC3\xB6\xC3\x9F"
            "e");  // Schlägergröße
  EXPECT_EQ(LogBytes(), "\xFF\xFE" + Units(u"Schl\u00E4gergr\u00F6\u00DFe\n"));
}

TEST_F(console_test, InitEmptiesAnEarlierLog) {
  {
    console log;
    log.Init(1);
    log.Print(0, "first run");
  }
  console log;
  log.Init(1);
  EXPECT_EQ(LogBytes(), "\xFF\xFE");
}

TEST_F(console_test, SwitchOffCreatesAndTouchesNoFile) {
  console log;
  log.Init(0);
  log.Print(0, "Loading text strings");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "console.log"));

  // The temporary stream closes at the end of the statement, so "old" is on disk before the second
  // console starts.
  std::ofstream(dir_ / "console.log", std::ios::binary) << "old";
  console second;
  second.Init(0);
  second.Print(0, "Loading text strings");
  EXPECT_EQ(LogBytes(), "old");
}

TEST_F(console_test, LevelsOutsideTheFixedRangeAreDropped) {
  console log;
  log.Init(1);
  log.Print(-1, "below");
  log.Print(101, "above");
  log.Print(100, "top");
  EXPECT_EQ(LogBytes(), "\xFF\xFE" + Units(u"top\n"));
}

TEST_F(console_test, OverlongMessageIsCutToTheLineBuffer) {
  console log;
  log.Init(1);
  const std::string big(10000, 'x');
  log.Print(0, "%s", big.c_str());
  // 2047 characters, then the LF.
  const std::string bytes = LogBytes();
  // Two bytes of mark, then two for each of the 2047 characters and the LF: 2 + 2 * 2048 = 4098.
  ASSERT_EQ(bytes.size(), 2u + 2u * console::kLineCapacity);
  // The explicit length keeps the zero byte, at which a plain literal would end.
  EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\n\0", 2));

  // Multi-byte characters are never split at the cut.
  console again;
  again.Init(1);
  std::string umlauts;
  // 6000 bytes of UTF-8 but 3000 characters: the limit counts characters, so 2047 of them still
  // fit.
  for (int i = 0; i < 3000; ++i) umlauts += "\xC3\xA4";
  again.Print(0, "%s", umlauts.c_str());
  const std::string wide = LogBytes();
  ASSERT_EQ(wide.size(), 2u + 2u * console::kLineCapacity);
  EXPECT_EQ(wide.substr(2, 2), std::string("\xE4\0", 2));
  EXPECT_EQ(wide.substr(wide.size() - 4), std::string("\xE4\0\n\0", 4));
}

// The free logging function writes as the running engine's console does, and
// nothing at all while no engine runs.
TEST_F(console_test, LogLineGoesToTheRunningEnginesConsoleOnly) {
  game_system* const old = g_game_system;
  g_game_system = nullptr;
  LogLine(0, "no engine: %d", 1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "console.log"));

  game_system system;
  ASSERT_EQ(system.Console.Init(1), 0);
  g_game_system = &system;
  LogLine(1, "ODE %s %d: %s", "error", 2, "Schl\xC3\xA4ger");
  LogLine(101, "above the range");
  // The pointer is put back while system still lives, so it never points at a destroyed engine.
  g_game_system = old;
  LogLine(0, "after the engine");
  EXPECT_EQ(LogBytes(), "\xFF\xFE" + Units(u"ODE error 2: Schl\u00E4ger\n"));
}

}  // namespace
