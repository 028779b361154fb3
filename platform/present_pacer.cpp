#include "platform/present_pacer.h"

#include <SDL.h>

#include "platform/clock.h"

namespace {
uint32_t SystemNow() { return TickMilliseconds(); }
void SystemSleep(uint32_t ms) { SDL_Delay(ms); }
// Further behind than this, the pacer starts a new run instead of racing to catch up.
constexpr uint32_t kMaxLag = 100;
}  // namespace

present_pacer::present_pacer() : Now(SystemNow), Sleep(SystemSleep) {}

void present_pacer::SetSeams(now_fn now, sleep_fn sleep) {
  Now = now ? now : SystemNow;
  Sleep = sleep ? sleep : SystemSleep;
  Started = false;
}

void present_pacer::FramePresented() {
  if (!Enabled) return;
  const uint32_t now = Now();
  if (!Started) {
    Started = true;
    Start = now;
    Frames = 0;
    return;
  }
  ++Frames;
  // Slots are counted from the start of the run, so rounding never accumulates.
  const uint32_t due = Frames * 1000u / Rate;
  const uint32_t elapsed = now - Start;
  if (elapsed < due) {
    Sleep(due - elapsed);
  } else if (elapsed - due > kMaxLag) {
    Start = now;
    Frames = 0;
    return;
  }
  if (Frames == Rate) {
    Start += 1000;
    Frames = 0;
  }
}
