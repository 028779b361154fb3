#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

std::string instance_lock::PathFor(const char* name) {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  std::string path = dir && *dir ? dir : "/tmp";
  return path + "/" + name;
}

bool instance_lock::Acquire(const char* name) {
  Release();
  const std::string path = PathFor(name);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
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
