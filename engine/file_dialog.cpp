/*
 * Runs a file choice through the installed chooser or else the built-in one, then resets the input
 * whether the player accepted or cancelled.
 */
#include "engine/file_dialog.h"

#include "engine/game_system.h"

bool scripted_file_dialog::Choose(uint8_t kind, const char* title, const char* pattern, std::string* path) {
  // Recorded before the answers are looked at, so cancelled choices show up too.
  Requests.push_back(request{kind, title ? title : "", pattern ? pattern : ""});
  if (Answers.empty()) return false;
  const answer a = Answers.front();
  Answers.pop_front();
  if (!a.Accept) return false;
  *path = a.Path;
  return true;
}

bool ChooseFile(uint8_t kind, const char* title, const char* pattern, std::string* path) {
  if (!g_game_system) return false;
  game_system& sys = *g_game_system;
  file_dialog* chooser = sys.FileDialog ? sys.FileDialog : &sys.BuiltinFileDialog;
  const bool chosen = chooser->Choose(kind, title, pattern, path);
  sys.Input.ResetStates();
  return chosen;
}
