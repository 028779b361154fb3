// The best-scores screen: one episode's table of up to seven names and
// scores, in list order. At the end of an episode it opens with a name entry
// on the row of the new record; the name is written into that record and the
// best scores are saved once, on Enter or on "Back". A click on the title
// shows the next episode's table; "Back" and Escape return to the main menu.
#include <cstdio>
#include <cstring>

#include "engine/files.h"
#include "engine/game_system.h"
#include "engine/input_system.h"
#include "engine/text_convert.h"
#include "engine/widget_system.h"
#include "shell/game_shell.h"
#include "shell/menu_parts.h"
#include "shell/screens.h"

namespace {

constexpr uint32_t kView = 0x508;
constexpr uint32_t kList = 0x501;
constexpr uint32_t kTitleFrame = 0x502;
constexpr uint32_t kTitle = 0x503;
constexpr uint32_t kEntry = 0x504;
constexpr uint32_t kBack = 0x505;
constexpr uint32_t kHighlight = 0x507;
constexpr uint32_t kBadge = 0x509;
// Row r takes the ids kFirstName + r and kFirstScore + r, so seven rows use 0x50c to 0x512 and
// 0x520 to 0x526. More than 20 rows would run the name ids into the score ids.
constexpr uint32_t kFirstName = 0x50c;
constexpr uint32_t kFirstScore = 0x520;
constexpr uint32_t kTitleDecoration = 0x632;
constexpr uint32_t kListDecoration = 0x664;
constexpr int32_t kRowsShown = 7;
constexpr int32_t kRowStep = 40;
constexpr int32_t kEntryLength = 10;
constexpr int32_t kTextBack = 35;

widget_system& Widgets() { return g_game_system->Widgets; }

// The current episode, or null when there is none (an empty episode list leaves it at its end).
const episode* ShownEpisode(const game_shell& shell) {
  const episode* e = shell.CurrentEpisode;
  if (!e || e == shell.Episodes.End()) return nullptr;
  return e;
}

// Tests the pointer against the list's bounds, End excluded. NextEpisodeTable needs this before it
// may subtract Begin from the pointer to get an index.
bool InList(const game_shell& shell, const episode* e) {
  return e && e >= shell.Episodes.Begin() && e < shell.Episodes.End();
}

bool OfEpisode(const player_record& r, const episode& e) { return std::strcmp(r.Episode, e.Name) == 0; }

void AddText(uint32_t id, uint32_t parent, const char16_t* text, int32_t x, int32_t y, bool centred) {
  text_widget w;
  w.Id = id;
  w.ParentId = parent;
  w.Proc = TextWidgetProc;
  w.Font = 0;
  w.Scale = 1.0f;
  w.Colour = 0xFFFFFFFF;
  w.Flags = WIDGET_ENABLED | WIDGET_VISIBLE;
  w.SetText(text);
  // Centring reads Width, so the text has to be set first. A text 100 wide centred on 400 starts
  // at 350.
  w.X = centred ? x - w.Width / 2 : x;
  w.Y = y;
  Widgets().Add(w);
}

// The name field's text goes into the rank-th record of the episode and the
// table is saved. The field's count ends below zero, so a second commit finds nothing.
void CommitName() {
  game_shell& shell = *g_game_shell;
  Widgets().Enable(kEntry, 0);
  if (widget* root = Widgets().Find(SCREEN_BEST_TIMES)) root->SetFocus();
  widget* w = Widgets().Find(kEntry);
  const episode* e = ShownEpisode(shell);
  if (!w || w->GetType() != WIDGET_TYPE_EDIT || !e) return;
  auto* field = static_cast<edit_widget*>(w);
  auto count = static_cast<intptr_t>(field->UserData);
  player_record* found = nullptr;
  for (players_list::node* n = shell.Players.Begin(); n != shell.Players.End(); n = shell.Players.Next(n)) {
    if (!OfEpisode(n->Value, *e)) continue;
    if (count == 0) found = &n->Value;
    --count;
    if (found) break;
  }
  field->UserData = static_cast<uintptr_t>(count);
  if (!found || !field->Text) return;
  const int32_t length = field->Length < static_cast<int32_t>(PLAYER_NAME_UNITS) - 1
                             ? field->Length
                             : static_cast<int32_t>(PLAYER_NAME_UNITS) - 1;
  for (int32_t i = 0; i < length; ++i) found->Name[i] = field->Text[i];
  found->Name[length] = 0;
  found->Name[PLAYER_NAME_UNITS - 1] = 0;
  shell.SavePlayers();
}

// The highlight centred under the title or "Back".
void ShowCentredHighlight(uint32_t id) {
  widget* h = Widgets().Find(kHighlight);
  const widget* choice = Widgets().Find(id);
  if (!h || !choice || h->GetType() != WIDGET_TYPE_FRAME) return;
  auto* frame = static_cast<frame_widget*>(h);
  // A choice at x 300 and 80 wide has its middle at 340, so the 250-wide highlight goes to 215.
  // The geometry is rebuilt after the move, before the frame is made visible.
  frame->X = choice->X + choice->Width / 2 - frame->Width / 2;
  frame->Y = choice->Y - 5;
  frame->BuildGeometry();
  frame->Flags = WIDGET_VISIBLE;
}

// The old screen goes first because the new table is built with the same widget ids. Rank -1 opens
// it without a name field.
void NextEpisodeTable() {
  game_shell& shell = *g_game_shell;
  RemoveScreen(SCREEN_BEST_TIMES);
  const episode* e = shell.CurrentEpisode;
  // Steps by index and wraps: with three episodes, index 2 leads to 3, which is End, and so back
  // to 0. A current episode outside the list restarts at the first one.
  episode* next = InList(shell, e) ? shell.Episodes.Begin() + (e - shell.Episodes.Begin()) + 1 : shell.Episodes.Begin();
  if (next >= shell.Episodes.End()) next = shell.Episodes.Begin();
  shell.CurrentEpisode = next;
  shell.CreateBestTimeDialog(-1);
}

// For a notification, p1 is the event and p2 the id of the child that sent it. Handled messages
// still go on to MenuRootProc.
int32_t BestTimeProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  switch (message) {
    case WIDGET_NOTIFY: {
      const uint32_t sender = static_cast<uint32_t>(p2);
      if (p1 == WIDGET_LBUTTONDOWN && sender == kTitle) {
        NextEpisodeTable();
      } else if (p1 == WIDGET_LBUTTONDOWN && sender == kBack) {
        // "Back" commits through the same path as Enter, and does so before leaving, while the
        // field can still be found. If Enter already committed the name, the negative count keeps
        // it from being saved again.
        if (Widgets().Find(kEntry)) Widgets().Send(SCREEN_BEST_TIMES, WIDGET_NOTIFY, WIDGET_EDIT_ENTER, kEntry);
        ReturnToMainMenu(SCREEN_BEST_TIMES);
      } else if (p1 == WIDGET_MOUSEENTER && (sender == kTitle || sender == kBack)) {
        ShowCentredHighlight(sender);
      } else if (p1 == WIDGET_MOUSELEAVE) {
        HideHighlight(kHighlight);
      } else if (p1 == WIDGET_EDIT_ENTER && sender == kEntry) {
        CommitName();
      }
      break;
    }
    case WIDGET_KEYUP:
      // Escape leaves without a commit, so a name not yet entered is not written to the record.
      if (static_cast<uint32_t>(p1) == SCAN_ESCAPE) {
        ReturnToMainMenu(SCREEN_BEST_TIMES);
      }
      break;
    default: break;
  }
  return MenuRootProc(w, message, p1, p2);
}

}  // namespace

