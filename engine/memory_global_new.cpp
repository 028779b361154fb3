// The program's global operator new and delete, every form of them, served by
// g_memory_system (or by the C heap in sanitizer builds, so that the sanitizer
// sees every block).
//
// A failed allocation returns null, from the forms the language lets throw as
// well: the program uses no exceptions. GCC builds with -fcheck-new, so a
// new-expression tests the result before it constructs anything. Other
// compilers assume that the throwing forms never return null and would build
// the object at address 0: there a failure stops the program at once. Code
// that must survive an exhausted heap uses new (std::nothrow).
#include <cstdlib>
#include <new>

#include "engine/memory_system.h"

// The allocator is compiled into this object as well: it is linked into every
// executable, also those that link no engine library. Where the engine library
// is linked too, its copy of the allocator is never taken, since an archive
// member is only pulled in for symbols that are still missing.
#include "engine/memory_system.cpp"  // NOLINT(bugprone-suspicious-include)

namespace {

#if defined(ZARVO_SYSTEM_HEAP)

void* Allocate(std::size_t size) { return g_memory_system.Alloc(size); }
void Release(void* pointer) { g_memory_system.Free(pointer); }

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  if (size > memory_system::kLargestRequest) return nullptr;
  std::size_t align = static_cast<std::size_t>(alignment);
  if (align < sizeof(void*)) align = sizeof(void*);
  void* pointer = nullptr;
  return posix_memalign(&pointer, align, size == 0 ? 1 : size) == 0 ? pointer : nullptr;
}

void ReleaseAligned(void* pointer, std::align_val_t) { std::free(pointer); }

#else

void* Allocate(std::size_t size) { return g_memory_system.Alloc(size); }
void Release(void* pointer) { g_memory_system.Free(pointer); }

// Blocks are 32-byte aligned already. A larger alignment takes a block that
// much bigger and hands out its first suitably aligned address at least one
// word in; the word in front of it remembers the block.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  const std::size_t align = static_cast<std::size_t>(alignment);
  if (align <= memory_system::kGranule) return Allocate(size);
  if (size > memory_system::kLargestRequest - align) return nullptr;
  void* const block = Allocate(size + align);
  if (block == nullptr) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(block);
  const uintptr_t aligned = (start + sizeof(void*) + align - 1) & ~(static_cast<uintptr_t>(align) - 1);
  void** const result = reinterpret_cast<void**>(aligned);
  result[-1] = block;
  return result;
}

void ReleaseAligned(void* pointer, std::align_val_t alignment) {
  if (pointer == nullptr) return;
  if (static_cast<std::size_t>(alignment) <= memory_system::kGranule) {
    Release(pointer);
    return;
  }
  Release(static_cast<void**>(pointer)[-1]);
}

#endif

// The result of a throwing form.
void* Checked(void* pointer) {
#if defined(__clang__) || !defined(__GNUC__)
  if (pointer == nullptr) std::abort();
#endif
  return pointer;
}

}  // namespace

void* operator new(std::size_t size) { return Checked(Allocate(size)); }
void* operator new[](std::size_t size) { return Checked(Allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }

void* operator new(std::size_t size, std::align_val_t alignment) { return Checked(AllocateAligned(size, alignment)); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return Checked(AllocateAligned(size, alignment)); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}

void operator delete(void* pointer) noexcept { Release(pointer); }
void operator delete[](void* pointer) noexcept { Release(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { Release(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { Release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { Release(pointer); }

void operator delete(void* pointer, std::align_val_t alignment) noexcept { ReleaseAligned(pointer, alignment); }
void operator delete[](void* pointer, std::align_val_t alignment) noexcept { ReleaseAligned(pointer, alignment); }
void operator delete(void* pointer, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  ReleaseAligned(pointer, alignment);
}
void operator delete[](void* pointer, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  ReleaseAligned(pointer, alignment);
}
void operator delete(void* pointer, std::size_t, std::align_val_t alignment) noexcept {
  ReleaseAligned(pointer, alignment);
}
void operator delete[](void* pointer, std::size_t, std::align_val_t alignment) noexcept {
  ReleaseAligned(pointer, alignment);
}
