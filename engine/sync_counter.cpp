/*
 * Converts the performance counter into whole ticks at chosen rates. A counter fixes its counts
 * per tick and its start once, and each reading divides the time since then. Readers hold an id
 * instead of a pointer and look the counter up at each reading, so one removed in between reads as
 * missing and leaves nothing dangling.
 */
#include "engine/sync_counter.h"

#include "engine/game_system.h"
#include "platform/clock.h"

namespace {

// Counts per tick, cut toward zero. A rate faster than the counter, or one that
// is not positive, would give 0 and divide by zero later: the first ticks once
// per count, the second never ticks.
int64_t CountsPerTickFor(double ticks_per_second) {
  const double counts = static_cast<double>(PerformanceFrequency()) / ticks_per_second;
  // The negated comparison also catches a NaN rate, which then never ticks.
  if (!(counts >= 1.0)) return ticks_per_second > 0.0 ? 1 : INT64_MAX;
  // A rate of zero gives infinity and ends here; converting a double beyond the int64_t range
  // would be undefined.
  if (counts >= 9.2e18) return INT64_MAX;
  // With 10,000,000 counts per second, 60 ticks per second give 166666.67, cut to 166666.
  return static_cast<int64_t>(counts);
}

sync_counter_list* Counters() { return g_game_system != nullptr ? &g_game_system->SyncCounters : nullptr; }

}  // namespace

uint32_t ClockMilliseconds() { return TickMilliseconds(); }

sync_counter::sync_counter(uint32_t id, double ticks_per_second)
    : Id(id), CountsPerTick(CountsPerTickFor(ticks_per_second)), Start(PerformanceCounter()) {}

int32_t sync_counter::GetTicks() {
  const int64_t ticks = (PerformanceCounter() - Start) / CountsPerTick;
  Ticks = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ticks)));
  return Ticks;
}

uint32_t sync_counter_list::GetFreeId() const {
  // With ids 1001 and 1000 in that order, 1000 is met second, the new walk meets 1001, and the
  // last one finds 1002 free.
  uint32_t candidate = 1000;
  for (const node* n = Begin(); n != End();) {
    if (n->Value.Id == candidate) {
      ++candidate;
      n = Begin();  // walk again: an earlier counter may hold the new candidate
    } else {
      n = n->Next;
    }
  }
  return candidate;
}

sync_counter* sync_counter_list::Find(uint32_t id) {
  for (node* n = Begin(); n != End(); n = n->Next) {
    if (n->Value.Id == id) return &n->Value;
  }
  return nullptr;
}

bool sync_counter_list::Add(uint32_t id, double ticks_per_second) {
  if (Find(id) != nullptr) return false;
  return Emplace(End(), id, ticks_per_second) != nullptr;
}

bool sync_counter_list::Remove(uint32_t id) {
  for (node* n = Begin(); n != End(); n = n->Next) {
    if (n->Value.Id == id) {
      Erase(n);
      return true;
    }
  }
  return false;
}

int32_t sync_counter_list::GetTicks(uint32_t id) {
  sync_counter* const counter = Find(id);
  return counter != nullptr ? counter->GetTicks() : -1;
}

int32_t sync_reader::Attach(uint32_t id) {
  CounterId = id;
  sync_counter_list* const list = Counters();
  LastTicks = list != nullptr ? list->GetTicks(id) : -1;
  return LastTicks;
}

int32_t sync_reader::GetDelta() {
  sync_counter_list* const list = Counters();
  const int32_t now = list != nullptr ? list->GetTicks(CounterId) : -1;
  // Unsigned subtraction keeps the wrap defined: from 0x7FFFFFFF to 0x80000000 is 1. While the
  // counter stays missing both readings are -1 and the delta is 0.
  const int32_t delta = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(LastTicks));
  LastTicks = now;
  return delta;
}