// The rank is the new record's zero-based place among this episode's records, not in the whole
// list; -1 shows the table alone.
uint8_t game_shell::CreateBestTimeDialog(int32_t rank) {
  game_system& sys = *g_game_system;
  sys.Console.Print(1, "Best Time dialog initialisation");
  sys.Video.CursorVisible = 1;
  // Two centres are used: cx and cy from the configured size, hx and hy from the video size. They
  // coincide when both sizes are equal.
  const int32_t cx = sys.Config.ScreenWidth / 2;
  const int32_t cy = sys.Config.ScreenHeight / 2;
  const int32_t hx = static_cast<int32_t>(static_cast<uint32_t>(sys.Video.Width) / 2);
  const int32_t hy = static_cast<int32_t>(static_cast<uint32_t>(sys.Video.Height) / 2);
  const episode* e = ShownEpisode(*this);

  AddMenuBackground(kView, SCREEN_BEST_TIMES);
  AddScreenRoot(SCREEN_BEST_TIMES, BestTimeProc);
  AddMenuFrame(kTitleFrame, SCREEN_BEST_TIMES, hx - 137, cy - 270, 275, 85, MENU_FRAME_COLOUR, WIDGET_VISIBLE);
  AddFrameDecoration(kTitleDecoration, kList, hx - 133, cy - 269, 275, 85);
  AddMenuFrame(kList, SCREEN_BEST_TIMES, hx - 210, hy - 140, 420, 350, MENU_FRAME_COLOUR, WIDGET_VISIBLE);
  AddFrameDecoration(kListDecoration, kList, hx - 209, hy - 139, 420, 350);
  // Created with no flags at (0, 0); ShowCentredHighlight places it and makes it visible.
  AddMenuFrame(kHighlight, SCREEN_BEST_TIMES, 0, 0, 250, 50, MENU_HIGHLIGHT_COLOUR, 0);

  // The package name is a file name, read as UTF-8 like every narrow text.
  char16_t title[EPISODE_NAME_BYTES + 1] = {};
  // strnlen stops at the field's size, and UTF-8 text never needs more UTF-16 units than it has
  // bytes, so the extra unit always has room for the zero.
  if (e) title[Utf8ToUtf16(e->Name, strnlen(e->Name, EPISODE_NAME_BYTES), title, EPISODE_NAME_BYTES)] = 0;
  AddText(kTitle, kTitleFrame, title, cx, cy - 250, true);

  int32_t row = 0;
  if (e) {
    for (players_list::node* n = Players.Begin(); n != Players.End() && row < kRowsShown; n = Players.Next(n)) {
      // Records of other episodes use up no row, so row counts matches just as the rank does.
      if (!OfEpisode(n->Value, *e)) continue;
      const int32_t y = hy - 130 + kRowStep * row;
      AddText(kFirstName + static_cast<uint32_t>(row), kList, n->Value.Name, hx - 190, y, false);
      char digits[16];
      // Pads to at least six digits: 1234 becomes "001234". The largest 32-bit score has ten
      // digits and still fits.
      std::snprintf(digits, sizeof digits, "%.6u", static_cast<unsigned>(n->Value.Score));
      char16_t score[16] = {};
      for (int32_t i = 0; digits[i]; ++i) score[i] = static_cast<char16_t>(digits[i]);
      AddText(kFirstScore + static_cast<uint32_t>(row), kList, score, hx + 70, y, false);
      ++row;
    }
  }
  AddText(kBack, kList, sys.TextStrings.Get(kTextBack), cx, cy + 150, true);

  if (rank != -1) {
    edit_widget entry;
    entry.Id = kEntry;
    entry.ParentId = SCREEN_BEST_TIMES;
    entry.Proc = EditWidgetProc;
    entry.Font = 0;
    entry.Scale = 1.0f;
    entry.Colour = 0xFFFFFFFF;
    entry.Flags = WIDGET_ENABLED | WIDGET_VISIBLE;
    char16_t blanks[kEntryLength + 1] = {};
    for (int32_t i = 0; i < kEntryLength; ++i) blanks[i] = u' ';
    entry.SetText(blanks);
    // Stored by way of intptr_t so that CommitName can read it back with its sign.
    entry.UserData = static_cast<uintptr_t>(static_cast<intptr_t>(rank));
    entry.X = hx - 190;
    // The same formula as the table rows, so the field lies over the name of the record it will
    // fill: rank 2 gives hy - 50.
    entry.Y = hy - 130 + kRowStep * rank;
    Widgets().Add(entry);
    Widgets().SetFocus(kEntry);
  }
  AddBadge(kBadge, SCREEN_BEST_TIMES);
  return 0;
}
