#pragma once
// Holds presented frames to 60 a second where the display does not pace them
// (no vsync). Time and waiting are injected: tests give it a clock and a sleep
// that only record, so they count frames without ever sleeping.
#include <cstdint>

class present_pacer {
 public:
  using now_fn = uint32_t (*)();           // milliseconds, wrapping
  using sleep_fn = void (*)(uint32_t ms);  // waits that long

  present_pacer();
  // Turns pacing on or off (on: frames are held to `Rate` a second).
  void Enable(bool on) { Enabled = on; }
  bool IsEnabled() const { return Enabled; }
  // Replaces the clock and the sleep; null restores the system's.
  void SetSeams(now_fn now, sleep_fn sleep);
  // Called after each presented frame: waits until the frame's slot is over.
  void FramePresented();

  static constexpr uint32_t Rate = 60;

 private:
  now_fn Now;
  sleep_fn Sleep;
  bool Enabled = false;
  bool Started = false;
  uint32_t Start = 0;   // ms at which the current run of slots began
  uint32_t Frames = 0;  // frames since Start
};
