#pragma once
// The one event pump. Each system event is turned into the game's terms
// (keys as DirectInput scan codes, key repeats dropped; buttons 0 left, 1
// right, 2 middle, 3 fourth; the wheel 120 units a notch), handed to every
// registered sink (the input source, the drawing device) and then to the
// caller, which acts on the window events itself (quit, activation).
#include <cstdint>

enum event_type : uint8_t {
  EVENT_NONE = 0,
  EVENT_QUIT,          // the program is asked to end
  EVENT_CLOSE,         // the window's close box
  EVENT_ACTIVATE,      // the window gained the keyboard focus
  EVENT_DEACTIVATE,    // ... and lost it
  EVENT_KEY,           // ScanCode, Down
  EVENT_BUTTON,        // Button, Down
  EVENT_MOTION,        // X, Y (client pixels), DX, DY (counts)
  EVENT_WHEEL,         // Wheel (units)
  EVENT_DEVICE_RESET,  // the drawing device lost its textures or targets
};

struct platform_event {
  uint8_t Type = EVENT_NONE;
  uint8_t ScanCode = 0;
  uint8_t Down = 0;
  uint8_t Button = 0;
  int32_t X = 0, Y = 0, DX = 0, DY = 0;
  int32_t Wheel = 0;
};

class event_sink {
 public:
  virtual ~event_sink() = default;
  virtual void OnEvent(const platform_event& e) = 0;
};

// At most a few sinks; adding one twice or more than fit does nothing.
void AddEventSink(event_sink* sink);
void RemoveEventSink(event_sink* sink);
// Takes the next waiting event that means something to the game. false when none waits.
bool PollEvent(platform_event* e);
// Like PollEvent, but sleeps until one comes. false when the system cannot wait.
bool WaitEvent(platform_event* e);
// Hands `e` to the sinks as the pump does (tests use it to inject events).
void DeliverEvent(const platform_event& e);
