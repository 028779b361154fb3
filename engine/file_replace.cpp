#include "engine/file_replace.h"

file_replacement::~file_replacement() { Abandon(); }

bool file_replacement::Open(const char* target) {
  Abandon();
  if (!target || !*target) return false;
  TargetPath = ResolvePath(target);
  // Replacing must not succeed where writing in place would have failed.
  if (PathExists(TargetPath.c_str()) && !IsWritableFile(TargetPath.c_str())) return false;
  TemporaryPath = TargetPath + ".tmp";
  Temporary = FileOpenWrite(TemporaryPath.c_str(), nullptr, FILE_MODE_ANY);
  return Temporary != nullptr;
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
