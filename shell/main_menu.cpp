// The main menu: the first screen after start-up and the one the other menus
// return to. A frame of four choices over the running menu background level;
// a click on the background shoots at what lies under the pointer.
#include "engine/game_system.h"
#include "engine/input_system.h"
#include "engine/widget_system.h"
#include "shell/game_shell.h"
#include "shell/menu_parts.h"
#include "shell/screens.h"
#include "shell/world_view.h"
#include "world/game.h"
#include "world/game_object.h"

namespace {

constexpr uint32_t kFrame = 0x801;
constexpr uint32_t kPlay = 0x802;
constexpr uint32_t kHighscores = 0x803;
constexpr uint32_t kOptions = 0x804;
constexpr uint32_t kExit = 0x806;
constexpr uint32_t kView = 0x808;
constexpr uint32_t kBadge = 0x809;
constexpr uint32_t kHighlight = 0x810;
// First id of a run: AddFrameDecoration numbers its pieces upward from here. The 200 x 270 frame
// takes 24 of them, 0x815 to 0x82C, so a new widget id has to stay out of that range.
constexpr uint32_t kDecoration = 0x815;

// Hover messages pass through this filter, so a sender that is not one of the four buttons neither
// moves nor hides the highlight. Clicks need no filter, since OnChoice ignores unknown ids.
bool IsChoice(uint32_t id) { return id == kPlay || id == kHighscores || id == kOptions || id == kExit; }

// A background click hits the object under the pointer as a ball would, with damage 1.
void ShootBackground(int32_t x, int32_t y) {
  widget* w = g_game_system->Widgets.Find(kView);
  // The cast below has no run-time check of its own, so the type is tested first.
  if (!w || w->GetType() != WIDGET_TYPE_WORLD_VIEW) return;
  if (game_object* target = static_cast<world_view_widget*>(w)->Pick(x, y)) target->OnMessage(OBJECT_HIT, 1, 0);
}

void OnChoice(uint32_t id) {
  switch (id) {
    case kPlay:
      RemoveScreen(SCREEN_MAIN_MENU);
      if (g_game_shell) g_game_shell->CreateEpisodeMenu();
      break;
    case kHighscores:
      RemoveScreen(SCREEN_MAIN_MENU);
      if (g_game_shell) g_game_shell->CreateBestTimeDialog(-1);
      break;
    case kOptions:
      RemoveScreen(SCREEN_MAIN_MENU);
      if (g_game_shell) g_game_shell->CreateOptionsDialog();
      break;
    case kExit:
      RemoveScreen(SCREEN_MAIN_MENU);
      if (g_game_shell) g_game_shell->CreateOutroScreen();
      break;
    default: break;
  }
}

// Runs MenuRootCreate and MenuRootDestroy itself and so ends in WidgetProc. Ending in MenuRootProc
// would run them twice and overwrite the first menu_state pointer with a second.
int32_t MainMenuProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  switch (message) {
    case WIDGET_CREATE:
      MenuRootCreate(w);
      if (g_game_shell && g_game_shell->Game) g_game_shell->Game->SetState(GAME_RUNNING);
      break;
    case WIDGET_DESTROY: MenuRootDestroy(w); break;
    case WIDGET_LBUTTONDOWN: ShootBackground(static_cast<int32_t>(p1), static_cast<int32_t>(p2)); break;
    case WIDGET_NOTIFY: {
      // In a notification p1 is the child's message and p2 the child's id; in a direct
      // WIDGET_LBUTTONDOWN the same two are the pointer position.
      const uint32_t sender = static_cast<uint32_t>(p2);
      if (p1 == WIDGET_LBUTTONDOWN) {
        OnChoice(sender);
      } else if (p1 == WIDGET_MOUSEENTER && IsChoice(sender)) {
        ShowHighlight(kHighlight, g_game_system->Widgets.Find(sender));
      } else if (p1 == WIDGET_MOUSELEAVE && IsChoice(sender)) {
        HideHighlight(kHighlight);
      }
      break;
    }
    case WIDGET_KEYUP: {
      const uint8_t* keys = g_game_system->Input.Keys;
      // The test runs when E is released, so both modifiers must still be down at that moment.
      if (static_cast<uint32_t>(p1) == SCAN_E && keys[SCAN_LEFT_SHIFT] == KEY_HELD &&
          keys[SCAN_LEFT_CTRL] == KEY_HELD && g_game_shell && g_game_shell->Game) {
        // The level editor on a new empty level.
        RemoveScreen(SCREEN_MAIN_MENU);
        g_game_shell->Game->NewLevel();
        g_game_shell->CreateEditorDialogs();
      }
      break;
    }
    default: break;
  }
  return WidgetProc(w, message, p1, p2);
}

}  // namespace

uint8_t game_shell::CreateMainMenu() {
  game_system& sys = *g_game_system;
  sys.Console.Print(1, "Main menu dialogs initialisation");
  sys.Video.CursorVisible = 1;
  const int32_t cx = sys.Config.ScreenWidth / 2;
  const int32_t cy = sys.Config.ScreenHeight / 2;

  AddMenuBackground(kView, SCREEN_MAIN_MENU);
  AddScreenRoot(SCREEN_MAIN_MENU, MainMenuProc);
  AddMenuFrame(kFrame, SCREEN_MAIN_MENU, cx - 100, cy - 195, 200, 270, MENU_FRAME_COLOUR,
               WIDGET_ENABLED | WIDGET_VISIBLE);
  // Added with Flags 0, so nothing is highlighted until the pointer enters a button; ShowHighlight
  // then sets its position and flags.
  AddMenuFrame(kHighlight, kFrame, cx - 100, cy - 185, 200, 50, MENU_HIGHLIGHT_COLOUR, 0);
  // The last argument is a row of the text table, not a position. Buttons stand 50 pixels apart;
  // Exit leaves one row free, from cy - 30 to cy + 20.
  AddMenuButton(kPlay, kFrame, cx - 90, cy - 180, 5);
  AddMenuButton(kHighscores, kFrame, cx - 90, cy - 130, 24);
  AddMenuButton(kOptions, kFrame, cx - 90, cy - 80, 25);
  AddMenuButton(kExit, kFrame, cx - 90, cy + 20, 4);
  AddBadge(kBadge, SCREEN_MAIN_MENU);
  AddFrameDecoration(kDecoration, kFrame, cx - 100, cy - 194, 200, 270);
  return 0;
}
