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

// DirectInput scan codes of the keys the game reads by name, as the
// platform's scan-code map gives them (extended keys are 0x80 + a base code).
enum scan_code : uint8_t {
  SCAN_ESCAPE = 0x01,
  SCAN_1 = 0x02,
  SCAN_2 = 0x03,
  SCAN_3 = 0x04,
  SCAN_4 = 0x05,
  SCAN_5 = 0x06,
  SCAN_6 = 0x07,
  SCAN_7 = 0x08,
  SCAN_8 = 0x09,
  SCAN_9 = 0x0A,
  SCAN_0 = 0x0B,
  SCAN_BACKSPACE = 0x0E,
  SCAN_Q = 0x10,
  SCAN_E = 0x12,
  SCAN_R = 0x13,
  SCAN_P = 0x19,
  SCAN_ENTER = 0x1C,
  SCAN_LEFT_CTRL = 0x1D,
  SCAN_A = 0x1E,
  SCAN_S = 0x1F,
  SCAN_F = 0x21,
  SCAN_L = 0x26,
  SCAN_LEFT_SHIFT = 0x2A,
  SCAN_Z = 0x2C,
  SCAN_C = 0x2E,
  SCAN_B = 0x30,
  SCAN_N = 0x31,
  SCAN_M = 0x32,
  SCAN_SPACE = 0x39,
  SCAN_PAD_ENTER = 0x9C,
  SCAN_HOME = 0xC7,
  SCAN_UP = 0xC8,
  SCAN_PAGE_UP = 0xC9,
  SCAN_LEFT = 0xCB,
  SCAN_RIGHT = 0xCD,
  SCAN_END = 0xCF,
  SCAN_DOWN = 0xD0,
  SCAN_PAGE_DOWN = 0xD1,
  SCAN_DELETE = 0xD3,
};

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
  uint8_t Init(window* win, int32_t min_x, int32_t max_x, int32_t min_y, int32_t max_y, int32_t min_z, int32_t max_z,
               uint8_t windowed);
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

  input_source* Devices = nullptr;             // the keyboard and the mouse; null before Init
  uint8_t Keys[256] = {};                      // KEY_* by DirectInput scan code
  uint8_t Buttons[3] = {};                     // KEY_* of the left, right and middle button
  int32_t CursorX = 0, CursorY = 0;            // screen pixels, within the bounds
  int32_t CursorZ = 0;                         // wheel position (120 a notch)
  int32_t DeltaX = 0, DeltaY = 0, DeltaZ = 0;  // this frame's changes
  int32_t Bounds[6] = {};                      // min x, min y, min z, max x, max y, max z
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
