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
#include "shell/input_steps.h"
#include "shell/program_fixture.h"
#include "shell/screens.h"
#include "world/game.h"
#include "world/game_object.h"
#include "world/object_template.h"
#include "world/world.h"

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

// The chooser's events as the pump hands them out: the devices hear each one
// as well, as the real keyboard and mouse do.
file_chooser_dialog::event_source HeardBy(scripted_input_source& devices, file_chooser_dialog::event_source next) {
  return [&devices, next](platform_event* e, bool wait) {
    if (!next(e, wait)) return false;
    if (e->Type == EVENT_KEY) devices.KeyEdge(e->ScanCode, e->Down != 0);
    if (e->Type == EVENT_BUTTON) devices.Button(e->Button, e->Down != 0);
    if (e->Type == EVENT_MOTION) devices.MoveCursor(e->X, e->Y);
    return true;
  };
}

// How many objects of `kind` the game's world holds.
int CountOf(uint32_t kind) {
  int n = 0;
  const world& w = *g_game_shell->Game->World;
  for (const game_object* o = w.Objects.Begin(); o != w.Objects.End(); o = o->Next)
    if (o->Template && o->Template->KindId == kind) ++n;
  return n;
}

// The editor opened from the main menu with one brick (0x101) placed at
// (200, 150) of the 640 x 480 screen, the mouse left over empty space.
void OpenEditorWithABrick(input_steps& steps) {
  steps.Chord(0x12);  // E
  steps.Click(54, 36);
  steps.Move(200, 150);
  steps.Click(200, 150);
  steps.Click(200, 150, 1);
  steps.Move(600, 450);
}

TEST_F(ChooserProgram, DrawsWithTheGamesFontAndReturnsTheTypedPath) {
  LinkGameData();
  WriteConfig();
  const file_chooser_layout l = MakeFileChooserLayout(640, 480);
  int32_t title_ink = 0, field_ink_before = -1;
  uint32_t fill = 0;
  Script
      .Then([&] {
        title_ink = WhitePixels(l.Title);
        field_ink_before = WhitePixels(chooser_box{l.Field.X + 4, l.Field.Y + 4, l.Field.W - 8, l.Field.H - 8});
        uint32_t p = 0;
        g_game_system->Video.Device->ReadPixels(render_rect{l.Panel.X + 3, l.Panel.Y + l.Panel.H / 2, 1, 1}, &p);
        fill = p | 0xFF000000;
      })
      .Text("mine")
      .Press(SCAN_ENTER);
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
  Script
      .Then([&] {
        source.KeyEdge(SCAN_ESCAPE, true);
        source.KeyEdge(SCAN_ESCAPE, false);
      })
      .Press(SCAN_ESCAPE);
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
    if (pass == 20) source.KeyEdge(SCAN_ESCAPE, true);
    if (pass == 21) source.KeyEdge(SCAN_ESCAPE, false);
    if (pass == 25) options_after_escape = w.Find(SCREEN_OPTIONS) != nullptr;
  });
  ASSERT_EQ(r.Outcome, PROGRAM_RAN);
  ASSERT_TRUE(Returned);
  EXPECT_FALSE(Chosen);
  EXPECT_TRUE(options);
  EXPECT_TRUE(options_after_chooser);
  EXPECT_FALSE(options_after_escape);
}

