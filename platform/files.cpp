#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Folds ASCII letters only and ignores the locale, so the bytes of a UTF-8 name outside ASCII must
// match exactly.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (FoldCase(*a) != FoldCase(*b)) return false;
  // The loop stops at the end of the shorter string; only when both end together are the names
  // equal, so "back" does not match "back1".
  return *a == *b;
}

bool Exists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a dangling link still counts as an existing name and keeps its
  // spelling.
  return lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` whose name equals `component` ignoring case; the
// smallest such name when several do, so that the choice is stable.
bool FindIgnoringCase(const std::string& folder, const std::string& component, std::string* found) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return false;
  bool any = false;
  while (const dirent* e = readdir(dir)) {
    if (!EqualIgnoringCase(e->d_name, component.c_str())) continue;
    // readdir promises no order, hence the comparison by bytes: of "back.ogg" and "Back.ogg" the
    // second is chosen, because 'B' sorts before 'b'.
    if (!any || std::strcmp(e->d_name, found->c_str()) < 0) *found = e->d_name;
    any = true;
  }
  closedir(dir);
  return any;
}

bool IsRegularWritable(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Root may open any file for writing; the game still treats a file that
  // nobody may write as read-only.
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// Letters and digits for a fresh name, from the system's random source (a
// mix of the clock, the process and a counter where it has none).
void FreshSuffix(char* out, size_t n) {
  static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[32];
  if (n > sizeof bytes) n = sizeof bytes;
  if (getrandom(bytes, n, GRND_NONBLOCK) != static_cast<ssize_t>(n)) {
    static uint64_t counter = 0;
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    uint64_t x = static_cast<uint64_t>(t.tv_nsec) ^ (static_cast<uint64_t>(t.tv_sec) << 20) ^
                 (static_cast<uint64_t>(getpid()) << 40) ^ (++counter * 0x9E3779B97F4A7C15ull);
    for (size_t i = 0; i < n; ++i) {
      x ^= x >> 33;
      x *= 0xFF51AFD7ED558CCDull;
      x ^= x >> 29;
      bytes[i] = static_cast<unsigned char>(x);
    }
  }
  for (size_t i = 0; i < n; ++i) out[i] = kAlphabet[bytes[i] % (sizeof kAlphabet - 1)];
}

}  // namespace

plain_file::~plain_file() {
  if (Descriptor >= 0) ::close(Descriptor);
}

bool plain_file::OpenExisting(const char* name) {
  // An object that is already open refuses, since overwriting Descriptor would leak the old one.
  if (Descriptor >= 0 || !name || !*name) return false;
  const std::string path = ResolvePath(name);
  int fd;
  do fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  // The test looks at the opened descriptor, not at the path again, so it judges the very file
  // that will be used.
  if (!IsRegularWritable(fd)) {
    ::close(fd);
    return false;
  }
  Descriptor = fd;
  return true;
}

bool plain_file::OpenReadOnly(const char* name) {
  if (Descriptor >= 0 || !name || !*name) return false;
  const std::string path = ResolvePath(name);
  int fd;
  do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st;
  // Unlike opening for writing, a read-only open succeeds on a folder, so the type has to be
  // checked here.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  Descriptor = fd;
  return true;
}

bool plain_file::Create(const char* name) {
  if (Descriptor >= 0 || !name || !*name) return false;
  const std::string path = ResolvePath(name);
  int fd;
  // Because the path was resolved, a file whose name differs only in case is truncated instead of
  // a second one appearing beside it. The process umask narrows the 0666.
  do fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  Descriptor = fd;
  return true;
}

bool plain_file::CreateFresh(const std::string& folder, const std::string& prefix, uint32_t mode, std::string* path) {
  if (Descriptor >= 0 || !path) return false;
  const std::string base = (folder.empty() ? std::string(".") : folder) + "/" + prefix;
  // A name taken meanwhile (a leftover, or someone else's) is passed over.
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[FRESH_SUFFIX_LENGTH];
    FreshSuffix(suffix, sizeof suffix);
    const std::string name = base + std::string(suffix, sizeof suffix);
    int fd;
    do fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    Descriptor = fd;
    SetMode(mode);
    *path = name;
    return true;
  }
  return false;
}

bool plain_file::Close() {
  if (Descriptor < 0) return false;
  const int fd = Descriptor;
  // Cleared before the close, so that even when close reports an error the destructor does not
  // close the same number again, which might by then belong to another file.
  Descriptor = -1;
  return ::close(fd) == 0;
}

bool plain_file::Read(void* buffer, uint32_t n, uint32_t* count) {
  uint32_t done = 0;
  bool ok = Descriptor >= 0 && (buffer || n == 0);
  while (ok && done < n) {
    // One call may bring less than asked: for n = 10, a read of 6 leaves done = 6 and the next
    // asks for 4 at buffer + 6.
    const ssize_t got = ::read(Descriptor, static_cast<char*>(buffer) + done, n - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
    } else if (got == 0) {
      break;  // end of the file
    } else {
      done += static_cast<uint32_t>(got);
    }
  }
  // Set on failure too: it holds the bytes that came before the error or the end, and 0 when the
  // file is not open.
  if (count) *count = done;
  return ok && done == n;
}

bool plain_file::Write(const void* buffer, uint32_t n) {
  if (Descriptor < 0 || (!buffer && n != 0)) return false;
  uint32_t done = 0;
  while (done < n) {
    const ssize_t put = ::write(Descriptor, static_cast<const char*>(buffer) + done, n - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (put == 0) return false;  // no room and no error: treat as a failed write
    done += static_cast<uint32_t>(put);
  }
  return true;
}

bool plain_file::Size(uint64_t* size) const {
  struct stat st;
  if (Descriptor < 0 || fstat(Descriptor, &st) != 0 || st.st_size < 0) return false;
  *size = static_cast<uint64_t>(st.st_size);
  return true;
}

bool plain_file::Tell(uint64_t* position) const {
  if (Descriptor < 0) return false;
  const off_t at = ::lseek(Descriptor, 0, SEEK_CUR);
  if (at < 0) return false;
  *position = static_cast<uint64_t>(at);
  return true;
}

bool plain_file::Seek(uint64_t position) {
  // off_t is signed, so a larger position would turn negative in the cast.
  if (Descriptor < 0 || position > static_cast<uint64_t>(INT64_MAX)) return false;
  return ::lseek(Descriptor, static_cast<off_t>(position), SEEK_SET) >= 0;
}

bool plain_file::Sync() {
  if (Descriptor < 0) return false;
  int r;
  do r = ::fsync(Descriptor);
  while (r != 0 && errno == EINTR);
  // Some file systems (pipes, certain virtual mounts) cannot sync; the data
  // is still written.
  return r == 0 || errno == EINVAL || errno == EROFS;
}

bool plain_file::SetMode(uint32_t mode) {
  if (Descriptor < 0) return false;
  int r;
  do r = ::fchmod(Descriptor, static_cast<mode_t>(mode & 07777));
  while (r != 0 && errno == EINTR);
  return r == 0;
}

std::string FoldSeparators(const char* name) {
  std::string out = name ? name : "";
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

// With "music/Back1.ogg" on disk, "Music\back1.ogg" folds to "Music/back1.ogg", which is absent as
// spelled. "Music" is then found as "music" in the current folder, and "back1.ogg" as "Back1.ogg"
// inside it.
std::string ResolvePath(const char* name) {
  const std::string folded = FoldSeparators(name);
  if (folded.empty() || Exists(folded)) return folded;

  std::string out;
  size_t at = 0;
  if (folded[0] == '/') {
    out = "/";
    at = 1;
  }
  // Below a missing component nothing can be found, so the rest is appended as given without
  // further searches.
  bool matching = true;  // false once a component matched nothing
  bool first = true;
  while (at <= folded.size()) {
    size_t end = folded.find('/', at);
    if (end == std::string::npos) end = folded.size();
    const std::string component = folded.substr(at, end - at);
    at = end + 1;
    // Doubled and trailing slashes give empty components; skipping them collapses "a//b" to "a/b".
    // A trailing slash is put back after the loop.
    if (component.empty()) continue;
    const std::string folder = out;  // the part resolved so far
    if (!first && out.back() != '/') out += '/';
    first = false;
    if (matching && component != "." && component != "..") {
      // An exact spelling wins over any other match, component by component.
      if (Exists(out + component)) {
        out += component;
        continue;
      }
      std::string found;
      if (FindIgnoringCase(folder, component, &found)) {
        out += found;
        continue;
      }
      matching = false;
    }
    out += component;
  }
  if (folded.back() == '/' && !out.empty() && out.back() != '/') out += '/';
  return out;
}

bool PathExists(const char* name) {
  struct stat st;
  // stat follows links, so a dangling link is reported as missing here although ResolvePath
  // accepts its name.
  return name && *name && stat(ResolvePath(name).c_str(), &st) == 0;
}

bool IsDirectory(const char* name) {
  struct stat st;
  return name && *name && stat(ResolvePath(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsWritableFile(const char* name) {
  struct stat st;
  return name && *name && stat(ResolvePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

std::string ExecutablePath() {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", &buffer[0], buffer.size());
    if (n < 0) return std::string();
    // readlink neither terminates its result nor reports truncation. A completely filled buffer
    // may hold a cut path, so only a shorter result is trusted; otherwise the buffer doubles, up
    // to 1 MiB.
    if (static_cast<size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<size_t>(n));
      return buffer;
    }
    if (buffer.size() >= (1u << 20)) return std::string();
    buffer.resize(buffer.size() * 2);
  }
}

std::string ExecutableDirectory() {
  std::string path = ExecutablePath();
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  // A program directly in the root keeps the slash: "/game" gives "/", not an empty string, which
  // would mean failure.
  path.resize(slash == 0 ? 1 : slash);
  return path;
}

std::string GetCurrentDirectory() {
  std::string buffer(256, '\0');
  for (;;) {
    if (getcwd(&buffer[0], buffer.size())) {
      buffer.resize(std::strlen(buffer.c_str()));
      return buffer;
    }
    if (errno != ERANGE || buffer.size() >= (1u << 20)) return std::string();
    buffer.resize(buffer.size() * 2);
  }
}

bool SetCurrentDirectory(const char* name) {
  if (!name || !*name) return false;
  return chdir(ResolvePath(name).c_str()) == 0;
}

bool MatchWildcard(const char* pattern, const char* name) {
  // Iterative glob with one back-tracking point: the latest '*'.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern && (*pattern == '?' || FoldCase(*pattern) == FoldCase(*name))) {
      ++pattern;
      ++name;
    } else if (star) {
      // On a mismatch the latest '*' swallows one more character and matching restarts behind it.
      // "*.epi" on "a.b.epi" fails at the first dot, where 'e' meets 'b', then succeeds from the
      // second. Earlier stars need no retry, as the latest can absorb whatever they would.
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

bool ListDirectory(const char* pattern, std::vector<directory_entry>* entries) {
  entries->clear();
  const std::string folded = FoldSeparators(pattern);
  const size_t slash = folded.rfind('/');
  std::string folder = slash == std::string::npos ? std::string(".") : folded.substr(0, slash);
  if (folder.empty()) folder = "/";
  const std::string mask = slash == std::string::npos ? folded : folded.substr(slash + 1);
  const std::string resolved = ResolvePath(folder.c_str());

  DIR* dir = opendir(resolved.c_str());
  if (!dir) return false;
  while (const dirent* e = readdir(dir)) {
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
    if (!MatchWildcard(mask.c_str(), e->d_name)) continue;
    directory_entry entry;
    entry.Name = e->d_name;
    struct stat st;
    const std::string full = resolved + "/" + entry.Name;
    // A link to a folder counts as a folder; an entry that stat cannot reach is still listed, as a
    // non-folder.
    entry.IsDirectory = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    entries->push_back(std::move(entry));
  }
  closedir(dir);
  std::sort(entries->begin(), entries->end(),
            [](const directory_entry& a, const directory_entry& b) { return a.Name < b.Name; });
  return true;
}

bool FollowLinks(const char* name, std::string* final_name) {
  if (!name || !*name || !final_name) return false;
  // The kernel's own limit on links followed in one lookup.
  constexpr int kMaxLinks = 40;
  std::string path = ResolvePath(name);
  // The bound is inclusive because the last pass only looks: after 40 links followed, pass 40 may
  // still find the chain's end.
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *final_name = path;
      return true;
    }
    // For a link, st_size is the target's length; the extra byte lets a complete read come back
    // shorter than the buffer. Where the size is given as 0, 256 is the first guess.
    std::string target(st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 256, '\0');
    ssize_t n;
    for (;;) {
      n = readlink(path.c_str(), &target[0], target.size());
      if (n < 0) return false;
      if (static_cast<size_t>(n) < target.size()) break;
      if (target.size() >= (1u << 16)) return false;
      target.resize(target.size() * 2);
    }
    target.resize(static_cast<size_t>(n));
    if (target.empty()) return false;
    // A relative target starts from the link's folder: "Saves/current" naming "slot1" becomes
    // "Saves/slot1".
    if (target[0] != '/') {
      const size_t slash = path.rfind('/');
      if (slash != std::string::npos) target = path.substr(0, slash + 1) + target;
    }
    path = target;
  }
  return false;
}

bool GetFileMode(const char* name, uint32_t* mode) {
  struct stat st;
  if (!name || !*name || !mode || stat(ResolvePath(name).c_str(), &st) != 0) return false;
  *mode = static_cast<uint32_t>(st.st_mode & 07777);
  return true;
}

uint32_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666u & ~static_cast<uint32_t>(mask);
}

size_t RemoveLeftovers(const std::string& folder, const std::string& prefix, size_t suffix_length) {
  const std::string dir_name = folder.empty() ? std::string(".") : folder;
  DIR* dir = opendir(dir_name.c_str());
  if (!dir) return 0;
  std::vector<std::string> names;
  while (const dirent* e = readdir(dir)) {
    const size_t length = std::strlen(e->d_name);
    if (length == prefix.size() + suffix_length && std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0)
      names.push_back(e->d_name);
  }
  closedir(dir);
  size_t removed = 0;
  for (const std::string& name : names) {
    const std::string path = dir_name + "/" + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

bool RemoveExactly(const std::string& path) { return !path.empty() && ::unlink(path.c_str()) == 0; }

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

bool RenameFile(const char* from, const char* to) {
  if (!from || !*from || !to || !*to) return false;
  return std::rename(ResolvePath(from).c_str(), ResolvePath(to).c_str()) == 0;
}

bool RemoveFile(const char* name) {
  if (!name || !*name) return false;
  // unlink removes a symbolic link itself, not the file it names.
  return ::unlink(ResolvePath(name).c_str()) == 0;
}
