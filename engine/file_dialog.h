#pragma once
// The modal choice of a file by name, as the level editor's Save and Load
// ask for one. A choice blocks: it runs until the player accepts a name or
// cancels, with no game frame in between. Whatever the chooser did with the
// keyboard and mouse stays inside it: on return every key and button reads
// up and the input gathered meanwhile is dropped, so the Escape that closed
// the chooser does not also reach the screen that opened it. The chooser
// never changes the current directory.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

enum file_dialog_kind : uint8_t {
  FILE_DIALOG_OPEN = 0,  // an existing file to read
  FILE_DIALOG_SAVE = 1,  // a file to write; the name may be new
};

class file_dialog {
 public:
  virtual ~file_dialog() = default;
  // Asks for a file matching `pattern` (such as "*.lev") under `title`. True
  // with the chosen path in `*path` (absolute, or relative to the current
  // directory); false when the player cancelled (`*path` is then untouched).
  virtual bool Choose(uint8_t kind, const char* title, const char* pattern, std::string* path) = 0;
};

// The stand-in that tests install: answers queued by the test, one per
// choice (an empty queue cancels), and a record of what was asked.
class scripted_file_dialog : public file_dialog {
 public:
  struct request {
    uint8_t Kind;
    std::string Title;
    std::string Pattern;
  };
  // The next choice returns `path`.
  void Answer(const std::string& path) { Answers.push_back(answer{true, path}); }
  // The next choice is cancelled.
  void Cancel() { Answers.push_back(answer{false, std::string()}); }
  bool Choose(uint8_t kind, const char* title, const char* pattern, std::string* path) override;

  std::vector<request> Requests;  // every choice asked for, oldest first

 private:
  struct answer {
    bool Accept;
    std::string Path;
  };
  std::deque<answer> Answers;
};

// Asks the engine's chooser (`game_system::FileDialog`, else the built-in
// one) and then puts the input back as the header says: every key and button
// up, the gathered input dropped. The result as file_dialog::Choose.
bool ChooseFile(uint8_t kind, const char* title, const char* pattern, std::string* path);
