#pragma once
// The one event pump. Each system event is turned into the game's terms
// (keys as DirectInput scan codes, key repeats dropped; buttons 0 left, 1
// right, 2 middle, 3 fourth; the wheel 120 units a notch; typed text as
// UTF-8), handed to every registered sink (the input source, the drawing
// device) and then to the caller, which acts on the window events itself
// (quit, activation). A modal loop (the file chooser) polls the same pump
// and afterwards drops the input still queued and puts back the window
// events it took but does not act on.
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
  EVENT_TEXT,          // Text: characters typed, while text input is on
};

struct platform_event {
  uint8_t Type = EVENT_NONE;
  uint8_t ScanCode = 0;
  uint8_t Down = 0;
  uint8_t Button = 0;
  int32_t X = 0, Y = 0, DX = 0, DY = 0;
  int32_t Wheel = 0;
  char Text[32] = {};  // UTF-8, zero-terminated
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

// Typed text (EVENT_TEXT) comes while text input is on; turning it on may
// bring up the system's input method.
void StartTextInput();
void StopTextInput();
bool TextInputOn();
// Drops the keyboard, text and mouse events waiting in the system queue;
// window events (quit, close, focus) and device resets stay.
void DropInputEvents();
// Puts a window event (EVENT_QUIT, EVENT_CLOSE, EVENT_ACTIVATE or
// EVENT_DEACTIVATE) at the end of the system queue, where the next poll
// finds it. False for any other type or when the queue refuses it.
bool PostEvent(const platform_event& e);
