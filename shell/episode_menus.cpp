// The two picture menus on the way into play: the episode menu (six episode
// pictures to a page, arrows to the neighbouring pages) and the bat menu (two
// bat pictures). Neither has a way back to the main menu; the page last shown
// is kept in the shell, so the episode menu opens on it again.
#include <cstdint>

#include "engine/game_system.h"
#include "engine/input_system.h"
#include "engine/widget_system.h"
#include "shell/game_shell.h"
#include "shell/menu_parts.h"
#include "shell/screens.h"

namespace {

// The title decoration starts at 0x611 and takes eight consecutive ids, up to 0x618. That stays
// below kFirstPicture, so the test sender >= kFirstPicture in EpisodeMenuProc tells pictures from
// arrows, title and highlight. A new fixed widget of this menu needs an id below 0x664 as well.
constexpr uint32_t kEpisodeView = 0x603;
constexpr uint32_t kEpisodeTitleFrame = 0x601;
constexpr uint32_t kEpisodeTitle = 0x602;
constexpr uint32_t kEpisodeTitleDecoration = 0x611;
constexpr uint32_t kFirstPicture = 0x664;
// Picture n has id 0x664 + 100 * n, and its eight decoration pieces follow directly at id + 1 to
// id + 8. The step must therefore stay above 8, or a decoration would run into the next picture's
// id.
constexpr uint32_t kPictureStep = 100;
constexpr uint32_t kNextPage = 0x604;
constexpr uint32_t kPreviousPage = 0x605;
constexpr uint32_t kEpisodeHighlight = 0x610;
constexpr int32_t kPageSize = 6;

constexpr uint32_t kBatView = 0xc03;
constexpr uint32_t kBatTitleFrame = 0xc01;
constexpr uint32_t kBatTitle = 0xc02;
constexpr uint32_t kBatTitleDecoration = 0xc0a;
// The left picture has the higher id, so position cannot be read from id order. Each id is
// followed by eight decoration ids: 0xc64 uses up to 0xc6c, well short of 0xcc8.
constexpr uint32_t kLeftBat = 0xcc8;
constexpr uint32_t kRightBat = 0xc64;
constexpr uint32_t kBatHighlight = 0xc04;

constexpr int32_t IMAGE_ARROW_LEFT = 179;
constexpr int32_t IMAGE_ARROW_RIGHT = 180;
constexpr int32_t IMAGE_BAT_FLAT = 220;
constexpr int32_t IMAGE_BAT_CURVED = 221;
constexpr int32_t kTextChooseEpisode = 27;
constexpr int32_t kTextChooseBat = 40;

// Follows g_game_system without a check, so the menus may be opened only while the engine is up.
widget_system& Widgets() { return g_game_system->Widgets; }

// `user_data` is what the click handler reads back as UserData: an episode pointer for episode
// pictures, 0 for arrows and bats, which are told apart by id alone.
void AddPicture(uint32_t id, uint32_t parent, const texture* picture, int32_t x, int32_t y, int32_t width,
                int32_t height, uintptr_t user_data) {
  AddImage(id, parent, x, y, width, height, picture, WIDGET_ENABLED | WIDGET_VISIBLE, user_data);
}

// The title frame with its centred label of text row `row` and its decoration.
void AddTitle(uint32_t frame_id, uint32_t label_id, uint32_t decoration_id, uint32_t root, int32_t row) {
  // Placed relative to the screen: at 800 x 600, cx is 400 and t is 75, so the 270 wide frame
  // spans x 265 to 535.
  const int32_t cx = g_game_system->Config.ScreenWidth / 2;
  const int32_t t = g_game_system->Config.ScreenHeight / 8;
  AddMenuFrame(frame_id, root, cx - 135, t, 270, 90, MENU_FRAME_COLOUR, WIDGET_VISIBLE);
  text_widget label;
  label.Id = label_id;
  label.ParentId = frame_id;
  label.Proc = TextWidgetProc;
  label.Font = 0;
  label.Scale = 1.0f;
  label.Colour = 0xFFFFFFFF;
  label.Flags = WIDGET_VISIBLE;
  // Text goes in after font and scale, and X is worked out after the text, because centring needs
  // the label's final width. A label 100 wide on an 800 wide screen starts at 350.
  label.SetText(g_game_system->TextStrings.Get(row));
  label.X = cx - label.Width / 2;
  label.Y = t + 23;
  Widgets().Add(label);
  g_game_shell->AddFrameDecoration(decoration_id, frame_id, cx - 134, t + 1, 270, 90);
}

// The picture highlight sits 2 pixels out around the picture.
void ShowPictureHighlight(uint32_t highlight, uint32_t picture) {
  widget* h = Widgets().Find(highlight);
  const widget* p = Widgets().Find(picture);
  // The type is checked before the cast below, so an id that belongs to another kind of widget is
  // ignored rather than misread as a frame.
  if (!h || !p || h->GetType() != WIDGET_TYPE_FRAME) return;
  auto* frame = static_cast<frame_widget*>(h);
  frame->X = p->X - 2;
  frame->Y = p->Y - 2;
  // The geometry is rebuilt after X and Y change; moving the fields alone would leave it at the
  // old place. The flags then replace the 0 the frame was created with, which kept it hidden.
  frame->BuildGeometry();
  frame->Flags = WIDGET_VISIBLE;
}

// Moves the page start by `step` episodes, never past either end of the list.
void TurnPage(int32_t step) {
  // A null or out-of-range page restarts at the first episode. Only one of the two loops runs, as
  // `step` counts towards 0 from one side. With 13 episodes, +6 goes from index 0 to 6 and then
  // 12; -6 from index 3 stops at 0.
  game_shell& shell = *g_game_shell;
  episode* const begin = shell.Episodes.Begin();
  episode* const end = shell.Episodes.End();
  episode* page = shell.EpisodePage;
  if (!page || page < begin || page > end) page = begin;
  for (; step > 0 && page != end; --step) ++page;
  for (; step < 0 && page != begin; ++step) --page;
  shell.EpisodePage = page;
}

// For WIDGET_NOTIFY, p1 is the mouse event and p2 the id of the widget it happened on. Handled
// messages still go on to MenuRootProc at the end.
int32_t EpisodeMenuProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  switch (message) {
    case WIDGET_NOTIFY: {
      const uint32_t sender = static_cast<uint32_t>(p2);
      if (p1 == WIDGET_LBUTTONDOWN) {
        if (sender == kNextPage || sender == kPreviousPage) {
          TurnPage(sender == kNextPage ? kPageSize : -kPageSize);
          // The page is turned by rebuilding the screen: CreateEpisodeMenu reads the EpisodePage
          // that TurnPage has just set. The old screen goes first because the new one uses the
          // same widget ids.
          RemoveScreen(SCREEN_EPISODES);
          g_game_shell->CreateEpisodeMenu();
        } else if (sender >= kFirstPicture) {
          const widget* picture = Widgets().Find(sender);
          if (!picture) break;
          // The episode is taken from the picture before RemoveScreen takes that picture's screen
          // away. The pointer leads into the shell's Episodes, so that array must not be rebuilt
          // while a page is shown.
          g_game_shell->CurrentEpisode = reinterpret_cast<episode*>(picture->UserData);
          RemoveScreen(SCREEN_EPISODES);
          g_game_shell->CreateBatMenu();
        }
      } else if (p1 == WIDGET_MOUSEENTER && sender >= kFirstPicture) {
        ShowPictureHighlight(kEpisodeHighlight, sender);
      } else if (p1 == WIDGET_MOUSELEAVE) {
        HideHighlight(kEpisodeHighlight);
      }
      break;
    }
    case WIDGET_KEYUP:
      // With no episode to choose the menu would be a dead end: only then
      // does Escape lead back to the main menu.
      if (static_cast<uint32_t>(p1) == SCAN_ESCAPE && g_game_shell->Episodes.Empty()) {
        ReturnToMainMenu(SCREEN_EPISODES);
      }
      break;
    default: break;
  }
  return MenuRootProc(w, message, p1, p2);
}

