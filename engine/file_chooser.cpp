#include "engine/file_chooser.h"

#include <algorithm>
#include <cstring>

#include "engine/file_dialog.h"
#include "engine/text_convert.h"
#include "platform/files.h"

namespace {
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

bool ByGroupThenName(const chooser_row& a, const chooser_row& b) {
  if (a.IsFolder != b.IsFolder) return a.IsFolder;
  return ChooserNameLess(a.Name, b.Name);
}
}  // namespace

bool ChooserCharacterAllowed(uint32_t code) {
  const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
  return !control && code != '\\' && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

bool ChooserNameTypable(const std::string& name) {
  for (size_t i = 0; i < name.size();) {
    uint32_t code = 0;
    if (!NextUtf8(name.data(), name.size(), &i, &code) || !ChooserCharacterAllowed(code)) return false;
  }
  return true;
}

bool ChooserNameLess(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char x = Lower(a[i]), y = Lower(b[i]);
    // Compared as unsigned, so bytes of UTF-8 sequences sort after ASCII whether or not char is
    // signed.
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Names equal but for case still need a fixed order, as std::sort is not stable: "A" comes
  // before "a".
  return a < b;
}

std::string ChooserJoinPath(const std::string& folder, const std::string& name) {
  const std::string whole = !name.empty() && name[0] == '/' ? name : folder + "/" + name;
  // Parts act as a stack: "/a/b" with "../c" pushes a and b, pops b and pushes c, giving "/a/c". A
  // ".." with nothing left to pop is dropped, so the path cannot climb above "/".
  std::vector<std::string> parts;
  size_t at = 0;
  while (at <= whole.size()) {
    size_t end = whole.find('/', at);
    if (end == std::string::npos) end = whole.size();
    const std::string part = whole.substr(at, end - at);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  if (parts.empty()) return "/";
  std::string out;
  for (const std::string& p : parts) out += "/" + p;
  return out;
}

void file_chooser::Start(uint8_t kind, const std::string& folder, const char* pattern) {
  Kind = kind;
  Pattern = pattern && *pattern ? pattern : "*";
  Typed.clear();
  Message = CHOOSER_MESSAGE_NONE;
  Path.clear();
  Outcome = CHOOSER_OPEN;
  if (ShowFolder(folder)) return;
  // Still a place to leave from: the way up, where there is one.
  Folder = ChooserJoinPath("/", folder);
  Entries.clear();
  if (Folder != "/") Entries.push_back(chooser_row{"..", true});
  Selected = -1;
  Top = 0;
}

bool file_chooser::ShowFolder(const std::string& folder) {
  // The spelling on disk, so that a folder typed in another case shows as it is.
  const std::string target = ResolvePath(ChooserJoinPath("/", folder).c_str());
  std::vector<directory_entry> found;
  const std::string all = target == "/" ? "/*" : target + "/*";
  if (!ListDirectory(all.c_str(), &found)) {
    Message = CHOOSER_MESSAGE_UNREADABLE;
    return false;
  }
  std::vector<chooser_row> rows;
  for (const directory_entry& e : found)
    if (e.IsDirectory || MatchWildcard(Pattern.c_str(), e.Name.c_str()))
      rows.push_back(chooser_row{e.Name, e.IsDirectory});
  std::sort(rows.begin(), rows.end(), ByGroupThenName);
  if (target != "/") rows.insert(rows.begin(), chooser_row{"..", true});
  Entries.swap(rows);
  Folder = target;
  Message = CHOOSER_MESSAGE_NONE;
  Selected = -1;
  Top = 0;
  LastClickRow = -1;
  return true;
}

void file_chooser::GoUp() {
  if (Folder == "/") return;
  // Taken before ShowFolder replaces Folder: "/a/b" gives "b".
  const std::string left = Folder.substr(Folder.rfind('/') + 1);
  // Up past folders that cannot be read (or are gone) to the first that can.
  std::string up = ChooserJoinPath(Folder, "..");
  while (!ShowFolder(up)) {
    // The parent of "/" is "/" again, so without this stop an unreadable root would loop for ever.
    if (up == "/") return;
    up = ChooserJoinPath(up, "..");
  }
  // Back where the player came from: the folder just left is selected.
  for (int32_t i = 0; i < RowCount(); ++i)
    if (Entries[i].IsFolder && Entries[i].Name == left) {
      Selected = i;
      KeepInView();
      break;
    }
}

void file_chooser::Select(int32_t row) {
  // An empty list gives -1 even for row 0, so Home and End do nothing harmful there.
  Selected = row < 0 || Entries.empty() ? -1 : Clamp(row, 0, RowCount() - 1);
  if (Selected < 0) return;
  if (!Entries[Selected].IsFolder) Typed = Entries[Selected].Name.substr(0, kMaxTyped);
  KeepInView();
}

void file_chooser::MoveSelection(int32_t delta) {
  if (Entries.empty() || delta == 0) return;
  if (Selected < 0)
    Select(delta > 0 ? 0 : RowCount() - 1);
  else
    Select(Clamp(Selected + delta, 0, RowCount() - 1));
}

void file_chooser::Scroll(int32_t rows) {
  Top += rows;
  ClampView();
}

// Multiplying first keeps parts of a notch: 120 units scroll by -3 rows, 40 units by -1.
void file_chooser::Wheel(int32_t units) { Scroll(-units * kRowsPerNotch / 120); }

void file_chooser::SetVisibleRows(int32_t rows) {
  VisibleRows = rows < 1 ? 1 : rows;
  KeepInView();
}

void file_chooser::KeepInView() {
  if (Selected >= 0) {
    if (Selected < Top) Top = Selected;
    // Scrolls just far enough to make the selection the last row in view: row 12 with 10 visible
    // rows gives Top 3.
    if (Selected >= Top + VisibleRows) Top = Selected - VisibleRows + 1;
  }
  ClampView();
}

void file_chooser::ClampView() {
  // With 25 rows and 10 visible the last Top is 15; a list that fits stays at 0.
  const int32_t last_top = RowCount() > VisibleRows ? RowCount() - VisibleRows : 0;
  Top = Clamp(Top, 0, last_top);
}

void file_chooser::ClickRow(int32_t row, uint32_t now_ms) {
  if (row < 0 || row >= RowCount()) return;
  const chooser_row& r = Entries[row];
  if (r.IsFolder) {
    if (r.Name == "..")
      GoUp();
    else
      ShowFolder(ChooserJoinPath(Folder, r.Name));
    // Leave at once: r refers into Entries, which ShowFolder may have replaced.
    return;
  }
  // The unsigned difference survives a wrap of the clock: from 0xFFFFFF00 to 0x64 is 356 ms, still
  // a double click.
  const bool second = row == LastClickRow && now_ms - LastClickMs <= kDoubleClickMs;
  Select(row);
  LastClickRow = row;
  LastClickMs = now_ms;
  if (second) {
    // Forgets the pair, so that if Accept only leaves a message, a third click starts a new one.
    LastClickRow = -1;
    Accept();
  }
}

bool file_chooser::Key(uint8_t scan_code) {
  switch (scan_code) {
    case SCAN_ESCAPE: Cancel(); return true;
    case SCAN_ENTER:
    case SCAN_PAD_ENTER: Accept(); return true;
    case SCAN_UP: MoveSelection(-1); return true;
    case SCAN_DOWN: MoveSelection(1); return true;
    case SCAN_PAGE_UP: MoveSelection(-VisibleRows); return true;
    case SCAN_PAGE_DOWN: MoveSelection(VisibleRows); return true;
    case SCAN_HOME: Select(0); return true;
    case SCAN_END: Select(RowCount() - 1); return true;
    case SCAN_BACKSPACE: Backspace(); return true;
    default: return false;
  }
}

void file_chooser::Type(const char* text) {
  if (!text) return;
  bool typed = false;
  const size_t size = std::strlen(text);
  for (size_t i = 0; i < size;) {
    const size_t start = i;
    uint32_t code = 0;
    const bool whole = NextUtf8(text, size, &i, &code);
    if (!whole || !ChooserCharacterAllowed(code) || Typed.size() + (i - start) > kMaxTyped) continue;
    Typed.append(text + start, i - start);
    typed = true;
  }
  if (typed) Selected = -1;
}

void file_chooser::Backspace() {
  if (Typed.empty()) return;
  // A name taken from the list may hold any character: its UTF-8 goes whole.
  while (Typed.size() > 1 && (static_cast<unsigned char>(Typed.back()) & 0xC0) == 0x80) Typed.pop_back();
  Typed.pop_back();
  Selected = -1;
}

void file_chooser::Accept() {
  if (Selected >= 0 && Entries[Selected].IsFolder) {
    ClickRow(Selected, 0);
    return;
  }
  if (Typed.empty()) {
    Message = CHOOSER_MESSAGE_NO_NAME;
    return;
  }
  const std::string path = ChooserJoinPath(Folder, Typed);
  if (IsDirectory(path.c_str())) {
    if (ShowFolder(path)) Typed.clear();
    return;
  }
  if (Typed.back() == '/') {
    Message = CHOOSER_MESSAGE_NO_FOLDER;
    return;
  }
  if (Kind == FILE_DIALOG_OPEN && !PathExists(path.c_str())) {
    Message = CHOOSER_MESSAGE_NO_FILE;
    return;
  }
  Path = Kind == FILE_DIALOG_OPEN ? ResolvePath(path.c_str()) : path;
  Outcome = CHOOSER_ACCEPTED;
}
