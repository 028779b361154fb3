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

bool StaysInsideFolder(const char* name) {
  if (!name || !*name || *name == '/' || *name == '\\') return false;
  for (const char* at = name; *at;) {
    const char* end = at;
    while (*end && *end != '/' && *end != '\\') ++end;
    if (end - at == 2 && at[0] == '.' && at[1] == '.') return false;
    at = *end ? end + 1 : end;
  }
  return true;
}
