#pragma once
// The real keyboard and mouse: a buffered input source fed by the event pump.
// In a window the pointer position is read from the system (it may lie outside
// the window); in relative mode the system pointer is hidden and only motion
// counts.
#include "platform/events.h"
#include "platform/input_source.h"

class window;

class event_input_source : public buffered_input_source, public event_sink {
 public:
  explicit event_input_source(window* win);
  ~event_input_source() override;
  void OnEvent(const platform_event& e) override;
  void CursorPosition(int32_t* x, int32_t* y) override;
  void SetRelativeMode(bool on) override;

 private:
  window* Window;
};
