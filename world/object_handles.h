#pragma once
// Object handles: 1-based indexes into the slot table `object_handles` of
// g_memory_system. A live slot holds the object's address (even); when the
// object dies its slot receives the current `handle_stamp` (always odd), so a
// holder can tell that its object is gone. A dead slot is handed to a new
// object only once the stamp has moved on by more than 1024, that is from the
// 513th 50 Hz step after the release on. Handle 0 stands for no object.
#include <cstdint>

class game_object;

namespace object_handles {

// The age (in stamp units) a dead slot must exceed before it is reused.
constexpr uint32_t kReuseAge = 1024;

// Gives a slot to `value` (a live object's address: even, nonzero) and returns
// its handle; 0 when the table cannot grow (the creation must fail).
uint32_t Acquire(uintptr_t value);
// Writes the current stamp into the handle's slot (handle 0 or past the table: nothing).
void Release(uint32_t handle);
// The raw slot value: 0 for handle 0 or a handle past the table; odd when the object is gone.
uintptr_t Get(uint32_t handle);
// Inserts one slot value in front of slot `position` (0-based; clamped to the
// end). False when the table cannot grow.
bool Insert(uint32_t position, uintptr_t value);
// The live object of a handle, or null when the handle is 0 or its object is gone.
game_object* Resolve(uint32_t handle);
// The step of the frame loop: stamp := (stamp + 1) | 1.
void AdvanceStamp();
// Acquire finds reusable slots through an index of the table; it notices a
// table in other storage or of another size, and a stamp set back or far ahead.
// Whoever writes slots of the table directly calls this afterwards.
void Reindex();
// How many times the index was built from the whole table (for tests and
// benchmarks: ordinary play reads it once).
uint64_t TableReads();

}  // namespace object_handles
