// The graphics runtime check: which versions go on at once, which ask, and
// what the answers do.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/directx_check.h"
#include "engine/game_system.h"
#include "platform/message_box.h"

namespace {

// What the latest box showed, how many were shown, and the answer the next one gives.
struct box_record {
  int Shown = 0;
  std::string Caption, Text;
  uint8_t Answer = MESSAGE_BOX_OK;
};
box_record g_box;

// Takes the place of a real box and returns at once. The texts are copied into strings, so a test
// can read them after the caller's buffers are gone.
uint8_t ScriptedBox(const char* caption, const char* text) {
  ++g_box.Shown;
  g_box.Caption = caption;
  g_box.Text = text;
  return g_box.Answer;
}

class DirectXCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    g_box = box_record{};
    SetMessageBoxHandler(ScriptedBox);
  }
  void TearDown() override {
    // The handler and the probe outlast the fixture object, so both are cleared to keep one test's
    // script out of the next.
    SetMessageBoxHandler(nullptr);
    SetDXVersionProbe(nullptr);
  }
};

TEST_F(DirectXCheck, ThisPlatformReportsVersion801AndGoesOnWithoutAsking) {
  EXPECT_EQ(GetDXVersion(), 0x801u);
  EXPECT_EQ(ConfirmDirectXVersion(GetDXVersion(), u"never shown"), 0);
  EXPECT_EQ(g_box.Shown, 0);
}

TEST_F(DirectXCheck, AnOlderVersionAsksAndTheAnswerDecides) {
  SetDXVersionProbe([]() -> uint32_t { return 0x800; });
  EXPECT_EQ(GetDXVersion(), 0x800u);
  struct answer_case {
    uint32_t Version;
    uint8_t Answer;
    uint8_t Result;
    int Shown;
  };
  // From 0x801 up the result is 0 without a box, even though the scripted answer is cancel.
  // Anything lower, 0 included, asks: OK gives 0 and cancel gives 255.
  const answer_case cases[] = {{0x900, MESSAGE_BOX_CANCEL, 0, 0}, {0x801, MESSAGE_BOX_CANCEL, 0, 0},
                               {0x800, MESSAGE_BOX_OK, 0, 1},     {0x800, MESSAGE_BOX_CANCEL, 255, 1},
                               {0, MESSAGE_BOX_OK, 0, 1},         {0x700, MESSAGE_BOX_CANCEL, 255, 1}};
  for (const answer_case& c : cases) {
    // Reset for each row, so Shown counts the boxes of that row alone.
    g_box.Shown = 0;
    g_box.Answer = c.Answer;
    EXPECT_EQ(ConfirmDirectXVersion(c.Version, u"Bitte installieren Sie DirectX 8.1 \u00fc"), c.Result)
        << std::hex << c.Version;
    EXPECT_EQ(g_box.Shown, c.Shown);
  }
  EXPECT_EQ(g_box.Caption, "DirectX not detected");
  EXPECT_EQ(g_box.Text, "Bitte installieren Sie DirectX 8.1 \xc3\xbc");
}

TEST_F(DirectXCheck, TheMessageIsCutAtWholeCharactersWithin512Bytes) {
  std::u16string longer(300, u'\u00e4');  // two bytes each in the box's encoding
  ConfirmDirectXVersion(0x800, longer.c_str());
  // The text would need 600 bytes. 255 characters take 510, and a 256th would fill all 512 and
  // leave no room for the closing zero.
  EXPECT_EQ(g_box.Text.size(), 510u);
  // The lead byte at 508 shows that the last pair, 508 and 509, is whole.
  EXPECT_EQ(static_cast<unsigned char>(g_box.Text[508]), 0xC3u);
  // A lone surrogate does not end the text or break the encoding.
  const char16_t odd[] = {u'A', 0xD800, u'B', 0};
  ConfirmDirectXVersion(0x800, odd);
  // The unpaired unit becomes U+FFFD, three bytes in UTF-8, and the B after it survives. The
  // literal is split because B is also a hex digit.
  EXPECT_EQ(g_box.Text,
            "A\xef\xbf\xbd"
            "B");
  ConfirmDirectXVersion(0x800, nullptr);
  // The text before was not empty, so this also shows that a null message still brings up a box.
  EXPECT_EQ(g_box.Text, "");
}

// The whole check on the engine object: its log line, row 54 in the box.
class EngineDirectXCheck : public DirectXCheck {
 protected:
  void SetUp() override {
    DirectXCheck::SetUp();
    old_dir_ = std::filesystem::current_path();
    char pattern[] = "/tmp/zarvo_dxcheck_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
    // Must follow the change of directory, because Init creates the log in the current one.
    ASSERT_EQ(System.Console.Init(1), 0);
    System.Config.SetDefaults();
    ASSERT_EQ(System.LoadTextStrings(), 0);
  }
  void TearDown() override {
    DirectXCheck::TearDown();
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }
  // The log as narrow text (its lines are ASCII).
  std::string LogText() const {
    std::ifstream in(dir_ / "console.log", std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::string text;
    // Starts behind the two-byte mark and keeps the low byte of each unit, which is enough for
    // ASCII only.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) text.push_back(bytes[i]);
    return text;
  }
  std::filesystem::path old_dir_, dir_;
  game_system System;
};

TEST_F(EngineDirectXCheck, ACurrentVersionIsLoggedAndGoesOn) {
  EXPECT_EQ(System.CheckDirectXVersion(), 0);
  EXPECT_EQ(g_box.Shown, 0);
  EXPECT_EQ(LogText(), "Info: game_system::CheckDirectXVersion() : DXVersion = 0x801\n");
}

TEST_F(EngineDirectXCheck, AnOldVersionShowsRow54AndCancelEndsStartUp) {
  SetDXVersionProbe([]() -> uint32_t { return 0x800; });
  g_box.Answer = MESSAGE_BOX_CANCEL;
  EXPECT_EQ(System.CheckDirectXVersion(), 255);
  EXPECT_EQ(g_box.Shown, 1);
  ASSERT_NE(System.TextStrings.Get(54), nullptr);
  EXPECT_FALSE(g_box.Text.empty());
  // Widens the box's text byte by byte, so the two match only while row 54 is plain ASCII and fits
  // the box uncut.
  EXPECT_EQ(std::u16string(g_box.Text.begin(), g_box.Text.end()), std::u16string(System.TextStrings.Get(54)));
  // Read before the second check below, which logs a line of its own.
  EXPECT_EQ(LogText(), "Info: game_system::CheckDirectXVersion() : DXVersion = 0x800\n");
  g_box.Answer = MESSAGE_BOX_OK;
  EXPECT_EQ(System.CheckDirectXVersion(), 0);
}

}  // namespace
