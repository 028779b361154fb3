#include "engine/input_system.h"

#include <new>

#include "engine/console.h"
#include "platform/event_input_source.h"
#include "platform/input_source.h"

namespace {
// The move of one key or button: `down` is what the device reports now.
uint8_t Next(uint8_t state, bool down) {
  const bool was_down = state == KEY_HELD || state == KEY_PRESSED;
  if (down) return was_down ? KEY_HELD : KEY_PRESSED;
  return was_down ? KEY_RELEASED : KEY_UP;
}

// Last frame's one-frame states become lasting ones.
uint8_t Aged(uint8_t state) {
  if (state == KEY_RELEASED) return KEY_UP;
  if (state == KEY_PRESSED) return KEY_HELD;
  return state;
}

int32_t Bound(int32_t v, int32_t lo, int32_t hi) {
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return v;
}
}  // namespace

uint8_t input_system::Init(window* win, int32_t min_x, int32_t max_x, int32_t min_y, int32_t max_y, int32_t min_z,
                           int32_t max_z, uint8_t windowed) {
  Deinit();
  Window = win;
  Windowed = windowed;
  if (Injected) {
    Devices = Injected;
  } else {
    Owned = new (std::nothrow) event_input_source(win);
    Devices = Owned;
  }
  if (!Devices) {
    LogLine(0, "Error: input_system::Init() : DirectInput8Create");
    return 255;
  }
  for (uint8_t& k : Keys) k = KEY_UP;
  DropWaitingEdges();
  Bounds[0] = min_x;
  Bounds[1] = min_y;
  Bounds[2] = min_z;
  Bounds[3] = max_x;
  Bounds[4] = max_y;
  Bounds[5] = max_z;
  for (uint8_t& b : Buttons) b = KEY_UP;
  if (windowed) {
    Devices->CursorPosition(&CursorX, &CursorY);
    CursorZ = 0;
  } else {
    CursorX = (min_x + max_x) / 2;
    CursorY = (min_y + max_y) / 2;
    CursorZ = (min_z + max_z) / 2;
  }
  // Full screen, the program's cursor is the only pointer: it moves by raw counts.
  Devices->SetRelativeMode(!windowed);
  DeltaX = DeltaY = DeltaZ = 0;
  return 0;
}

uint8_t input_system::Update() {
  uint8_t r = ReadKeyboard();
  r |= ReadMouse();
  return r ? 255 : 0;
}

uint8_t input_system::ReadKeyboard() {
  if (!Devices) return 0;
  // The edges left waiting by the last frame come first, then the new ones.
  key_edge edges[2 * input_source::kKeyBuffer];
  const int32_t waiting = WaitingKeyCount;
  for (int32_t i = 0; i < waiting; ++i) edges[i] = WaitingKeys[i];
  int32_t count = 0;
  if (Devices->ReadKeys(edges + waiting, input_source::kKeyBuffer, &count) != 0) {
    Devices->AcquireKeyboard();
    for (uint8_t& k : Keys) k = KEY_UP;
    WaitingKeyCount = 0;
    return 0;
  }
  count += waiting;
  for (uint8_t& k : Keys) k = Aged(k);
  // After ageing, PRESSED or RELEASED means the key moved in this frame
  // already: its next edge, and every later one of it, waits for the next
  // frame, or a tap between two frames would never read as pressed.
  bool held_back[256] = {};
  WaitingKeyCount = 0;
  for (int32_t i = 0; i < count; ++i) {
    const key_edge& e = edges[i];
    uint8_t& key = Keys[e.ScanCode];
    if (held_back[e.ScanCode] || key == KEY_PRESSED || key == KEY_RELEASED) {
      if (WaitingKeyCount == input_source::kKeyBuffer) {
        // As many edges as the device holds are already waiting: a failed read.
        for (uint8_t& k : Keys) k = KEY_UP;
        WaitingKeyCount = 0;
        return 0;
      }
      WaitingKeys[WaitingKeyCount++] = e;
      held_back[e.ScanCode] = true;
      continue;
    }
    key = Next(key, e.Down != 0);
  }
  return 0;
}

uint8_t input_system::ReadMouse() {
  if (!Devices) return 0;
  mouse_reading m;
  if (Devices->ReadMouse(&m) != 0) {
    Devices->AcquireMouse();
    for (uint8_t& b : Buttons) b = KEY_UP;
    for (uint8_t& e : ButtonEdgesLeft) e = 0;
    return 0;
  }
  if (Windowed) {
    int32_t x = 0, y = 0;
    Devices->CursorPosition(&x, &y);
    // Against the previous bounded position: a pointer outside the window
    // keeps reporting its distance from the edge.
    DeltaX = x - CursorX;
    DeltaY = y - CursorY;
    DeltaZ = m.DZ;
    CursorX = x;
    CursorY = y;
    CursorZ += m.DZ;
  } else {
    DeltaX = m.DX;
    DeltaY = m.DY;
    DeltaZ = m.DZ;
    CursorX += m.DX;
    CursorY += m.DY;
    CursorZ += m.DZ;
  }
  CursorX = Bound(CursorX, Bounds[0], Bounds[3]);
  CursorY = Bound(CursorY, Bounds[1], Bounds[4]);
  CursorZ = Bound(CursorZ, Bounds[2], Bounds[5]);
  for (int i = 0; i < 3; ++i) {
    int32_t left = ButtonEdgesLeft[i] + m.Changes[i];
    while (left > mouse_reading::kMaxButtonChanges) left -= 2;
    bool down = m.Buttons[i] != 0;
    if (left > 0) {
      // One edge a frame. The edges alternate and end at the level now, so
      // the oldest of an even number left goes the other way.
      if (left % 2 == 0) down = !down;
      --left;
    }
    ButtonEdgesLeft[i] = static_cast<uint8_t>(left);
    Buttons[i] = Next(Buttons[i], down);
  }
  return 0;
}

void input_system::ResetStates() {
  for (uint8_t& k : Keys) k = KEY_UP;
  for (uint8_t& b : Buttons) b = KEY_UP;
  DropWaitingEdges();
  DeltaX = DeltaY = DeltaZ = 0;
  if (Devices) Devices->Forget();
}

void input_system::DropWaitingEdges() {
  WaitingKeyCount = 0;
  for (uint8_t& e : ButtonEdgesLeft) e = 0;
}

uint8_t input_system::Deinit() {
  if (Devices) Devices->Unacquire();
  delete Owned;
  Owned = nullptr;
  Devices = nullptr;
  return 0;
}
