#pragma once
// One running copy per user: an exclusive lock on a file of a given name in
// $XDG_RUNTIME_DIR (else /tmp), taken without waiting and held for the life
// of the object (the system drops it when the process ends, however it ends).
#include <string>

class instance_lock {
 public:
  instance_lock() = default;
  ~instance_lock() { Release(); }
  instance_lock(const instance_lock&) = delete;
  instance_lock& operator=(const instance_lock&) = delete;

  // True when this process now holds the lock `name`; false when another
  // holder has it or the lock file cannot be made.
  bool Acquire(const char* name);
  void Release();
  bool Held() const { return Descriptor >= 0; }
  // The lock file's full path for `name`.
  static std::string PathFor(const char* name);

 private:
  int Descriptor = -1;
};
