#include "platform/clock.h"

#include <SDL.h>

namespace {

class system_time_source : public time_source {
 public:
  constexpr system_time_source() = default;
  int64_t Counter() const override { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }
  int64_t Frequency() const override { return static_cast<int64_t>(SDL_GetPerformanceFrequency()); }
  uint32_t Milliseconds() const override { return SDL_GetTicks(); }
};

system_time_source s_system;
time_source* s_current = &s_system;

}  // namespace

manual_time_source::manual_time_source(int64_t frequency) : Frequency_(frequency > 0 ? frequency : 1) {}

uint32_t manual_time_source::Milliseconds() const {
  // 128-bit product: counts of many days times 1000 overflow 64 bits at high frequencies.
  const __int128 elapsed = static_cast<__int128>(Counter_ - CounterAtBase_) * 1000 / Frequency_;
  return MillisecondsBase_ + static_cast<uint32_t>(static_cast<uint64_t>(elapsed));
}

void manual_time_source::AdvanceMilliseconds(uint32_t milliseconds) {
  // The counter moves by the truncated share; the milliseconds move exactly.
  const uint32_t target = Milliseconds() + milliseconds;
  Advance(static_cast<int64_t>(static_cast<__int128>(milliseconds) * Frequency_ / 1000));
  SetMilliseconds(target);
}

void manual_time_source::AdvanceSeconds(double seconds) {
  Advance(static_cast<int64_t>(seconds * static_cast<double>(Frequency_)));
}

void manual_time_source::SetCounter(int64_t counter) {
  MillisecondsBase_ = Milliseconds();
  Counter_ = counter;
  CounterAtBase_ = counter;
}

void manual_time_source::SetMilliseconds(uint32_t milliseconds) {
  MillisecondsBase_ = milliseconds;
  CounterAtBase_ = Counter_;
}

int64_t PerformanceCounter() { return s_current->Counter(); }
int64_t PerformanceFrequency() { return s_current->Frequency(); }
uint32_t TickMilliseconds() { return s_current->Milliseconds(); }

time_source* SetTimeSource(time_source* source) {
  time_source* const previous = s_current;
  s_current = source != nullptr ? source : &s_system;
  return previous;
}
