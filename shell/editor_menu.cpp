// The editor menu, opened with Escape over the level editor: test play, save
// and load through the file chooser, clear, new stars, scattered backdrop
// depths, back to the editor, or out to the main menu. A command that fails
// (a level that cannot be written or read) says so in the log and on stderr
// and leaves the menu open with the edited world as it was, so nothing is
// lost silently.
#include <cstdio>
#include <string>

#include "engine/file_dialog.h"
#include "engine/file_handle.h"
#include "engine/files.h"
#include "engine/game_system.h"
#include "engine/input_system.h"
#include "engine/widget_system.h"
#include "shell/editor_view.h"
#include "shell/game_shell.h"
#include "shell/menu_parts.h"
#include "shell/screens.h"
#include "world/game.h"
#include "world/record_limits.h"
#include "world/world.h"

namespace {

constexpr uint32_t kFrame = 0x901;
constexpr uint32_t kResume = 0x902;
constexpr uint32_t kSave = 0x903;
constexpr uint32_t kLoad = 0x904;
constexpr uint32_t kClear = 0x905;
constexpr uint32_t kExit = 0x906;
constexpr uint32_t kPlay = 0x907;
constexpr uint32_t kBackground = 0x908;
constexpr uint32_t kPerspective = 0x909;
constexpr uint32_t kHighlight = 0x910;

constexpr const char* kTestLevel = "!test!.lev";

struct menu_item {
  uint32_t Id;
  int32_t Text;  // row of the text table
};
// Top to bottom.
const menu_item kItems[] = {{kPlay, 5},        {kSave, 1},         {kLoad, 2},   {kClear, 3},
                            {kBackground, 36}, {kPerspective, 55}, {kResume, 0}, {kExit, 4}};

bool IsItem(uint32_t id) { return id >= kResume && id <= kPerspective; }

console& Log() { return g_game_system->Console; }

void CloseMenu() { RemoveScreen(SCREEN_EDITOR_MENU); }

// A command that failed: its line in the log, and on stderr with `why` (the
// level writer's reason when it refused what it was given; null for none).
void SayFailure(const char* what, const std::string& name, const char* why) {
  Log().Print(1, "%s %s", what, name.c_str());
  if (why)
    std::fprintf(stderr, "Zarvo: %s %s (%s)\n", what, name.c_str(), why);
  else
    std::fprintf(stderr, "Zarvo: %s %s\n", what, name.c_str());
}

// The chooser's answer; the time spent in it is not replayed as world steps.
bool Choose(uint8_t kind, const char* title, std::string* path) {
  const bool chosen = ChooseFile(kind, title, "*.lev", path);
  g_game_shell->FrameCounter.GetDelta();
  return chosen;
}

// A path that names no file: empty, or ending in a folder ("dir/", "..").
bool NamesNoFile(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  return last.empty() || last == "." || last == "..";
}

// The test play starts from the saved test level, so that it plays what a
// later load gives (a moved body does not carry the far anchor of its hinge).
void TestPlay(game_shell& shell, game& g) {
  ChangeDirectory(shell.GameDir.c_str());
  ForgetSaveRefusal();
  if (g.SaveLevel(kTestLevel, nullptr) != 0) {
    SayFailure("Cannot save level", kTestLevel, LastSaveRefusal());
    return;
  }
  if (LoadLevelWhole(g, kTestLevel) != 0) {
    SayFailure("Cannot load level", kTestLevel, nullptr);
    return;
  }
  CloseMenu();
  RemoveScreen(SCREEN_EDITOR);
  shell.CreateGameDialogs(1);
}

void Save(game& g) {
  std::string chosen;
  if (!Choose(FILE_DIALOG_SAVE, "Save Level", &chosen)) return;
  if (NamesNoFile(chosen)) {
    SayFailure("Cannot save level without a file name:", "'" + chosen + "'", nullptr);
    return;
  }
  const std::string name = MakeFileName(chosen.c_str(), "lev");
  ForgetSaveRefusal();
  if (g.SaveLevel(name.c_str(), nullptr) != 0) {
    SayFailure("Cannot save level", name, LastSaveRefusal());
    return;
  }
  CloseMenu();
}

// A file that cannot be opened is refused like a broken one: either way the
// designer stays in the menu with the level still being edited.
void Load(game& g) {
  std::string chosen;
  if (!Choose(FILE_DIALOG_OPEN, "Load Level", &chosen)) return;
  if (LoadLevelWhole(g, chosen.c_str()) != 0) {
    SayFailure("Cannot load level", chosen, nullptr);
    return;
  }
  g.World->ResetImages();
  CloseMenu();
}

void Exit(game_shell& shell, game& g) {
  CloseMenu();
  RemoveScreen(SCREEN_EDITOR);
  g.World->ClearObjects();
  shell.LoadMenuBackground();
  shell.CreateMainMenu();
}

void OnItem(uint32_t id) {
  game_shell* shell = g_game_shell;
  game* g = shell ? shell->Game : nullptr;
  if (!g || !g->World) {
    CloseMenu();
    return;
  }
  switch (id) {
    case kPlay: TestPlay(*shell, *g); break;
    case kSave: Save(*g); break;
    case kLoad: Load(*g); break;
    case kClear:
      g->NewLevel();
      CloseMenu();
      break;
    case kBackground:
      g->CreateStars();
      CloseMenu();
      break;
    case kPerspective:
      g->ShuffleBackdropDepth();
      CloseMenu();
      break;
    case kExit: Exit(*shell, *g); break;
    default: CloseMenu(); break;
  }
}

}  // namespace

