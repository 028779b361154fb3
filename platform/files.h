#pragma once
// Plain files and folders of the host system, in the terms the game uses.
// The game's names come from a case-insensitive system with '\\' separators
// ("Music\back1.ogg", "Levels\*.epi"): every name handed to this layer has its
// backslashes folded to '/', and a path that does not exist exactly is matched
// case-insensitively, one component at a time. A `plain_file` owns one open
// descriptor; reads and writes loop over interruptions and short counts, so a
// short result always means the end of the file or a real error.
#include <cstdint>
#include <string>
#include <vector>

class plain_file {
 public:
  plain_file() = default;
  ~plain_file();  // closes a file still open, ignoring the result
  plain_file(const plain_file&) = delete;
  plain_file& operator=(const plain_file&) = delete;

  // Opens an existing regular file for reading and writing. False when it is
  // missing, a folder, or not writable (no write bit for anyone, read-only
  // medium): the game treats such a file as absent.
  bool OpenExisting(const char* name);
  // Opens an existing regular file for reading only. False when missing.
  bool OpenReadOnly(const char* name);
  // Creates the file, or truncates an existing one, for reading and writing.
  bool Create(const char* name);
  // Creates a new regular file `folder` + "/" + `prefix` + FRESH_SUFFIX_LENGTH
  // random letters and digits, for reading and writing, and then gives it the
  // permission bits `mode` (a file system without them keeps its own). Never
  // opens a name that exists and never follows a link; names are taken
  // exactly as given (no case matching). False when no fresh name could be
  // made; `*path` receives the name of the file made.
  bool CreateFresh(const std::string& folder, const std::string& prefix, uint32_t mode, std::string* path);
  // Closes the descriptor; false when it was not open or close reported an error.
  bool Close();
  bool IsOpen() const { return Descriptor >= 0; }

  // Reads up to n bytes at the position; `*count` (when given) receives the
  // bytes that came. True only when all n came.
  bool Read(void* buffer, uint32_t n, uint32_t* count);
  // Writes all n bytes at the position; false on any error or short write.
  bool Write(const void* buffer, uint32_t n);
  // The file's size in bytes; false when unknown.
  bool Size(uint64_t* size) const;
  // The current position in bytes; false when unknown.
  bool Tell(uint64_t* position) const;
  // Sets the absolute position (past the end is allowed); false on failure.
  bool Seek(uint64_t position);
  // Forces written data to the medium; false on failure.
  bool Sync();
  // Sets the permission bits (the lowest twelve of `mode`); false on failure.
  bool SetMode(uint32_t mode);

 private:
  int Descriptor = -1;
};

// `name` with every '\\' turned into '/'.
std::string FoldSeparators(const char* name);

// The path under which `name` is found: the folded name when it exists as
// given, else each component matched case-insensitively (ASCII letters). The
// components that match nothing are kept as given, so the result also serves
// to create a file in a folder whose case differs.
std::string ResolvePath(const char* name);

// True when the resolved name exists (file or folder).
bool PathExists(const char* name);
// True when the resolved name is a folder.
bool IsDirectory(const char* name);
// True when the resolved name is a regular file that someone may write
// (the same test that opening for reading applies).
bool IsWritableFile(const char* name);

// The full path of the running program (from /proc/self/exe); empty on failure.
std::string ExecutablePath();
// The folder of the running program, without a trailing '/'; empty on failure.
std::string ExecutableDirectory();

// The current working folder; empty on failure.
std::string GetCurrentDirectory();
// Changes the working folder (name resolved as above); false on failure.
bool SetCurrentDirectory(const char* name);

struct directory_entry {
  std::string Name;  // the entry's own name, no folder part
  bool IsDirectory = false;
};

// The entries of a folder whose names match the last component of `pattern`
// ('*' any run, '?' one character, letters in either case), e.g.
// "Levels/*.epi" or "*" for the current folder. "." and ".." are never listed.
// Sorted by name so that every run sees the same order. False when the folder
// cannot be read.
bool ListDirectory(const char* pattern, std::vector<directory_entry>* entries);

// True when `name` matches the wildcard `pattern` ignoring ASCII case.
bool MatchWildcard(const char* pattern, const char* name);

// The file that `name` finally stands for: while the name is a symbolic link,
// it is replaced by what the link names (taken from the link's own folder
// when relative). A name that is no link, or that names nothing (a dangling
// link's end), ends the chain. False for a chain of more than 40 links (a
// loop) or a link that cannot be read.
bool FollowLinks(const char* name, std::string* final_name);
// The permission bits (lowest twelve) of the file that the resolved name
// stands for; false when there is none.
bool GetFileMode(const char* name, uint32_t* mode);

// The permission bits a new file gets by default: 0666 less the process's mask.
uint32_t NewFileMode();

// How many random characters `plain_file::CreateFresh` puts after its prefix.
constexpr size_t FRESH_SUFFIX_LENGTH = 6;
// Removes the entries of `folder` named `prefix` followed by exactly
// `suffix_length` more bytes that are files or links (a link itself, never
// what it names; folders stay). Names are matched exactly. The number removed.
size_t RemoveLeftovers(const std::string& folder, const std::string& prefix, size_t suffix_length);
// Removes exactly this name (no case matching; a link itself); false when
// nothing was removed.
bool RemoveExactly(const std::string& path);

// Lets a write beyond the process's file-size limit fail as a write error
// (EFBIG) instead of ending the program with SIGXFSZ.
void IgnoreFileSizeSignal();

// Renames `from` to `to`, replacing `to` atomically when it exists.
bool RenameFile(const char* from, const char* to);
// Removes a plain file; false when it could not be removed.
bool RemoveFile(const char* name);
