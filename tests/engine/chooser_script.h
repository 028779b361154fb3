#pragma once
// Scripted events for the built-in file chooser's loop. The loop draws a
// frame, then takes events until none is left; here each pass takes the
// steps up to the next `Frame()` break, and actions run where they stand (a
// read-back of the frame just drawn, a move of the clock). A script that runs
// out closes the window, so that a test that goes wrong ends instead of
// hanging.
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>

#include "engine/file_chooser_dialog.h"
#include "platform/events.h"

class chooser_script {
 public:
  chooser_script& Event(const platform_event& e) {
    Steps.push_back(step{e, nullptr, false});
    return *this;
  }
  chooser_script& KeyDown(uint8_t code) { return Event(Key(code, 1)); }
  chooser_script& KeyUp(uint8_t code) { return Event(Key(code, 0)); }
  chooser_script& Press(uint8_t code) { return KeyDown(code).KeyUp(code); }
  chooser_script& Text(const char* utf8) {
    platform_event e;
    e.Type = EVENT_TEXT;
    std::strncpy(e.Text, utf8, sizeof e.Text - 1);
    return Event(e);
  }
  // The pointer to (x, y), then the left button down and up there (a window).
  chooser_script& Click(int32_t x, int32_t y) {
    platform_event m;
    m.Type = EVENT_MOTION;
    m.X = x;
    m.Y = y;
    Event(m);
    platform_event b;
    b.Type = EVENT_BUTTON;
    b.Button = 0;
    b.X = x;
    b.Y = y;
    b.Down = 1;
    Event(b);
    b.Down = 0;
    return Event(b);
  }
  // Full screen motion: counts only.
  chooser_script& Move(int32_t dx, int32_t dy) {
    platform_event m;
    m.Type = EVENT_MOTION;
    m.DX = dx;
    m.DY = dy;
    return Event(m);
  }
  chooser_script& Wheel(int32_t units) {
    platform_event w;
    w.Type = EVENT_WHEEL;
    w.Wheel = units;
    return Event(w);
  }
  chooser_script& Close() { return Event(platform_event{EVENT_CLOSE}); }
  chooser_script& Frame() {
    Steps.push_back(step{platform_event{}, nullptr, true});
    return *this;
  }
  chooser_script& Then(std::function<void()> action) {
    Steps.push_back(step{platform_event{}, std::move(action), false});
    return *this;
  }

  file_chooser_dialog::event_source Source() {
    return [this](platform_event* e, bool) {
      ++Polls;
      while (!Steps.empty()) {
        step s = Steps.front();
        Steps.pop_front();
        if (s.Break) return false;
        if (s.Action) {
          s.Action();
          continue;
        }
        *e = s.Event;
        return true;
      }
      RanOut = true;
      *e = platform_event{EVENT_CLOSE};
      return true;
    };
  }

  bool Finished() const { return Steps.empty(); }
  bool RanOut = false;  // the script ended before the chooser did
  int Polls = 0;

 private:
  struct step {
    platform_event Event;
    std::function<void()> Action;
    bool Break;
  };
  static platform_event Key(uint8_t code, uint8_t down) {
    platform_event e;
    e.Type = EVENT_KEY;
    e.ScanCode = code;
    e.Down = down;
    return e;
  }
  std::deque<step> Steps;
};
