#pragma once
// What the built-in file chooser knows, apart from how it is drawn and from
// the loop that runs it: the folder shown (an absolute path kept here, since
// the chooser never changes the process's current directory), its rows, the
// selected row, the first row in view, the typed name and the outcome. The
// rows are ".." (except at "/"), then the folders, then the files that match
// the pattern, each group in case-insensitive order. Every step is a plain
// call with its inputs (a row, a scan code, typed text, a click's time), so
// the whole behaviour can be driven without a window.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input_system.h"

enum chooser_outcome : uint8_t {
  CHOOSER_OPEN = 0,      // still choosing
  CHOOSER_ACCEPTED = 1,  // `file_chooser::Path` holds the choice
  CHOOSER_CANCELLED = 2,
};

// The short notes the chooser gives the player (its view words them in the
// game's language).
enum chooser_message : uint8_t {
  CHOOSER_MESSAGE_NONE = 0,
  CHOOSER_MESSAGE_UNREADABLE,  // the folder cannot be read
  CHOOSER_MESSAGE_NO_NAME,     // Enter with no name typed
  CHOOSER_MESSAGE_NO_FILE,     // Open: the typed name is no existing file
  CHOOSER_MESSAGE_NO_FOLDER,   // the typed name ends in '/' but is no folder
  CHOOSER_MESSAGE_COUNT,
};

struct chooser_row {
  std::string Name;  // the entry's own name; ".." for the way up
  bool IsFolder = false;
};

class file_chooser {
 public:
  static constexpr size_t kMaxTyped = 255;         // bytes of the typed name
  static constexpr uint32_t kDoubleClickMs = 500;  // second click on a file within this accepts
  static constexpr int32_t kRowsPerNotch = 3;      // wheel scrolling (120 units a notch)

  // Starts a choice of kind FILE_DIALOG_OPEN or FILE_DIALOG_SAVE among the
  // files matching `pattern` (null or empty: every file) in `folder`
  // (absolute). A folder that cannot be read is still shown, with only "..",
  // and a message.
  void Start(uint8_t kind, const std::string& folder, const char* pattern);

  // Shows `folder` (absolute; "." and ".." parts are taken out) with nothing
  // selected and the view at the top. False, with nothing changed but the
  // message, when it cannot be read.
  bool ShowFolder(const std::string& folder);
  // The folder above the one shown (after ".."), or the first one further
  // up that can be read.
  void GoUp();

  // Selects `row` (clamped to the rows; -1 for none) and scrolls it into
  // view; a file's name becomes the typed name.
  void Select(int32_t row);
  // The selection moved by `delta` rows, clamped; from no selection, down
  // starts at the first row and up at the last.
  void MoveSelection(int32_t delta);
  // The view moved by `rows` (positive: down), clamped; the selection stays.
  void Scroll(int32_t rows);
  // The wheel turned by `units` (positive: away from the player, up the list).
  void Wheel(int32_t units);
  // Rows that fit the list (at least 1); the view is clamped again.
  void SetVisibleRows(int32_t rows);

  // A left click on `row` at `now_ms`: a folder is entered; a file is
  // selected, and accepted when it is the second click on it within
  // kDoubleClickMs. Outside the rows: nothing.
  void ClickRow(int32_t row, uint32_t now_ms);
  // A key pressed (scan code): Escape cancels, Enter accepts, the arrows,
  // Page Up/Down, Home and End move the selection, Backspace deletes the
  // last typed character. False for any other key.
  bool Key(uint8_t scan_code);
  // Adds the typed characters (UTF-8) that may stand in a name (see
  // ChooserCharacterAllowed); others are dropped, and so is a malformed
  // sequence and a character that would make the name longer than kMaxTyped
  // bytes (never a part of one). Typing ends the list selection (Enter then
  // takes the name).
  void Type(const char* text);
  // Deletes the last character of the typed name (a whole UTF-8 sequence).
  void Backspace();
  // Enter: a selected folder is entered; otherwise the typed name is taken
  // relative to the folder shown (or as it stands when it begins with '/').
  // A name of a folder shows that folder; an empty name, a name ending in
  // '/', and for Open a name that is no existing file only leave a message;
  // anything else is accepted, with its absolute path in `Path`.
  void Accept();
  void Cancel() { Outcome = CHOOSER_CANCELLED; }

  const std::vector<chooser_row>& Rows() const { return Entries; }
  int32_t RowCount() const { return static_cast<int32_t>(Entries.size()); }

  uint8_t Kind = 0;                        // FILE_DIALOG_OPEN or FILE_DIALOG_SAVE
  std::string Pattern = "*";               // which files are listed
  std::string Folder = "/";                // absolute, no trailing '/' except for "/" itself
  std::string Typed;                       // the name field
  uint8_t Message = CHOOSER_MESSAGE_NONE;  // a note for the player
  std::string Path;                        // the accepted choice (absolute)
  uint8_t Outcome = CHOOSER_OPEN;
  int32_t Selected = -1;  // row index; -1 none
  int32_t Top = 0;        // first row in view
  int32_t VisibleRows = 1;

 private:
  void KeepInView();
  void ClampView();

  std::vector<chooser_row> Entries;
  int32_t LastClickRow = -1;
  uint32_t LastClickMs = 0;
};

// Whether the character `code` may be typed into the name field: any
// printable one ('/' separating folders), but no control character and no
// '\\', which the game's files read as a separator too.
bool ChooserCharacterAllowed(uint32_t code);
// Whether `name` is what typing can make: whole UTF-8 of allowed characters.
bool ChooserNameTypable(const std::string& name);
// `name` taken relative to `folder` (absolute) unless it begins with '/',
// with empty, "." and ".." parts worked out; always absolute, never ending
// in '/' except for "/" itself.
std::string ChooserJoinPath(const std::string& folder, const std::string& name);
// The order of rows within a group: ASCII letters compared without case,
// then byte by byte so that every run sees the same order.
bool ChooserNameLess(const std::string& a, const std::string& b);
