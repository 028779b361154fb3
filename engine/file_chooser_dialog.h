#pragma once
// The chooser that ChooseFile asks when no other is installed: the file
// chooser drawn over the whole screen and run by a loop of its own, as the
// system dialogs it stands in for did. It blocks until the player accepts or
// cancels, drawing and presenting a frame per pass (paced as every frame is),
// and takes events from the pump itself. It never calls into the widget
// system, since it runs inside a widget's proc while input is dispatched and
// a nested update could free that very widget. When it returns, the
// keyboard and mouse events still queued are dropped, and a close request
// or focus change it saw is put back for the main loop to act on: closing
// the window while the chooser is open cancels the choice and then ends the
// program as usual. The next choice starts in the folder the last one showed,
// or else in the current directory.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/file_dialog.h"

struct platform_event;

class file_chooser_dialog : public file_dialog {
 public:
  // The next event into `*e`, true when there was one; with `wait` it may
  // sleep until one comes.
  using event_source = std::function<bool(platform_event* e, bool wait)>;

  // Needs g_game_system (false without one): it draws through its video
  // system with its widget services' text and its input's cursor and bounds.
  bool Choose(uint8_t kind, const char* title, const char* pattern, std::string* path) override;

  event_source Events;     // null: the system's event pump (tests script it)
  std::string LastFolder;  // where the last choice ended; empty before the first
};
