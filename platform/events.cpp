/*
 * Carries SDL's event queue to the game. PollEvent and WaitEvent take raw events until Translate
 * accepts one, pass it through DeliverEvent to the render device and the sinks, and only then
 * return it to the caller. Registration and delivery share one small fixed table of sinks.
 * PostEvent works the other way: its event enters SDL's queue and comes back through Translate
 * like a system one.
 */
#include "platform/events.h"

#include <SDL.h>

#include "platform/render_device.h"
#include "platform/scan_codes.h"

namespace {
constexpr int kMaxSinks = 4;
// A null slot is free. Removal leaves a hole that the next added sink fills, so delivery follows
// slot order, not always the order of registration.
event_sink* g_sinks[kMaxSinks] = {};

int ButtonIndex(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    default: return -1;
  }
}

// The game's form of `s`; false for events the game has no use for.
bool Translate(const SDL_Event& s, platform_event* e) {
  *e = platform_event{};
  switch (s.type) {
    case SDL_QUIT: e->Type = EVENT_QUIT; return true;
    case SDL_WINDOWEVENT:
      switch (s.window.event) {
        case SDL_WINDOWEVENT_CLOSE: e->Type = EVENT_CLOSE; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: e->Type = EVENT_ACTIVATE; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: e->Type = EVENT_DEACTIVATE; return true;
        default: return false;
      }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (s.key.repeat) return false;  // the keyboard reports edges only
      e->Type = EVENT_KEY;
      e->ScanCode = ScanCodeFromSystem(s.key.keysym.scancode);
      e->Down = s.type == SDL_KEYDOWN;
      return e->ScanCode != 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int i = ButtonIndex(s.button.button);
      if (i < 0) return false;
      e->Type = EVENT_BUTTON;
      e->Button = static_cast<uint8_t>(i);
      e->Down = s.type == SDL_MOUSEBUTTONDOWN;
      e->X = s.button.x;
      e->Y = s.button.y;
      return true;
    }
    case SDL_MOUSEMOTION:
      e->Type = EVENT_MOTION;
      e->X = s.motion.x;
      e->Y = s.motion.y;
      e->DX = s.motion.xrel;
      e->DY = s.motion.yrel;
      return true;
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports its sign reversed, so negating brings both settings to one
      // direction: y = -2 flipped gives 2 notches, 240 units. A purely sideways scroll has y = 0
      // and is dropped.
      const int notches = s.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -s.wheel.y : s.wheel.y;
      if (notches == 0) return false;
      e->Type = EVENT_WHEEL;
      e->Wheel = notches * 120;
      return true;
    }
    case SDL_TEXTINPUT: {
      e->Type = EVENT_TEXT;
      static_assert(sizeof(e->Text) >= sizeof(s.text.text), "room for a whole text event");
      size_t n = 0;
      while (n + 1 < sizeof(e->Text) && n < sizeof(s.text.text) && s.text.text[n]) {
        e->Text[n] = s.text.text[n];
        ++n;
      }
      e->Text[n] = 0;
      return n != 0;
    }
    case SDL_RENDER_DEVICE_RESET:
    case SDL_RENDER_TARGETS_RESET: e->Type = EVENT_DEVICE_RESET; return true;
    default: return false;
  }
}
}  // namespace

void AddEventSink(event_sink* sink) {
  if (!sink) return;
  // The whole table is searched before a slot is taken, since a hole may come before the slot that
  // already holds this sink.
  for (event_sink* s : g_sinks)
    if (s == sink) return;
  for (event_sink*& s : g_sinks)
    if (!s) {
      s = sink;
      return;
    }
}

void RemoveEventSink(event_sink* sink) {
  for (event_sink*& s : g_sinks)
    if (s == sink) s = nullptr;
}

void DeliverEvent(const platform_event& e) {
  if (e.Type == EVENT_DEVICE_RESET)
    if (render_device* d = render_device::Current()) d->NoteDeviceReset();
  // Each slot is read just before its call, so a sink that an earlier one removes during this
  // delivery is skipped.
  for (event_sink* s : g_sinks)
    if (s) s->OnEvent(e);
}

bool PollEvent(platform_event* e) {
  SDL_Event s;
  // Refused events are consumed too, and each one resets *e, so its contents count only when true
  // is returned.
  while (SDL_PollEvent(&s)) {
    if (Translate(s, e)) {
      DeliverEvent(*e);
      return true;
    }
  }
  return false;
}

bool WaitEvent(platform_event* e) {
  SDL_Event s;
  while (SDL_WaitEvent(&s)) {
    if (Translate(s, e)) {
      DeliverEvent(*e);
      return true;
    }
  }
  return false;
}

void StartTextInput() { SDL_StartTextInput(); }

void StopTextInput() { SDL_StopTextInput(); }

bool TextInputOn() { return SDL_IsTextInputActive() == SDL_TRUE; }

void DropInputEvents() {
  // Input that SDL has not yet gathered is pulled into the queue first; otherwise the flush would
  // miss it and the next poll would find it.
  SDL_PumpEvents();
  // Keyboard and text events lie in 0x300..0x3FF, the mouse's from 0x400 to the wheel.
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
}

bool PostEvent(const platform_event& e) {
  SDL_Event s{};
  switch (e.Type) {
    case EVENT_QUIT: s.type = SDL_QUIT; break;
    case EVENT_CLOSE:
    case EVENT_ACTIVATE:
    case EVENT_DEACTIVATE: {
      s.type = SDL_WINDOWEVENT;
      s.window.event = e.Type == EVENT_CLOSE      ? SDL_WINDOWEVENT_CLOSE
                       : e.Type == EVENT_ACTIVATE ? SDL_WINDOWEVENT_FOCUS_GAINED
                                                  : SDL_WINDOWEVENT_FOCUS_LOST;
      SDL_Window* focus = SDL_GetKeyboardFocus();
      s.window.windowID = focus ? SDL_GetWindowID(focus) : 0;
      break;
    }
    default: return false;
  }
  // SDL_PushEvent gives 1 when queued, 0 when an event filter drops it and a negative value on
  // error.
  return SDL_PushEvent(&s) == 1;
}
