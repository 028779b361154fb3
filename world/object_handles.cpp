#include "world/object_handles.h"

#include "engine/memory_system.h"

namespace object_handles {

uint32_t Acquire(uintptr_t value) {
  auto& slots = g_memory_system.object_handles;
  const uint32_t stamp = g_memory_system.handle_stamp;
  const std::size_t count = slots.Size();
  for (std::size_t i = 0; i < count; ++i) {
    const uintptr_t slot = slots[i];
    // The age is an unsigned 32-bit difference, so it stays right across the wrap.
    if ((slot & 1u) != 0 && static_cast<uint32_t>(stamp - static_cast<uint32_t>(slot)) > kReuseAge) {
      slots[i] = value;
      return static_cast<uint32_t>(i + 1);
    }
  }
  if (count >= 0xFFFFFFFFu) return 0;
  if (slots.PushBack(value) == nullptr) return 0;
  return static_cast<uint32_t>(slots.Size());
}

void Release(uint32_t handle) {
  auto& slots = g_memory_system.object_handles;
  if (handle == 0 || handle > slots.Size()) return;
  slots[handle - 1] = g_memory_system.handle_stamp;
}

uintptr_t Get(uint32_t handle) {
  const auto& slots = g_memory_system.object_handles;
  if (handle == 0 || handle > slots.Size()) return 0;
  return slots[handle - 1];
}

bool Insert(uint32_t position, uintptr_t value) {
  auto& slots = g_memory_system.object_handles;
  const std::size_t index = position < slots.Size() ? position : slots.Size();
  return slots.Insert(slots.Begin() + index, value) != nullptr;
}

game_object* Resolve(uint32_t handle) {
  const uintptr_t slot = Get(handle);
  if (slot == 0 || (slot & 1u) != 0) return nullptr;
  return reinterpret_cast<game_object*>(slot);
}

void AdvanceStamp() { g_memory_system.handle_stamp = (g_memory_system.handle_stamp + 1u) | 1u; }

}  // namespace object_handles
