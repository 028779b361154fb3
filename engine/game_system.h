#pragma once
// The one engine object: it owns every engine service as a member, in the
// order below (construction runs in that order, destruction in reverse).
// Constructing it starts nothing: no file, window or device is touched, so
// tests may build one and point `g_game_system` at it. Everything else reaches
// the services through `g_game_system`, which may be null (tests): guard it.
#include <cstdint>
#include <string>

#include "engine/audio_system.h"
#include "engine/console.h"
#include "engine/game_config.h"
#include "engine/input_system.h"
#include "engine/loading_dialog.h"
#include "engine/sync_counter.h"
#include "engine/text_strings.h"
#include "engine/video_system.h"
#include "engine/widget_system.h"

class game_system {
 public:
  game_system();
  game_system(const game_system&) = delete;
  game_system& operator=(const game_system&) = delete;

  // Empties `TextStrings` and loads the table of the configured language.
  // 0, or 255 when the program has no table for it.
  uint8_t LoadTextStrings();
  // Logs the graphics runtime's version and asks whether to go on when it is
  // too old: 0 to go on, 255 to end start-up.
  uint8_t CheckDirectXVersion();

  // Instance and Window come here with the main window.
  game_config Config;        // the settings of "system.ini"
  std::string ExeDirectory;  // directory of the executable, no trailing separator
  uint8_t Active = 1;        // 1 while the application is active
  sync_counter_list SyncCounters;  // the program's fixed-rate clocks; empty at construction
  text_strings TextStrings;  // interface texts of the configured language
  console Console;           // the log
  video_system Video;        // the drawing device, the sprite and the screen size
  input_system Input;        // keyboard and mouse states, cursor and wheel
  loading_dialog LoadingDialog;  // the start-up progress panel
  audio_system Audio;        // sound effects and music
  widget_system Widgets;     // every interface element of every screen
};

// The engine object of the running program; null until the entry point sets it.
extern game_system* g_game_system;

// The resource id of a language's text table, or 0 for a language without one.
int TextStringsResourceId(int32_t language);