uint8_t LoadLevelWhole(game& g, const char* name) {
  {
    // The check loads into a game of its own whose world has no sinks: it is
    // silent, and nothing in it reaches the edited game.
    game scratch;
    const uint8_t checked = scratch.LoadLevel(name, nullptr);
    if (checked != 0) return checked;
  }
  return g.LoadLevel(name, nullptr);
}

int32_t EditorMenuProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  if (message == WIDGET_KEYUP && static_cast<uint32_t>(p1) == SCAN_ESCAPE) {
    CloseMenu();
  } else if (message == WIDGET_NOTIFY) {
    const uint32_t sender = static_cast<uint32_t>(p2);
    if (p1 == WIDGET_MOUSEENTER && IsItem(sender)) {
      ShowHighlight(kHighlight, g_game_system->Widgets.Find(sender), 0);
    } else if (p1 == WIDGET_MOUSELEAVE) {
      HideHighlight(kHighlight);
    } else if (p1 == WIDGET_LBUTTONDOWN && IsItem(sender)) {
      OnItem(sender);
      // The chooser ran its own loop meanwhile: the proc ends here.
      if (sender == kSave || sender == kLoad) return 0;
    }
  }
  return MenuRootProc(w, message, p1, p2);
}

uint8_t game_shell::CreateEditorMenu() {
  game_system& sys = *g_game_system;
  sys.Console.Print(1, "Editor menu dialogs initialisation");
  sys.Video.CursorVisible = 1;
  const int32_t x0 = sys.Config.ScreenWidth / 2 - 100;
  const int32_t y0 = sys.Config.ScreenHeight / 2 - 245;
  AddScreenRoot(SCREEN_EDITOR_MENU, EditorMenuProc);
  AddPanelFrame(kFrame, SCREEN_EDITOR_MENU, x0, y0, 200, 430);
  AddMenuFrame(kHighlight, kFrame, x0, y0 + 10, 200, 50, MENU_HIGHLIGHT_COLOUR, 0);
  int32_t y = y0 + 10;
  for (const menu_item& item : kItems) {
    AddMenuButton(item.Id, kFrame, x0 + 10, y, item.Text);
    y += MENU_BUTTON_HEIGHT;
  }
  return 0;
}
