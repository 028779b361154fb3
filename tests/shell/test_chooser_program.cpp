// The built-in file chooser in the running program on the generated data:
// drawn with the game's font into the game's window, answering scripted
// events, and leaving nothing behind for the screens below it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/chooser_script.h"
#include "engine/file_chooser.h"
#include "engine/file_chooser_view.h"
#include "engine/file_dialog.h"
#include "engine/game_system.h"
#include "platform/input_source.h"
#include "platform/render_device.h"
#include "shell/game_shell.h"
#include "shell/program_fixture.h"
#include "shell/screens.h"

namespace {

class ChooserProgram : public program_fixture {
 protected:
  // Opens the chooser at the start of pass `at` with the script's events.
  std::function<void(uint64_t)> ChooseAt(uint64_t at, uint8_t kind, const char* title) {
    return [=](uint64_t pass) {
      if (pass != at || !g_game_system) return;
      g_game_system->BuiltinFileDialog.Events = Script.Source();
      Folder = GetCurrentDirectory();
      Chosen = ChooseFile(kind, title, "*.lev", &ChosenPath);
      Returned = true;
    };
  }
  // Pixels in `b` of the screen that are nearly white.
  static int32_t WhitePixels(const chooser_box& b) {
    std::vector<uint32_t> px(static_cast<size_t>(b.W * b.H));
    EXPECT_EQ(g_game_system->Video.Device->ReadPixels(render_rect{b.X, b.Y, b.W, b.H}, px.data()), 0);
    int32_t n = 0;
    for (uint32_t p : px)
      if (((p >> 16) & 0xFF) > 0xD0 && ((p >> 8) & 0xFF) > 0xD0 && (p & 0xFF) > 0xD0) ++n;
    return n;
  }

  chooser_script Script;
  std::string Folder, ChosenPath;
  bool Chosen = false, Returned = false;
};

TEST_F(ChooserProgram, DrawsWithTheGamesFontAndReturnsTheTypedPath) {
  LinkGameData();
  WriteConfig();
  const file_chooser_layout l = MakeFileChooserLayout(640, 480);
  int32_t title_ink = 0, field_ink_before = -1;
  uint32_t fill = 0;
  Script.Then([&] {
          title_ink = WhitePixels(l.Title);
          field_ink_before = WhitePixels(chooser_box{l.Field.X + 4, l.Field.Y + 4, l.Field.W - 8, l.Field.H - 8});
          uint32_t p = 0;
          g_game_system->Video.Device->ReadPixels(render_rect{l.Panel.X + 3, l.Panel.Y + l.Panel.H / 2, 1, 1}, &p);
          fill = p | 0xFF000000;
        })
      .Text("mine")
      .Press(CHOOSER_KEY_ENTER);
  bool menu_after = false;
  const auto choose = ChooseAt(5, FILE_DIALOG_SAVE, "Save Level");
  const program_report r = Run(12, [&](uint64_t pass) {
    choose(pass);
    if (pass == 11 && g_game_system) menu_after = g_game_system->Widgets.Find(SCREEN_MAIN_MENU) != nullptr;
  });
  ASSERT_EQ(r.Outcome, PROGRAM_RAN);
  ASSERT_TRUE(Returned);
  EXPECT_TRUE(Chosen);
  EXPECT_EQ(ChosenPath, Folder + "/mine");
  EXPECT_EQ(fill, CHOOSER_FRAME_FILL);
  EXPECT_GT(title_ink, 40) << "\"Save Level\" in the game's font";
  EXPECT_GT(field_ink_before, 0) << "the caret";
  EXPECT_EQ(r.Frames, 12u) << "the game goes on afterwards";
  EXPECT_TRUE(menu_after);
}

// Options closes on Escape; the chooser's own Escape, which the devices hear
// as well, must not close it.
TEST_F(ChooserProgram, TheChoosersEscapeDoesNotReachTheScreenBelow) {
  LinkGameData();
  WriteConfig();
  scripted_input_source source;
  Input = &source;
  Script.Then([&] {
          source.KeyEdge(CHOOSER_KEY_ESCAPE, true);
          source.KeyEdge(CHOOSER_KEY_ESCAPE, false);
        })
      .Press(CHOOSER_KEY_ESCAPE);
  const auto choose = ChooseAt(12, FILE_DIALOG_OPEN, "Load Level");
  bool options = false, options_after_chooser = false, options_after_escape = true;
  const program_report r = Run(30, [&](uint64_t pass) {
    if (!g_game_shell || !g_game_system) return;
    // 640 x 480: "Options" at (230, 160).
    if (pass == 5 || pass == 7) {
      source.MoveCursor(300, 180);
      source.Button(0, pass == 5);
    }
    choose(pass);
    widget_system& w = g_game_system->Widgets;
    if (pass == 10) options = w.Find(SCREEN_OPTIONS) != nullptr;
    if (pass == 18) options_after_chooser = w.Find(SCREEN_OPTIONS) != nullptr;
    // The same key edges without a chooser do close it.
    if (pass == 20) source.KeyEdge(CHOOSER_KEY_ESCAPE, true);
    if (pass == 21) source.KeyEdge(CHOOSER_KEY_ESCAPE, false);
    if (pass == 25) options_after_escape = w.Find(SCREEN_OPTIONS) != nullptr;
  });
  ASSERT_EQ(r.Outcome, PROGRAM_RAN);
  ASSERT_TRUE(Returned);
  EXPECT_FALSE(Chosen);
  EXPECT_TRUE(options);
  EXPECT_TRUE(options_after_chooser);
  EXPECT_FALSE(options_after_escape);
}

TEST_F(ChooserProgram, TheCloseBoxWhileChoosingCancelsAndEndsTheProgram) {
  LinkGameData();
  WriteConfig();
  Script.Close();
  const program_report r = Run(0, ChooseAt(5, FILE_DIALOG_SAVE, "Save Level"));
  ASSERT_EQ(r.Outcome, PROGRAM_RAN);
  ASSERT_TRUE(Returned);
  EXPECT_FALSE(Chosen);
  EXPECT_EQ(r.Passes, 6u) << "the main loop took the close request in the pass that opened the chooser";
  EXPECT_EQ(r.Frames, 5u);
  EXPECT_TRUE(Exists("system.ini"));
  EXPECT_TRUE(Exists("players.dat"));
}

}  // namespace