// The level editor's Save and Load through the built-in chooser, as a
// designer uses them: the name typed and Enter, a folder that does not
// exist, Escape, and each deciding key released only after the chooser has
// gone, so that the release reaches the menu or the editor.
TEST_F(ChooserProgram, TheEditorSavesAndLoadsThroughIt) {
  LinkGameData();
  WriteConfig();
  scripted_input_source source;
  Input = &source;
  Script.Text("mylevel").KeyDown(SCAN_ENTER);
  Script.Text("missing/x").KeyDown(SCAN_ENTER);
  Script.KeyDown(SCAN_ESCAPE);
  Script.Text("mylevel.lev").KeyDown(SCAN_ENTER);

  // At 640 x 480 the palette's first kind (0x101) is at (54, 36) and the
  // editor menu's items are 50 pixels apart from Play at (300, 25).
  input_steps steps(source, 5);
  const auto menu = [] { return g_game_system->Widgets.Find(SCREEN_EDITOR_MENU) != nullptr; };
  const auto editor = [] { return g_game_system->Widgets.Find(SCREEN_EDITOR) != nullptr; };
  const auto item = [&](int i) { steps.Click(300, 25 + 50 * i); };
  constexpr int kSaveItem = 1, kLoadItem = 2, kClearItem = 3;
  bool saved = false, closed_after_save = false, open_after_failure = false, open_after_escape = false,
       closed_by_escape = false, cleared = false, loaded = false, closed_after_load = false;

  OpenEditorWithABrick(steps);
  steps.Tap(SCAN_ESCAPE);
  item(kSaveItem);
  steps.Key(SCAN_ENTER, false);
  steps.Check([&] {
    saved = PathExists(Path("mylevel.lev").c_str());
    closed_after_save = !menu() && editor();
  });
  steps.Move(610, 450);
  steps.Tap(SCAN_ESCAPE);
  item(kSaveItem);
  steps.Key(SCAN_ENTER, false);
  steps.Check([&] {
    open_after_failure = menu();
    Folder = GetCurrentDirectory();
  });
  item(kSaveItem);
  steps.Key(SCAN_ESCAPE, false);
  steps.Move(620, 450);
  steps.Check([&] { open_after_escape = menu(); });
  steps.Tap(SCAN_ESCAPE);
  steps.Check([&] { closed_by_escape = !menu() && editor(); });
  steps.Move(600, 450);
  steps.Tap(SCAN_ESCAPE);
  item(kClearItem);
  steps.Check([&] { cleared = CountOf(0x101) == 0; });
  steps.Move(610, 450);
  steps.Tap(SCAN_ESCAPE);
  item(kLoadItem);
  steps.Key(SCAN_ENTER, false);
  steps.Check([&] {
    loaded = CountOf(0x101) == 1;
    closed_after_load = !menu() && editor();
  });

  const program_report r = Run(steps.Passes(), [&](uint64_t pass) {
    if (pass == 0 && g_game_system) g_game_system->BuiltinFileDialog.Events = HeardBy(source, Script.Source());
    steps.At(pass);
  });
  ASSERT_EQ(r.Outcome, PROGRAM_RAN);
  EXPECT_TRUE(Script.Finished());
  EXPECT_FALSE(Script.RanOut);
  EXPECT_TRUE(saved) << "the typed name with the extension, in the folder the chooser showed";
  EXPECT_TRUE(closed_after_save);
  EXPECT_TRUE(open_after_failure);
  EXPECT_FALSE(Exists("missing"));
  EXPECT_TRUE(Logged("Cannot save level " + Folder + "/missing/x.lev"));
  EXPECT_TRUE(open_after_escape) << "the chooser's Escape, released later, does not close the menu";
  EXPECT_TRUE(closed_by_escape);
  EXPECT_TRUE(cleared);
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(closed_after_load);
}

// A German designer's level name: typed with its umlauts, saved under that
// name, listed by the next choice and loaded from the list.
TEST_F(ChooserProgram, ANameWithUmlautsSavesListsAndLoads) {
  LinkGameData();
  WriteConfig("german");
  scripted_input_source source;
  Input = &source;
  Script.Text("Gr\xC3\xB6\xC3\x9F").Text("e \xC3\x84").KeyDown(SCAN_ENTER);  // "Größe Ä"
  Script.KeyDown(SCAN_END).KeyDown(SCAN_ENTER);                              // the last row: the only level file

  input_steps steps(source, 5);
  bool saved = false, loaded = false;
  OpenEditorWithABrick(steps);
  steps.Tap(SCAN_ESCAPE);
  steps.Click(300, 75);  // Save
  steps.Check([&] {
    saved = PathExists(Path("Gr\xC3\xB6\xC3\x9F"
                            "e \xC3\x84.lev")
                           .c_str());
  });
  steps.Move(610, 450);
  steps.Tap(SCAN_ESCAPE);
  steps.Click(300, 175);  // Clear
  steps.Move(600, 450);
  steps.Tap(SCAN_ESCAPE);
  steps.Click(300, 125);  // Load
  steps.Check([&] { loaded = CountOf(0x101) == 1 && g_game_system->Widgets.Find(SCREEN_EDITOR_MENU) == nullptr; });

  const program_report r = Run(steps.Passes(), [&](uint64_t pass) {
    if (pass == 0 && g_game_system) g_game_system->BuiltinFileDialog.Events = Script.Source();
    steps.At(pass);
  });
  ASSERT_EQ(r.Outcome, PROGRAM_RAN);
  EXPECT_TRUE(Script.Finished());
  EXPECT_FALSE(Script.RanOut);
  EXPECT_TRUE(saved);
  EXPECT_TRUE(loaded) << "listed and loaded";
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
