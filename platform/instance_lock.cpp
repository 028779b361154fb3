#include "platform/instance_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

std::string instance_lock::PathFor(const char* name) {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  if (dir && *dir) return std::string(dir) + "/" + name;
  // /tmp is shared by every user: one name for all would let the first
  // user's game keep everyone else's from starting.
  return std::string("/tmp/") + name + "-" + std::to_string(static_cast<unsigned long>(getuid()));
}

bool instance_lock::Acquire(const char* name) {
  Release();
  Busy = false;
  const std::string path = PathFor(name);
  // Not through a link someone else may have left under the name in /tmp.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    Busy = errno == EWOULDBLOCK;
    close(fd);
    return false;
  }
  Descriptor = fd;
  return true;
}

void instance_lock::Release() {
  if (Descriptor < 0) return;
  flock(Descriptor, LOCK_UN);
  close(Descriptor);
  Descriptor = -1;
}