int32_t BatMenuProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  switch (message) {
    case WIDGET_NOTIFY: {
      const uint32_t sender = static_cast<uint32_t>(p2);
      const bool bat = sender == kLeftBat || sender == kRightBat;
      if (p1 == WIDGET_LBUTTONDOWN && bat) {
        // Set before StartEpisode, which builds the play screen before it returns. When no level
        // of the episode loads, StartEpisode opens the episode menu instead; it returns 0 in both
        // cases, so this menu is removed either way.
        g_game_shell->ChosenBat = sender == kRightBat ? 1 : 0;
        // The play screen is built before this menu goes.
        g_game_shell->StartEpisode();
        RemoveScreen(SCREEN_BAT_MENU);
      } else if (p1 == WIDGET_MOUSEENTER && bat) {
        ShowPictureHighlight(kBatHighlight, sender);
      } else if (p1 == WIDGET_MOUSELEAVE && bat) {
        HideHighlight(kBatHighlight);
      }
      break;
    }
    default: break;
  }
  return MenuRootProc(w, message, p1, p2);
}

}  // namespace

uint8_t game_shell::CreateEpisodeMenu() {
  game_system& sys = *g_game_system;
  sys.Console.Print(1, "Episode menu dialogs initialisation");
  sys.Video.CursorVisible = 1;
  const int32_t cx = sys.Config.ScreenWidth / 2;
  const int32_t t = sys.Config.ScreenHeight / 8;

  AddMenuBackground(kEpisodeView, SCREEN_EPISODES);
  AddScreenRoot(SCREEN_EPISODES, EpisodeMenuProc);
  AddTitle(kEpisodeTitleFrame, kEpisodeTitle, kEpisodeTitleDecoration, SCREEN_EPISODES, kTextChooseEpisode);

  episode* const begin = Episodes.Begin();
  episode* const end = Episodes.End();
  // Keeps the page of the last visit if it still lies within the list; otherwise the menu opens on
  // the first episode.
  if (!EpisodePage || EpisodePage < begin || EpisodePage > end) EpisodePage = begin;
  int32_t x = cx - 285;
  int32_t y = t + 120;
  uint32_t id = kFirstPicture;
  int32_t shown = 0;
  // The episode's address travels as the picture's user data, so a click needs no conversion from
  // id back to index. An empty list leaves just the background and title.
  for (episode* e = EpisodePage; e != end && shown < kPageSize; ++e, ++shown, id += kPictureStep) {
    AddPicture(id, SCREEN_EPISODES, e->Picture, x, y, EPISODE_PICTURE_WIDTH, EPISODE_PICTURE_HEIGHT,
               reinterpret_cast<uintptr_t>(e));
    AddFrameDecoration(id + 1, id, x + 1, y + 1, EPISODE_PICTURE_WIDTH, EPISODE_PICTURE_HEIGHT);
    x += 200;
    // Wraps after three pictures: x runs through cx - 285, cx - 85 and cx + 115, and the next
    // value, cx + 315, exceeds the limit of cx + 240. Six pictures thus fill two rows, 160 apart.
    if (!(160.0f * 1.5f + static_cast<float>(cx) >= static_cast<float>(x))) {
      x = cx - 285;
      y += 160;
    }
  }
  // Shown only when more than a full page is left, so turning forward always lands on an episode.
  // With 13 episodes it appears at index 0 and 6 but not at 12; with 12 it is already gone at 6.
  if (end - EpisodePage > kPageSize) {
    AddPicture(kNextPage, SCREEN_EPISODES, Images[IMAGE_ARROW_RIGHT], cx + 305, t + 230, 16, 48, 0);
  }
  if (EpisodePage != begin) {
    AddPicture(kPreviousPage, SCREEN_EPISODES, Images[IMAGE_ARROW_LEFT], cx - 331, t + 230, 16, 48, 0);
  }
  // Created hidden at 0, 0; ShowPictureHighlight moves it later but never resizes it. Its 164 x
  // 124 is the picture size plus 2 pixels on every side, so it has to change along with the
  // picture size.
  AddMenuFrame(kEpisodeHighlight, SCREEN_EPISODES, 0, 0, 164, 124, PICTURE_HIGHLIGHT_COLOUR, 0);
  return 0;
}

