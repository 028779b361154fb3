#pragma once
// Saving a file without risking the old one: the new contents go to a
// temporary file beside the target, which is renamed over the target only
// when every write and the close succeeded. A failed save leaves the old file
// exactly as it was and removes the temporary. A target that is a symbolic
// link stays a link: the file at the end of its chain is the one replaced (a
// dangling link's end is created), and a replaced file keeps its permission
// bits where the file system has them. Writers use the handle with
// `FileWrite` like any plain file and finish with `Commit`, or let the object
// go (or call `Abandon`) to give up.
//
// The temporary is always a file of a fresh name, made for this save: it is
// never an existing file and never reached through a link, so nothing planted
// beside the target is written through. Its name is the target's own prefix
// (`TemporaryPrefix`) and a random tail; it fits a file name whatever the
// target's length. Temporaries of the same target that a crash left behind
// are removed by the next save (files and links only, never followed).
#include <string>

#include "engine/file_handle.h"

class file_replacement {
 public:
  file_replacement() = default;
  ~file_replacement();  // abandons a replacement that was not committed
  file_replacement(const file_replacement&) = delete;
  file_replacement& operator=(const file_replacement&) = delete;

  // Creates the temporary file for `target`. False when it cannot be
  // created, when the target exists but may not be written, or when its
  // links loop.
  bool Open(const char* target);
  // The temporary file to write to; null before Open or after Commit/Abandon.
  file_handle* Handle() const { return Temporary; }
  // Flushes and closes the temporary file and renames it over the target.
  // True only when the target now holds the new contents; otherwise the
  // target is untouched and the temporary removed.
  bool Commit();
  // Closes and removes the temporary file; the target is untouched.
  void Abandon();
  // The temporary's full name while one is open; empty otherwise.
  const std::string& TemporaryName() const { return TemporaryPath; }

 private:
  file_handle* Temporary = nullptr;
  std::string TargetPath;     // resolved, at the end of its links
  std::string TemporaryPath;  // exact
};

// The start of every temporary's name for a target whose last path component
// is `file_name`: a dot, the name's first bytes (cut at a whole UTF-8
// character), ".zarvo-" and eight hex digits of a hash of the whole name,
// then "-". At most 120 bytes, so the whole temporary name stays well inside
// a file name's 255 bytes.
std::string TemporaryPrefix(const std::string& file_name);
