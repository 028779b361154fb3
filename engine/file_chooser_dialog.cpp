#include "engine/file_chooser_dialog.h"

#include "engine/file_chooser.h"
#include "engine/file_chooser_view.h"
#include "engine/file_chooser_words.h"
#include "engine/game_system.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/window.h"

namespace {
// Held keys that step through the list (or delete) again and again, as a
// keyboard's own repeat would; the pump drops the system's repeats.
constexpr uint32_t kRepeatDelayMs = 400;
constexpr uint32_t kRepeatMs = 50;

bool Repeats(uint8_t code) {
  return code == SCAN_UP || code == SCAN_DOWN || code == SCAN_PAGE_UP || code == SCAN_PAGE_DOWN ||
         code == SCAN_BACKSPACE;
}

bool SystemEvents(platform_event* e, bool wait) { return wait ? WaitEvent(e) : PollEvent(e); }

int32_t Bound(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// One choice from its first frame to its outcome.
class chooser_run {
 public:
  chooser_run(game_system& sys, file_chooser& model, const char* title)
      : Sys(sys), Model(model), Title(title ? title : ""), Words(ChooserWords(sys.Config.Language, &sys.TextStrings)) {
    const int32_t w = sys.Video.Width > 0 ? sys.Video.Width : 800;
    const int32_t h = sys.Video.Height > 0 ? sys.Video.Height : 600;
    Layout = MakeFileChooserLayout(w, h);
    Model.SetVisibleRows(Layout.VisibleRows);
    const input_system& in = sys.Input;
    // The input's bounds when it has them, else the screen.
    const bool bounded = in.Bounds[3] > in.Bounds[0] && in.Bounds[4] > in.Bounds[1];
    MinX = bounded ? in.Bounds[0] : 0;
    MinY = bounded ? in.Bounds[1] : 0;
    MaxX = bounded ? in.Bounds[3] : w - 1;
    MaxY = bounded ? in.Bounds[4] : h - 1;
    CursorX = Bound(in.CursorX, MinX, MaxX);
    CursorY = Bound(in.CursorY, MinY, MaxY);
  }

  void Run(const file_chooser_dialog::event_source& next) {
    while (Model.Outcome == CHOOSER_OPEN) {
      DrawFrame();
      // Out of focus nothing can happen until an event comes: sleep for it.
      bool wait = !Focused;
      platform_event e;
      while (Model.Outcome == CHOOSER_OPEN && next(&e, wait)) {
        Handle(e);
        wait = false;
      }
      RepeatHeldKey();
    }
  }

  // What the main loop must still hear of: the close request, a focus change.
  void HandBack() const {
    if (!Focused) PostEvent(platform_event{EVENT_DEACTIVATE});
    if (CloseRequest != EVENT_NONE) PostEvent(platform_event{CloseRequest});
  }

  int32_t CursorX = 0, CursorY = 0;

 private:
  void DrawFrame() {
    video_system& video = Sys.Video;
    if (!video.Device) return;
    if (!video.Windowed) video.Device->SetCursorPosition(CursorX, CursorY);
    if (video.BeginFrame() != 0) {
      Sys.RecoverVideo();
      return;
    }
    DrawFileChooser(&video, Sys.Widgets.Services, Model, Layout, Words, Title, CursorX, CursorY, TickMilliseconds());
    video.EndFrame();
  }

  void Handle(const platform_event& e) {
    switch (e.Type) {
      case EVENT_QUIT:
      case EVENT_CLOSE:
        CloseRequest = e.Type;
        Model.Cancel();
        break;
      case EVENT_ACTIVATE: Focused = true; break;
      case EVENT_DEACTIVATE:
        Focused = false;
        HeldKey = 0;
        break;
      case EVENT_KEY: Key(e.ScanCode, e.Down != 0); break;
      case EVENT_TEXT: Model.Type(e.Text); break;
      case EVENT_MOTION: MoveCursor(e.X, e.Y, e.DX, e.DY); break;
      case EVENT_BUTTON:
        MoveCursor(e.X, e.Y, 0, 0);
        if (e.Button == 0 && e.Down) Click();
        break;
      case EVENT_WHEEL: Model.Wheel(e.Wheel); break;
      default: break;
    }
  }

  void Key(uint8_t code, bool down) {
    if (!down) {
      if (code == HeldKey) HeldKey = 0;
      return;
    }
    Model.Key(code);
    if (Repeats(code)) {
      HeldKey = code;
      RepeatAt = TickMilliseconds() + kRepeatDelayMs;
    }
  }

  void RepeatHeldKey() {
    if (!HeldKey || Model.Outcome != CHOOSER_OPEN) return;
    const uint32_t now = TickMilliseconds();
    if (static_cast<int32_t>(now - RepeatAt) < 0) return;
    Model.Key(HeldKey);
    // At most one step a pass: after a stall the list does not race on.
    RepeatAt = now + kRepeatMs;
  }

  // As the input system moves its cursor: to the pointer in a window, by
  // the motion counts full screen (a button event carries no counts).
  void MoveCursor(int32_t x, int32_t y, int32_t dx, int32_t dy) {
    if (Sys.Input.Windowed) {
      CursorX = x;
      CursorY = y;
    } else {
      CursorX += dx;
      CursorY += dy;
    }
    CursorX = Bound(CursorX, MinX, MaxX);
    CursorY = Bound(CursorY, MinY, MaxY);
  }

  void Click() {
    switch (ChooserPartAt(Layout, CursorX, CursorY)) {
      case CHOOSER_PART_ROW: Model.ClickRow(ChooserRowAt(Layout, Model, CursorX, CursorY), TickMilliseconds()); break;
      case CHOOSER_PART_ACCEPT: Model.Accept(); break;
      case CHOOSER_PART_CANCEL: Model.Cancel(); break;
      default: break;
    }
  }

  game_system& Sys;
  file_chooser& Model;
  const char* Title;
  const chooser_words Words;
  file_chooser_layout Layout;
  int32_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  bool Focused = true;  // the chooser only opens while the program is active
  uint8_t CloseRequest = EVENT_NONE;
  uint8_t HeldKey = 0;
  uint32_t RepeatAt = 0;
};

std::string StartFolder(const std::string& last) {
  if (!last.empty() && IsDirectory(last.c_str())) return last;
  const std::string here = GetCurrentDirectory();
  return here.empty() ? std::string("/") : here;
}
}  // namespace

bool file_chooser_dialog::Choose(uint8_t kind, const char* title, const char* pattern, std::string* path) {
  if (!g_game_system || !path) return false;
  game_system& sys = *g_game_system;
  // Nobody could ever answer a chooser on a driver without a display; a test
  // that forgot to script one should fail, not hang.
  if (!Events && !window::DriverHasDisplay()) {
    sys.Console.Print(0, "File chooser not shown: no display");
    return false;
  }
  file_chooser model;
  model.Start(kind, StartFolder(LastFolder), pattern);
  chooser_run run(sys, model, title);

  const bool text_was_on = TextInputOn();
  if (!text_was_on) StartTextInput();
  const uint8_t cursor_was = sys.Video.CursorVisible;
  sys.Video.CursorVisible = 1;
  run.Run(Events ? Events : event_source(SystemEvents));
  sys.Video.CursorVisible = cursor_was;
  if (!text_was_on) StopTextInput();

  DropInputEvents();
  run.HandBack();
  sys.Input.CursorX = run.CursorX;
  sys.Input.CursorY = run.CursorY;
  LastFolder = model.Folder;
  if (model.Outcome != CHOOSER_ACCEPTED) return false;
  *path = model.Path;
  return true;
}
