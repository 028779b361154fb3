#include "engine/file_replace.h"

#include <cstdio>
#include <new>

namespace {

constexpr size_t kNameBytesKept = 96;

uint32_t NameHash(const std::string& s) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (const char c : s) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

}  // namespace

std::string TemporaryPrefix(const std::string& file_name) {
  size_t keep = file_name.size() < kNameBytesKept ? file_name.size() : kNameBytesKept;
  // Not inside a character: the continuation bytes of a cut one go too.
  if (keep < file_name.size())
    while (keep > 0 && (static_cast<uint8_t>(file_name[keep]) & 0xC0) == 0x80) --keep;
  char hash[16];
  std::snprintf(hash, sizeof hash, "%08x", static_cast<unsigned>(NameHash(file_name)));
  return "." + file_name.substr(0, keep) + ".zarvo-" + hash + "-";
}

file_replacement::~file_replacement() { Abandon(); }

bool file_replacement::Open(const char* target) {
  Abandon();
  if (!target || !*target) return false;
  // A link is kept as it is, and the file it leads to gets the new contents:
  // the temporary goes beside that file, where the rename replaces it.
  if (!FollowLinks(target, &TargetPath)) return false;
  // Replacing must not succeed where writing in place would have failed.
  const bool exists = PathExists(TargetPath.c_str());
  if (exists && !IsWritableFile(TargetPath.c_str())) return false;
  // The new file takes the old one's permissions (a private "system.ini"
  // stays private); a new target gets the usual default.
  uint32_t mode = 0;
  if (!exists || !GetFileMode(TargetPath.c_str(), &mode)) mode = NewFileMode();

  const size_t slash = TargetPath.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : TargetPath.substr(0, slash));
  const std::string name = slash == std::string::npos ? TargetPath : TargetPath.substr(slash + 1);
  if (name.empty()) return false;
  const std::string prefix = TemporaryPrefix(name);
  // What an earlier run left when it ended in the middle of a save.
  RemoveLeftovers(folder, prefix, FRESH_SUFFIX_LENGTH);

  file_handle* handle = new (std::nothrow) file_handle;
  if (!handle) return false;
  std::string made;
  if (!handle->Plain.CreateFresh(folder, prefix, mode, &made)) {
    delete handle;
    return false;
  }
  handle->Kind = FILE_KIND_PLAIN;
  Temporary = handle;
  TemporaryPath = made;
  return true;
}

bool file_replacement::Commit() {
  if (!Temporary) return false;
  const bool synced = Temporary->Plain.Sync();
  const bool closed = FileClose(Temporary);
  Temporary = nullptr;
  const bool renamed = synced && closed && std::rename(TemporaryPath.c_str(), TargetPath.c_str()) == 0;
  if (!renamed) RemoveExactly(TemporaryPath);
  TemporaryPath.clear();
  return renamed;
}

void file_replacement::Abandon() {
  if (!Temporary) return;
  FileClose(Temporary);
  Temporary = nullptr;
  RemoveExactly(TemporaryPath);
  TemporaryPath.clear();
}
