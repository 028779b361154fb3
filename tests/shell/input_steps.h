#pragma once
// A player's session for the program fixture, written as a list of steps:
// each feeds the scripted keyboard and mouse, or checks what the program
// shows, at the start of every second pass from `first` on, so that every
// edge falls in a frame of its own and the frame between lets the program
// act on it. A click is the pointer moved and the button pressed in one step
// and released in the next.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/input_source.h"

class input_steps {
 public:
  static constexpr uint8_t kLeftShift = 0x2A;
  static constexpr uint8_t kLeftCtrl = 0x1D;

  input_steps(scripted_input_source& source, uint64_t first) : Source(source), First(first) {}

  void Move(int32_t x, int32_t y) {
    Check([this, x, y] { Source.MoveCursor(x, y); });
  }
  void Button(int32_t button, bool down) {
    Check([this, button, down] { Source.Button(button, down); });
  }
  void Key(uint8_t scan, bool down) {
    Check([this, scan, down] { Source.KeyEdge(scan, down); });
  }
  // Button 0 left, 1 right.
  void Click(int32_t x, int32_t y, int32_t button = 0) {
    Check([this, x, y, button] {
      Source.MoveCursor(x, y);
      Source.Button(button, true);
    });
    Button(button, false);
  }
  void Tap(uint8_t scan) {
    Key(scan, true);
    Key(scan, false);
  }
  // `scan` tapped while left Shift and left Control are held.
  void Chord(uint8_t scan) {
    Key(kLeftShift, true);
    Key(kLeftCtrl, true);
    Tap(scan);
    Key(kLeftShift, false);
    Key(kLeftCtrl, false);
  }
  void Check(std::function<void()> step) { Steps.push_back(std::move(step)); }

  // The passes a run needs for every step and a few frames after the last.
  uint64_t Passes() const { return First + 2 * Steps.size() + 4; }
  // For the fixture's pass hook: runs the step that is due at `pass`.
  void At(uint64_t pass) {
    if (pass < First || (pass - First) % 2 != 0) return;
    const uint64_t i = (pass - First) / 2;
    if (i < Steps.size()) Steps[i]();
  }

 private:
  scripted_input_source& Source;
  uint64_t First;
  std::vector<std::function<void()>> Steps;
};
