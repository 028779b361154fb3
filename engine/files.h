#pragma once
// The game's folders as the engine offers them to the world and the shell:
// the working folder, which every file name is opened relative to, and the
// listing of a folder. Names are the game's own, as for every file: '\\' or
// '/' between components, and a name that does not exist exactly is matched
// without regard to the case of its letters, one component at a time.
#include <string>
#include <vector>

// Makes the folder `name` the working folder; false when it cannot be entered.
bool ChangeDirectory(const char* name);

struct file_entry {
  std::string Name;          // the entry's own name, no folder part
  bool IsDirectory = false;  // a folder rather than a file
};

// Replaces `*entries` with the entries of a folder whose names match the last
// component of `pattern` ('*' any run, '?' one character, letters in either
// case), e.g. "Levels/*.epi" or "*.epi" in the working folder; never "." or
// "..". Sorted by name, so that every run sees the same order. false (and no
// entries) when the folder cannot be read.
bool ListFiles(const char* pattern, std::vector<file_entry>* entries);

// True when `name` (either separator) leads to a place inside the folder it
// is opened from: not empty, not absolute, and no ".." among its components.
// Names read from outside files are checked with it before they are opened.
bool StaysInsideFolder(const char* name);
