#pragma once
// Keyboard and mouse, read once per frame. Every key (by DirectInput scan
// code) and each of the three buttons is in one of four states that tell not
// only whether it is down but whether it went down or up in this frame:
// UP -> PRESSED (one frame) -> HELD -> RELEASED (one frame) -> UP. A key or
// button takes at most one edge a frame: a press and release between two
// frames reads PRESSED in one frame and RELEASED in the next, the later edges
// waiting their turn in order, so no quick tap or click is lost. The cursor
// is kept within inclusive bounds, the wheel position too; the Delta members
// are this frame's changes. A read that fails (device not acquired after a
// focus change, more than 32 key edges) acquires the device again, sets its
// keys or buttons to UP and drops their waiting edges; the next frame reads
// again.
#include <cstdint>

#include "platform/input_source.h"

class window;

enum : uint8_t {
  KEY_UP = 0,        // up
  KEY_RELEASED = 1,  // went up in this frame
  KEY_HELD = 2,      // down since an earlier frame
  KEY_PRESSED = 3,   // went down in this frame
};

class input_system {
 public:
  input_system() = default;
  ~input_system() { Deinit(); }
  input_system(const input_system&) = delete;
  input_system& operator=(const input_system&) = delete;

  // Reads from `source` instead of the system's devices (tests); not owned.
  // Takes effect at the next Init.
  void UseSource(input_source* source) { Injected = source; }

  // Starts reading for `win` with the cursor bounds (inclusive) and the window
  // mode. 0, or 255 when the devices cannot be had (logged).
  uint8_t Init(window* win, int32_t min_x, int32_t max_x, int32_t min_y, int32_t max_y, int32_t min_z,
               int32_t max_z, uint8_t windowed);
  // ReadKeyboard, then ReadMouse. 0.
  uint8_t Update();
  uint8_t ReadKeyboard();
  uint8_t ReadMouse();
  // Every key and button up, no change this frame, and whatever the devices
  // gathered since the last read (or left waiting) forgotten (after a modal
  // chooser). The cursor stays where it is.
  void ResetStates();
  // Stops reading. 0; safe to call twice.
  uint8_t Deinit();

  input_source* Devices = nullptr;  // the keyboard and the mouse; null before Init
  uint8_t Keys[256] = {};           // KEY_* by DirectInput scan code
  uint8_t Buttons[3] = {};          // KEY_* of the left, right and middle button
  int32_t CursorX = 0, CursorY = 0; // screen pixels, within the bounds
  int32_t CursorZ = 0;              // wheel position (120 a notch)
  int32_t DeltaX = 0, DeltaY = 0, DeltaZ = 0;  // this frame's changes
  int32_t Bounds[6] = {};           // min x, min y, min z, max x, max y, max z
  window* Window = nullptr;
  uint8_t Windowed = 0;

 private:
  void DropWaitingEdges();

  input_source* Injected = nullptr;
  input_source* Owned = nullptr;
  // Key edges read but not yet applied, oldest first: their key had already
  // taken an edge in that frame. Holding more is a failed read.
  key_edge WaitingKeys[input_source::kKeyBuffer];
  int32_t WaitingKeyCount = 0;
  // Reported presses and releases of each button not yet shown.
  uint8_t ButtonEdgesLeft[3] = {};
};
