// Where the keys go once a screen laid over another is gone, in the running
// program: the level editor under its menu, its property dialogs and the
// file chooser, and the play screen under its pause menu. Whatever the mouse
// crosses first afterwards, or with the mouse still, Escape must reach the
// editor again.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>

#include "engine/chooser_script.h"
#include "engine/game_system.h"
#include "engine/input_system.h"
#include "engine/widget_system.h"
#include "input_steps.h"
#include "platform/input_source.h"
#include "program_fixture.h"
#include "shell/best_scores.h"
#include "shell/editor_view.h"
#include "shell/game_shell.h"
#include "shell/menu_parts.h"
#include "shell/screens.h"
#include "world/game.h"
#include "world/object_kinds.h"
#include "world/object_template.h"
#include "world/world.h"

namespace {

widget_system& Widgets() { return g_game_system->Widgets; }
bool Has(uint32_t id) { return Widgets().Find(id) != nullptr; }

// A kind spawned at screen pixel (px, py) of the 640 x 480 editor, where a
// unit is 62.5 pixels.
void SpawnAt(uint32_t kind, int32_t px, int32_t py) {
  world& w = *g_game_shell->Game->World;
  w.Spawn(w.Templates.Find(kind), 1.28f + px / 62.5f, 8.96f - py / 62.5f, 3.84f, 0);
}

// A click in the middle of widget `id`, wherever it stands when the step runs.
void ClickOn(input_steps& steps, scripted_input_source& source, uint32_t id) {
  steps.Check([&source, id] {
    const widget* b = Widgets().Find(id);
    ASSERT_NE(b, nullptr) << std::hex << id;
    source.MoveCursor(b->X + b->Width / 2, b->Y + b->Height / 2);
    source.Button(0, true);
  });
  steps.Button(0, false);
}

// One root laid over the editor: how the designer opens it and closes it.
struct overlay {
  const char* Name;
  uint32_t Root;      // the overlay's root; 0 for the chooser, which is no widget
  const char* Typed;  // what the designer types into the chooser, then Enter
  void (*Open)(input_steps& steps, scripted_input_source& source);
  void (*Close)(input_steps& steps, scripted_input_source& source);
};
std::ostream& operator<<(std::ostream& out, const overlay& o) { return out << o.Name; }

void Escape(input_steps& steps, scripted_input_source&) { steps.Tap(SCAN_ESCAPE); }
void Nothing(input_steps&, scripted_input_source&) {}
// The selected object's properties button (a storage box at (400, 250), a
// star at (500, 350)).
void BoxProperties(input_steps& steps, scripted_input_source& source) {
  steps.Move(400, 250);
  ClickOn(steps, source, EDITOR_PROPERTIES);
}
void StarProperties(input_steps& steps, scripted_input_source& source) {
  steps.Move(500, 350);
  ClickOn(steps, source, EDITOR_PROPERTIES);
}
void BonusRow(input_steps& steps, scripted_input_source& source) { ClickOn(steps, source, 0x412); }
// The editor menu's items are 50 pixels apart from Play at (300, 25); the
// chooser accepts what the script types and closes the menu.
void SaveItem(input_steps& steps, scripted_input_source&) {
  steps.Tap(SCAN_ESCAPE);
  steps.Click(300, 75);
}
void LoadItem(input_steps& steps, scripted_input_source&) {
  steps.Tap(SCAN_ESCAPE);
  steps.Click(300, 125);
}

const overlay kOverlays[] = {
    {"EditorMenu", SCREEN_EDITOR_MENU, nullptr, Escape, Escape},
    {"BonusDialogEscape", SCREEN_PROPERTIES, nullptr, BoxProperties, Escape},
    {"BonusDialogRow", SCREEN_PROPERTIES, nullptr, BoxProperties, BonusRow},
    {"ColourDialog", SCREEN_PROPERTIES, nullptr, StarProperties, Escape},
    {"ChooserSave", 0, "focus", SaveItem, Nothing},
    {"ChooserLoad", 0, "focus.lev", LoadItem, Nothing},
};

class EditorFocus : public program_fixture, public ::testing::WithParamInterface<overlay> {};

// At 640 x 480 the palette's first button covers (30, 12) to (78, 60).
TEST_P(EditorFocus, EscapeOpensTheMenuAgainWhateverTheMouseCrossedFirst) {
  const overlay& o = GetParam();
  LinkGameData();
  WriteConfig();
  scripted_input_source source;
  Input = &source;
  chooser_script script;
  if (o.Typed) script.Text(o.Typed).KeyDown(SCAN_ENTER);

  input_steps steps(source, 5);
  bool shown = false, closed = false, at_once = false, in_button = false, out_of_button = false;
  steps.Chord(0x12);  // E
  steps.Check([&] {
    SpawnAt(KIND_STORAGE_42, 400, 250);
    SpawnAt(KIND_BACKDROP_31, 500, 350);
    // The level that Load reads back.
    if (o.Open == LoadItem) {
      ASSERT_EQ(g_game_shell->Game->SaveLevel(Path("focus.lev").c_str(), nullptr), 0);
    }
  });
  steps.Move(610, 440);
  o.Open(steps, source);
  steps.Check([&] { shown = o.Root ? Has(o.Root) : script.Finished() && !script.RanOut; });
  o.Close(steps, source);
  steps.Check([&] { closed = !Has(o.Root ? o.Root : SCREEN_EDITOR_MENU) && Has(SCREEN_EDITOR); });
  // Escape at once, the mouse still where it was: no mouse message came since.
  steps.Tap(SCAN_ESCAPE);
  steps.Check([&] { at_once = Has(SCREEN_EDITOR_MENU); });
  steps.Tap(SCAN_ESCAPE);
  // Onto a palette button, Escape there; then out over empty space, Escape.
  steps.Move(54, 36);
  steps.Tap(SCAN_ESCAPE);
  steps.Check([&] { in_button = Has(SCREEN_EDITOR_MENU); });
  steps.Tap(SCAN_ESCAPE);
  steps.Move(600, 450);
  steps.Tap(SCAN_ESCAPE);
  steps.Check([&] { out_of_button = Has(SCREEN_EDITOR_MENU); });

  const program_report r = Run(steps.Passes(), [&](uint64_t pass) {
    if (pass == 0 && g_game_system) g_game_system->BuiltinFileDialog.Events = script.Source();
    steps.At(pass);
  });
  ASSERT_EQ(r.Outcome, PROGRAM_RAN);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(at_once) << "Escape with the mouse still";
  EXPECT_TRUE(in_button) << "Escape over the palette button";
  EXPECT_TRUE(out_of_button) << "Escape after the palette button";
  if (o.Open == SaveItem) {
    EXPECT_TRUE(Exists("focus.lev"));
  }
}

INSTANTIATE_TEST_SUITE_P(Overlays, EditorFocus, ::testing::ValuesIn(kOverlays),
                         [](const ::testing::TestParamInfo<overlay>& i) { return std::string(i.param.Name); });

// The program with the game's data, scripted input and steps five passes apart.
class ScreenFocus : public program_fixture {
 protected:
  void SetUp() override {
    program_fixture::SetUp();
    LinkGameData();
    WriteConfig();
    Input = &Source;
  }
  scripted_input_source Source;
  input_steps Steps{Source, 5};
};

// The pause menu over play: after Resume, the mouse over the heads-up
// display and the play screen, and Escape pauses again.
TEST_F(ScreenFocus, EscapePausesAgainAfterResume) {
  bool paused = false, resumed = false, paused_again = false;
  Steps.Check([] {
    RemoveScreen(SCREEN_MAIN_MENU);
    g_game_shell->StartEpisode();
  });
  Steps.Move(320, 400);
  Steps.Tap(SCAN_ESCAPE);  // past Get Ready
  Steps.Tap(SCAN_ESCAPE);
  Steps.Check([&] { paused = Has(SCREEN_GAME_MENU); });
  // 640 x 480: Resume's row covers (230, 133) to (430, 183).
  Steps.Click(300, 150);
  Steps.Check([&] { resumed = !Has(SCREEN_GAME_MENU) && g_game_shell->Game->State == GAME_RUNNING; });
  Steps.Move(40, 20);  // over the score
  Steps.Move(320, 400);
  Steps.Tap(SCAN_ESCAPE);
  Steps.Check([&] { paused_again = Has(SCREEN_GAME_MENU); });
  const program_report r = Run(Steps.Passes(), [&](uint64_t pass) { Steps.At(pass); });
  ASSERT_EQ(r.Outcome, PROGRAM_RAN);
  EXPECT_TRUE(paused);
  EXPECT_TRUE(resumed);
  EXPECT_TRUE(paused_again);
}

// The best-scores name entry: the mouse over the rows, the entry and "Back"
// while a name is typed, and once it is committed Escape leaves the screen.
TEST_F(ScreenFocus, EscapeLeavesTheBestScoresAfterTheNameEntry) {
  bool entry_focused = false, stayed = false, committed = false, left = false;
  Steps.Check([] {
    RemoveScreen(SCREEN_MAIN_MENU);
    player_record r;
    for (char16_t& c : r.Name) c = u' ';
    r.Name[PLAYER_NAME_UNITS - 1] = 0;
    std::strcpy(r.Episode, g_game_shell->CurrentEpisode->Name);
    r.Score = 100;
    g_game_shell->Players.PushBack(r);
    g_game_shell->CreateBestTimeDialog(0);
  });
  // 640 x 480: the entry on row 0 at (130, 110), "Back" near (300, 390).
  Steps.Move(140, 115);
  Steps.Move(300, 400);
  Steps.Move(600, 60);
  Steps.Check([&] { entry_focused = Widgets().Focus == 0x504; });
  Steps.Tap(SCAN_ESCAPE);
  Steps.Check([&] { stayed = Has(SCREEN_BEST_TIMES); });
  Steps.Tap(0x1E);  // A
  Steps.Tap(SCAN_ENTER);
  Steps.Check([&] { committed = g_game_shell->Players.Begin()->Value.Name[0] == u'A'; });
  Steps.Move(140, 115);
  Steps.Move(300, 400);
  Steps.Move(600, 60);
  Steps.Tap(SCAN_ESCAPE);
  Steps.Check([&] { left = !Has(SCREEN_BEST_TIMES) && Has(SCREEN_MAIN_MENU); });
  const program_report r = Run(Steps.Passes(), [&](uint64_t pass) { Steps.At(pass); });
  ASSERT_EQ(r.Outcome, PROGRAM_RAN);
  EXPECT_TRUE(entry_focused);
  EXPECT_TRUE(stayed) << "Escape goes to the entry while it takes the name";
  EXPECT_TRUE(committed);
  EXPECT_TRUE(left);
}

}  // namespace
