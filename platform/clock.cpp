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

// Counts of many days times 1000 overflow 64 bits at high frequencies, so the
// conversions below never form the whole product. Both truncate toward zero
// and wrap modulo 2^64, as the exact quotient cast down would.

// part * scale / divisor, rounded down, for part < divisor < 2^63: the product
// is built bit by bit from the top of `scale` as a quotient and a remainder,
// and the remainder never reaches twice the divisor.
uint64_t ScaledShare(uint64_t part, uint64_t scale, uint64_t divisor) {
  uint64_t quotient = 0;
  uint64_t remainder = 0;
  for (int bit = 63; bit >= 0; --bit) {
    quotient <<= 1;
    remainder <<= 1;
    if (remainder >= divisor) {
      remainder -= divisor;
      ++quotient;
    }
    if ((scale >> bit) & 1u) {
      remainder += part;
      if (remainder >= divisor) {
        remainder -= divisor;
        ++quotient;
      }
    }
  }
  return quotient;
}

// counts * 1000 / frequency (frequency > 0). With counts = q frequency + r,
// q and r share the sign of counts, so the quotient is q * 1000 plus the
// share of r, which is below 1000.
uint64_t CountsToMilliseconds(int64_t counts, int64_t frequency) {
  const int64_t whole = counts / frequency;
  const int64_t rest = counts % frequency;
  const uint64_t share =
      ScaledShare(static_cast<uint64_t>(rest < 0 ? -rest : rest), 1000, static_cast<uint64_t>(frequency));
  return static_cast<uint64_t>(whole) * 1000 + (rest < 0 ? 0 - share : share);
}

// milliseconds * frequency / 1000 (frequency > 0). With frequency = 1000 a + b,
// that is a * milliseconds plus b * milliseconds / 1000, which fits 64 bits.
uint64_t MillisecondsToCounts(uint32_t milliseconds, int64_t frequency) {
  const uint64_t a = static_cast<uint64_t>(frequency / 1000);
  const uint64_t b = static_cast<uint64_t>(frequency % 1000);
  return a * milliseconds + b * milliseconds / 1000;
}

}  // namespace

manual_time_source::manual_time_source(int64_t frequency) : Frequency_(frequency > 0 ? frequency : 1) {}

uint32_t manual_time_source::Milliseconds() const {
  return MillisecondsBase_ + static_cast<uint32_t>(CountsToMilliseconds(Counter_ - CounterAtBase_, Frequency_));
}

void manual_time_source::AdvanceMilliseconds(uint32_t milliseconds) {
  // The counter moves by the truncated share; the milliseconds move exactly.
  const uint32_t target = Milliseconds() + milliseconds;
  Advance(static_cast<int64_t>(MillisecondsToCounts(milliseconds, Frequency_)));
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
