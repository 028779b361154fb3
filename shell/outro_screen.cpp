// The exit screen: three consecutive pictures of the game over the running
// menu background with two lines of text. The root holds the mouse capture
// and the key focus, so the next key or left button press anywhere ends the
// program through its normal shutdown.
#include "engine/game_system.h"
#include "engine/random.h"
#include "engine/widget_system.h"
#include "shell/game_shell.h"
#include "shell/menu_parts.h"
#include "shell/screens.h"

namespace {

constexpr uint32_t kView = 0xd02;
constexpr uint32_t kText = 0xd06;  // both lines; nothing looks them up
constexpr uint32_t kBadge = 0xd07;
constexpr int32_t kFirstPicture = 223;  // six starting points among the eight exit pictures

int32_t OutroProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  switch (message) {
    case WIDGET_CREATE:
      w->SetFocus();
      w->CaptureMouse();
      break;
    case WIDGET_DESTROY:
      w->KillFocus();
      w->ReleaseMouse();
      break;
    case WIDGET_LBUTTONDOWN:
    case WIDGET_KEYDOWN: g_game_system->DestroyMainWindow(); break;
    default: break;
  }
  return WidgetProc(w, message, p1, p2);
}

void AddPicture(game_shell* shell, uint32_t id, int32_t image, int32_t x, int32_t y) {
  image_widget picture;
  picture.Id = id;
  picture.ParentId = SCREEN_OUTRO;
  picture.Proc = ImageWidgetProc;
  picture.Texture = shell->Images[image];
  picture.Colour = 0xFFFFFFFF;
  picture.Flags = WIDGET_ENABLED | WIDGET_VISIBLE;
  picture.X = x;
  picture.Y = y;
  picture.Width = 256;
  picture.Height = 192;
  g_game_system->Widgets.Add(picture);
  // The frame stands 12 pixels right of and 1 above the picture, 241 wide.
  shell->AddFrameDecoration(id + 1, id, x + 12, y - 1, 241, 192);
}

void AddLine(int32_t row, float scale, int32_t x, int32_t y) {
  text_widget line;
  line.Id = kText;
  line.ParentId = SCREEN_OUTRO;
  line.Proc = TextWidgetProc;
  line.Font = 0;
  line.Scale = scale;
  line.Colour = 0xFFFFFFFF;
  line.Flags = WIDGET_VISIBLE;
  line.X = x;
  line.Y = y;
  line.SetText(g_game_system->TextStrings.Get(row));
  g_game_system->Widgets.Add(line);
}

}  // namespace

uint8_t game_shell::CreateOutroScreen() {
  game_system& sys = *g_game_system;
  sys.Console.Print(1, "Outro Screen dialogs initialisation");
  sys.Video.CursorVisible = 1;
  const int32_t cx = sys.Config.ScreenWidth / 2;
  const int32_t cy = sys.Config.ScreenHeight / 2;
  const int32_t k = kFirstPicture + RandIndex(6);

  AddMenuBackground(kView, SCREEN_OUTRO);
  AddScreenRoot(SCREEN_OUTRO, OutroProc);
  AddPicture(this, 0xd64, k, cx - 395, cy - 210);
  AddPicture(this, 0xdc8, k + 1, cx + 135, cy - 210);
  AddPicture(this, 0xe2c, k + 2, cx - 130, cy - 270);
  AddBadge(kBadge, SCREEN_OUTRO);
  AddLine(45, 0.65f, cx - 250, cy + 100);
  AddLine(47, 0.5f, cx - 200, cy + 200);
  return 0;
}
