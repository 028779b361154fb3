#include "engine/file_replace.h"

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
  uint32_t mode = 0;
  const bool keep_mode = exists && GetFileMode(TargetPath.c_str(), &mode);
  TemporaryPath = TargetPath + ".tmp";
  Temporary = FileOpenWrite(TemporaryPath.c_str(), nullptr, FILE_MODE_ANY);
  if (!Temporary) return false;
  // The new file takes the old one's permissions (a private "system.ini"
  // stays private); a new target gets the usual default. A file system
  // without permission bits refuses the change, and the save goes on.
  if (keep_mode) Temporary->Plain.SetMode(mode);
  return true;
}

bool file_replacement::Commit() {
  if (!Temporary) return false;
  const bool synced = Temporary->Plain.Sync();
  const bool closed = FileClose(Temporary);
  Temporary = nullptr;
  if (!synced || !closed || !RenameFile(TemporaryPath.c_str(), TargetPath.c_str())) {
    RemoveFile(TemporaryPath.c_str());
    return false;
  }
  return true;
}

void file_replacement::Abandon() {
  if (!Temporary) return;
  FileClose(Temporary);
  Temporary = nullptr;
  RemoveFile(TemporaryPath.c_str());
}
