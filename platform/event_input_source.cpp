#include "platform/event_input_source.h"

#include <SDL.h>

#include "platform/window.h"

event_input_source::event_input_source(window* win) : Window(win) { AddEventSink(this); }

event_input_source::~event_input_source() {
  RemoveEventSink(this);
  if (RelativeMode()) SDL_SetRelativeMouseMode(SDL_FALSE);
}

void event_input_source::OnEvent(const platform_event& e) {
  switch (e.Type) {
    case EVENT_KEY: KeyEdge(e.ScanCode, e.Down != 0); break;
    case EVENT_BUTTON: Button(e.Button, e.Down != 0); break;
    case EVENT_MOTION:
      Motion(e.DX, e.DY);
      MoveCursor(e.X, e.Y);
      break;
    case EVENT_WHEEL: Wheel(e.Wheel); break;
    case EVENT_ACTIVATE: SetFocus(true); break;
    case EVENT_DEACTIVATE: SetFocus(false); break;
    default: break;
  }
}

void event_input_source::CursorPosition(int32_t* x, int32_t* y) {
  // Over the window (or captured by a held button) the events tell where the
  // pointer is; the desktop position is asked for only when it is elsewhere,
  // so that a pointer outside the window still reads. Some X servers update
  // the desktop position late for synthesized motion.
  if (window::DriverHasDisplay() && Window && Window->Handle && SDL_GetMouseFocus() != Window->Handle) {
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(Window->Handle, &wx, &wy);
    *x = gx - wx;
    *y = gy - wy;
    return;
  }
  buffered_input_source::CursorPosition(x, y);
}

void event_input_source::SetRelativeMode(bool on) {
  buffered_input_source::SetRelativeMode(on);
  SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}
