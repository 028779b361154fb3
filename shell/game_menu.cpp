// The pause menu: a small frame with Resume and Exit over the play screen.
// Its full-screen root takes every click and motion, so the bat rests while
// it is open; the mouse cursor is shown only for as long as it stands.
#include "engine/game_system.h"
#include "engine/widget_system.h"
#include "shell/game_shell.h"
#include "shell/menu_parts.h"
#include "shell/play_screen.h"
#include "shell/screens.h"
#include "world/game.h"

namespace {

constexpr uint32_t kFrame = 0xa01;
constexpr uint32_t kResume = 0xa02;
constexpr uint32_t kExit = 0xa03;
constexpr uint32_t kHighlight = 0xa04;
constexpr uint32_t kDecoration = 0xa05;

}  // namespace

int32_t GameMenuProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  switch (message) {
    case WIDGET_CREATE: MenuRootCreate(w); break;
    case WIDGET_DESTROY:
      MenuRootDestroy(w);
      g_game_system->Video.CursorVisible = 0;
      break;
    case WIDGET_NOTIFY: {
      const uint32_t sender = static_cast<uint32_t>(p2);
      if (p1 == WIDGET_LBUTTONDOWN && sender == kResume) {
        // Leaving GAME_STOPPED restarts the play clock, so the pause is not counted.
        if (g_game_shell && g_game_shell->Game) g_game_shell->Game->SetState(GAME_RUNNING);
        RemoveScreen(SCREEN_GAME_MENU);
      } else if (p1 == WIDGET_LBUTTONDOWN && sender == kExit) {
        // Ends the game like a Game Over, without its banner, two updates later.
        if (play_state* s = FindPlayState()) {
          s->Mode = PLAY_MODE_GAME_OVER;
          s->Countdown = 1;
        }
        RemoveScreen(SCREEN_GAME_MENU);
      } else if (p1 == WIDGET_MOUSEENTER && (sender == kResume || sender == kExit)) {
        ShowHighlight(kHighlight, g_game_system->Widgets.Find(sender));
      } else if (p1 == WIDGET_MOUSELEAVE) {
        HideHighlight(kHighlight);
      }
      break;
    }
    default: break;
  }
  return WidgetProc(w, message, p1, p2);
}

uint8_t game_shell::CreateGameMenu() {
  game_system& sys = *g_game_system;
  sys.Console.Print(1, "Game menu dialogs initialisation");
  sys.Video.CursorVisible = 1;
  const int32_t cx = sys.Config.ScreenWidth / 2;
  const int32_t cy = sys.Config.ScreenHeight / 2;
  AddScreenRoot(SCREEN_GAME_MENU, GameMenuProc);
  AddMenuFrame(kFrame, SCREEN_GAME_MENU, cx - 100, cy - 122, 200, 125, MENU_FRAME_COLOUR,
               WIDGET_ENABLED | WIDGET_VISIBLE);
  AddMenuFrame(kHighlight, kFrame, cx - 100, cy - 112, 200, 50, MENU_HIGHLIGHT_COLOUR, 0);
  AddMenuButton(kResume, kFrame, cx - 90, cy - 107, 0);
  AddMenuButton(kExit, kFrame, cx - 90, cy - 57, 4);
  AddFrameDecoration(kDecoration, kFrame, cx - 100, cy - 121, 200, 125);
  return 0;
}