// The two pictures stand 20 pixels either side of the centre line, from cx - 180 to cx - 20 and
// from cx + 20 to cx + 180. BatMenuProc turns the clicked id into ChosenBat.
uint8_t game_shell::CreateBatMenu() {
  game_system& sys = *g_game_system;
  sys.Console.Print(1, "Bat menu dialogs initialisation");
  sys.Video.CursorVisible = 1;
  const int32_t cx = sys.Config.ScreenWidth / 2;
  const int32_t t = sys.Config.ScreenHeight / 8;

  AddMenuBackground(kBatView, SCREEN_BAT_MENU);
  AddScreenRoot(SCREEN_BAT_MENU, BatMenuProc);
  AddTitle(kBatTitleFrame, kBatTitle, kBatTitleDecoration, SCREEN_BAT_MENU, kTextChooseBat);
  AddPicture(kLeftBat, SCREEN_BAT_MENU, Images[IMAGE_BAT_CURVED], cx - 180, t + 180, 160, 120, 0);
  AddFrameDecoration(kLeftBat + 1, kLeftBat, cx - 179, t + 181, 160, 120);
  AddPicture(kRightBat, SCREEN_BAT_MENU, Images[IMAGE_BAT_FLAT], cx + 20, t + 180, 160, 120, 0);
  AddFrameDecoration(kRightBat + 1, kRightBat, cx + 21, t + 181, 160, 120);
  AddMenuFrame(kBatHighlight, SCREEN_BAT_MENU, 0, 0, 164, 124, PICTURE_HIGHLIGHT_COLOUR, 0);
  return 0;
}
