#pragma once
// Sync counters: the program's fixed-rate clocks. Each counts whole ticks since
// its creation on the performance counter (platform/clock.h); the tick count is
// always recomputed from the start, so no error builds up between readings.
// Counters live by value in `game_system::SyncCounters` under ids unique in that
// list; a `sync_reader` bound to an id gives the ticks since its own previous
// reading. A missing counter reads -1. Beside them, the millisecond count of
// the same clock, by which play time and waits are measured.
#include <cstdint>

#include "engine/containers.h"

// Milliseconds of the program's clock since an arbitrary origin, wrapping
// after 49.7 days (take differences in unsigned arithmetic). Tests move it by
// the clock they install.
uint32_t ClockMilliseconds();

class sync_counter {
 public:
  // A counter of `ticks_per_second` ticks (> 0) starting now.
  sync_counter(uint32_t id, double ticks_per_second);
  // Ticks since the start (low 32 bits); stored in `Ticks` and returned.
  int32_t GetTicks();

  uint32_t Id;            // unique in its list
  int64_t CountsPerTick;  // performance-counter counts per tick, at least 1
  int32_t Ticks = 0;      // the latest reading
  int64_t Start;          // performance-counter value at creation
};

// The counters in order of creation.
class sync_counter_list : public value_list<sync_counter> {
 public:
  // The smallest id of 1000 or more that no counter has.
  uint32_t GetFreeId() const;
  // Appends a new counter; false when the id exists (or no node can be had).
  bool Add(uint32_t id, double ticks_per_second);
  // Removes the first counter with the id; false when there is none.
  bool Remove(uint32_t id);
  // The counter's ticks now, or -1 when there is no such counter.
  int32_t GetTicks(uint32_t id);
  // The counter with the id, or null.
  sync_counter* Find(uint32_t id);
};

// Reads one counter of g_game_system's list.
class sync_reader {
 public:
  // Binds the reader to a counter and takes its ticks now (-1 when missing) as
  // the previous reading; returns them.
  int32_t Attach(uint32_t id);
  // The ticks since the previous reading (32-bit wrap-around), which becomes now.
  int32_t GetDelta();

  uint32_t CounterId = 0;
  int32_t LastTicks = 0;
};
