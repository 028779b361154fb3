#pragma once
// One running copy per user: an exclusive lock on a file of a given name in
// $XDG_RUNTIME_DIR, which is the user's own, or else in /tmp with the user id
// in its name, so that users of one machine never stop each other's game. The
// lock is taken without waiting and held for the life of the object (the
// system drops it when the process ends, however it ends).
#include <string>

class instance_lock {
 public:
  instance_lock() = default;
  ~instance_lock() { Release(); }
  instance_lock(const instance_lock&) = delete;
  instance_lock& operator=(const instance_lock&) = delete;

  // True when this process now holds the lock `name`; false when another
  // holder has it (HeldByAnother then says so) or the lock file cannot be
  // made (a symbolic link in its place counts as that).
  bool Acquire(const char* name);
  void Release();
  bool Held() const { return Descriptor >= 0; }
  // Whether the last Acquire failed because another holder has the lock.
  bool HeldByAnother() const { return Busy; }
  // The lock file's full path for `name`: "$XDG_RUNTIME_DIR/<name>", or
  // "/tmp/<name>-<user id>" when that variable is unset or empty.
  static std::string PathFor(const char* name);

 private:
  int Descriptor = -1;
  bool Busy = false;
};
