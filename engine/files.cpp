/*
 * Hands folder changes and listings to the platform layer and moves the names found into the
 * engine's own entry type, in the order received.
 */
#include "engine/files.h"

#include <utility>

#include "platform/files.h"

bool ChangeDirectory(const char* name) { return SetCurrentDirectory(name); }

bool ListFiles(const char* pattern, std::vector<file_entry>* entries) {
  entries->clear();
  std::vector<directory_entry> found;
  if (!ListDirectory(pattern, &found)) return false;
  entries->reserve(found.size());
  for (directory_entry& e : found) entries->push_back(file_entry{std::move(e.Name), e.IsDirectory});
  return true;
}
