/*
 * Buffers keyboard and mouse input between the events that feed it and the game's reads. KeyEdge,
 * Motion, Wheel and Button add to the buffers, and ReadKeys and ReadMouse drain them. Reading
 * needs a successful acquire, which needs the focus; 255 reports failure throughout.
 */
#include "platform/input_source.h"

uint8_t buffered_input_source::AcquireKeyboard() {
  if (!Focused) return 255;
  KeyboardOn = true;
  return 0;
}

uint8_t buffered_input_source::AcquireMouse() {
  if (!Focused) return 255;
  MouseOn = true;
  return 0;
}

void buffered_input_source::Unacquire() {
  KeyboardOn = MouseOn = false;
  EdgeCount = 0;
  Overflow = false;
  Pending = mouse_reading{};
}

// Discards what is buffered, like Unacquire, but leaves the devices acquired.
void buffered_input_source::Forget() {
  EdgeCount = 0;
  Overflow = false;
  Pending = mouse_reading{};
}

uint8_t buffered_input_source::ReadKeys(key_edge* out, int32_t max, int32_t* count) {
  *count = 0;
  if (!KeyboardOn) return 255;
  // An overflow is reported once and the buffered edges go with it, because a lost release would
  // leave a key seeming held.
  if (Overflow) {
    EdgeCount = 0;
    Overflow = false;
    return 255;
  }
  const int32_t n = EdgeCount < max ? EdgeCount : max;
  for (int32_t i = 0; i < n; ++i) out[i] = Edges[i];
  // The unread edges move to the front in order: with 5 waiting and max = 3, edges 3 and 4 become
  // 0 and 1.
  for (int32_t i = n; i < EdgeCount; ++i) Edges[i - n] = Edges[i];
  EdgeCount -= n;
  *count = n;
  return 0;
}

uint8_t buffered_input_source::ReadMouse(mouse_reading* out) {
  if (!MouseOn) return 255;
  *out = Pending;
  // Motion and change counts restart with each read; the button levels stay.
  Pending.DX = Pending.DY = Pending.DZ = 0;
  for (uint8_t& c : Pending.Changes) c = 0;
  return 0;
}

void buffered_input_source::CursorPosition(int32_t* x, int32_t* y) {
  *x = PointerX;
  *y = PointerY;
}

void buffered_input_source::KeyEdge(uint8_t scan_code, bool down) {
  if (!KeyboardOn) return;
  if (EdgeCount == kKeyBuffer) {
    Overflow = true;
    return;
  }
  Edges[EdgeCount].ScanCode = scan_code;
  Edges[EdgeCount].Down = down ? 1 : 0;
  ++EdgeCount;
}

void buffered_input_source::Motion(int32_t dx, int32_t dy) {
  if (!MouseOn) return;
  Pending.DX += dx;
  Pending.DY += dy;
}

void buffered_input_source::Wheel(int32_t units) {
  if (MouseOn) Pending.DZ += units;
}

void buffered_input_source::Button(int32_t index, bool down) {
  if (index < 0 || index > 3) return;
  // The level is what the device reports whenever it is read, so it is kept
  // even while unacquired; losing the focus clears it.
  const bool was_down = Pending.Buttons[index] != 0;
  Pending.Buttons[index] = down ? 0x80 : 0;
  if (!MouseOn || was_down == down) return;
  uint8_t& changes = Pending.Changes[index];
  // Taking off 2 before adding 1 keeps the count within its limit and its parity true to the real
  // number of changes.
  if (changes >= mouse_reading::kMaxButtonChanges) changes -= 2;
  ++changes;
}

void buffered_input_source::MoveCursor(int32_t x, int32_t y) {
  PointerX = x;
  PointerY = y;
}

// Regaining the focus does not reacquire the devices; the acquire calls must be made again.
void buffered_input_source::SetFocus(bool focused) {
  Focused = focused;
  if (!focused) {
    Unacquire();
    for (uint8_t& b : Pending.Buttons) b = 0;
  }
}
