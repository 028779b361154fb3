#pragma once
// Keyboard and mouse as the input system reads them: keys by DirectInput scan
// code, buffered between two reads (at most 32 edges; one more and the read
// fails, losing them), the mouse as an immediate state (motion and wheel since
// the last read, the level of each button and how often it changed since, so
// that a click between two reads is not lost). Like devices bound to the
// foreground window, both must be acquired before they read, and losing the
// focus unacquires them and drops what was gathered. `buffered_input_source`
// holds that logic; tests feed it by hand, the event pump feeds the real one.
#include <cstdint>

struct key_edge {
  uint8_t ScanCode = 0;  // DirectInput scan code
  uint8_t Down = 0;      // 1 press, 0 release
};

struct mouse_reading {
  int32_t DX = 0, DY = 0;             // motion counts since the last read
  int32_t DZ = 0;                     // wheel units (120 a notch) since the last read
  uint8_t Buttons[4] = {0, 0, 0, 0};  // 0 left, 1 right, 2 middle, 3 fourth; nonzero down
  // Presses and releases of each button since the last read (the changes
  // alternate and end at the level above). At most kMaxButtonChanges: a
  // longer burst drops its oldest pairs, so the count stays odd or even.
  uint8_t Changes[4] = {0, 0, 0, 0};
  static constexpr uint8_t kMaxButtonChanges = 8;
};

class input_source {
 public:
  static constexpr int32_t kKeyBuffer = 32;  // edges held between two reads

  virtual ~input_source() = default;
  // 0 when the device now reads, nonzero while the window lacks the focus.
  virtual uint8_t AcquireKeyboard() = 0;
  virtual uint8_t AcquireMouse() = 0;
  // Hands out the edges gathered since the last read, oldest first (at most
  // `max`), and forgets them. Nonzero, with *count 0, when the keyboard is not
  // acquired or more edges came than the buffer holds.
  virtual uint8_t ReadKeys(key_edge* out, int32_t max, int32_t* count) = 0;
  // Nonzero when the mouse is not acquired; `out` is then untouched.
  virtual uint8_t ReadMouse(mouse_reading* out) = 0;
  // The system pointer in window client pixels; it may lie outside the window.
  virtual void CursorPosition(int32_t* x, int32_t* y) = 0;
  // Full screen reads relative motion only (the system pointer is hidden).
  virtual void SetRelativeMode(bool on) = 0;
  // Stops gathering (the input system has shut down).
  virtual void Unacquire() = 0;
  // Drops the edges, motion and wheel gathered so far and lets go of every
  // button, staying acquired: what happened meanwhile belonged to someone else.
  virtual void Forget() = 0;
};

class buffered_input_source : public input_source {
 public:
  uint8_t AcquireKeyboard() override;
  uint8_t AcquireMouse() override;
  uint8_t ReadKeys(key_edge* out, int32_t max, int32_t* count) override;
  uint8_t ReadMouse(mouse_reading* out) override;
  void CursorPosition(int32_t* x, int32_t* y) override;
  void SetRelativeMode(bool on) override { Relative = on; }
  void Unacquire() override;
  void Forget() override;

  // What the devices report. Ignored while the device is not acquired, as a
  // foreground device hears nothing then.
  void KeyEdge(uint8_t scan_code, bool down);
  void Motion(int32_t dx, int32_t dy);
  void Wheel(int32_t units);
  // A button's level: 0 left, 1 right, 2 middle, 3 fourth. A change counts
  // only while the mouse is acquired.
  void Button(int32_t index, bool down);
  void MoveCursor(int32_t x, int32_t y);  // the system pointer, client pixels
  void SetFocus(bool focused);

  bool KeyboardAcquired() const { return KeyboardOn; }
  bool MouseAcquired() const { return MouseOn; }
  bool RelativeMode() const { return Relative; }

 protected:
  int32_t PointerX = 0, PointerY = 0;

 private:
  key_edge Edges[kKeyBuffer];
  int32_t EdgeCount = 0;
  bool Overflow = false;
  mouse_reading Pending;  // motion, wheel and button changes since the last read; button levels
  bool Focused = true;
  bool KeyboardOn = false;
  bool MouseOn = false;
  bool Relative = false;
};

// The source that tests script: feed it with the calls above.
class scripted_input_source : public buffered_input_source {};
