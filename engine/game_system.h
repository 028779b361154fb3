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
#include "engine/file_chooser_dialog.h"
#include "engine/file_dialog.h"
#include "engine/game_config.h"
#include "engine/input_system.h"
#include "engine/loading_dialog.h"
#include "engine/sync_counter.h"
#include "engine/text_strings.h"
#include "engine/video_system.h"
#include "engine/widget_system.h"
#include "platform/window.h"

class game_system {
 public:
  game_system();
  game_system(const game_system&) = delete;
  game_system& operator=(const game_system&) = delete;

  // Starts every engine service in order: folder, settings, log, texts, the
  // graphics check, window, video, input, audio. 0, or 255 at the first step
  // that fails (nothing before it is undone). A failed audio start is no
  // failure: the game runs silent.
  uint8_t Init();
  // One engine frame: input, widgets, drawing (or a reset of a lost device).
  // Does nothing while the application is inactive.
  void Frame();
  // After a frame that could not begin: resets a lost drawing device when it
  // can be, and hands it the pointer image again.
  void RecoverVideo();
  // Saves "system.ini" in the executable's folder and stops the services. 0.
  uint8_t Deinit();
  // Creates and shows the main window at the configured size. 0 or 255.
  uint8_t CreateMainWindow();
  // The main window's end: it leaves the screen at once, the main loop stops
  // at its next pass and shutdown follows (the player sees no frozen window
  // while the sounds fade); the window itself goes once the drawing device
  // is gone.
  void DestroyMainWindow();

  // Empties `TextStrings` and loads the table of the configured language.
  // 0, or 255 when the program has no table for it.
  uint8_t LoadTextStrings();
  // Logs the graphics runtime's version and asks whether to go on when it is
  // too old: 0 to go on, 255 to end start-up.
  uint8_t CheckDirectXVersion();

  window Window;                   // the main window; not open until CreateMainWindow
  game_config Config;              // the settings of "system.ini"
  std::string ExeDirectory;        // directory of the executable, no trailing separator
  uint8_t Active = 1;              // 1 while the application is active
  sync_counter_list SyncCounters;  // the program's fixed-rate clocks; empty at construction
  text_strings TextStrings;        // interface texts of the configured language
  console Console;                 // the log
  video_system Video;              // the drawing device, the sprite and the screen size
  input_system Input;              // keyboard and mouse states, cursor and wheel
  loading_dialog LoadingDialog;    // the start-up progress panel
  audio_system Audio;              // sound effects and music
  widget_system Widgets;           // every interface element of every screen

  // The program's path as the system reports it; empty: the running
  // executable's (tests point it elsewhere).
  std::string ExecutablePathOverride;
  // The 32 x 32 pointer image (ARGB), handed to the device again after a
  // reset; set by the shell, not owned; null for none.
  const uint32_t* CursorImage = nullptr;
  uint8_t QuitRequested = 0;  // 1 once the main window was destroyed
  // The chooser that ChooseFile asks; not owned; null: the built-in one.
  file_dialog* FileDialog = nullptr;
  file_chooser_dialog BuiltinFileDialog;  // the chooser drawn by the game itself

  // Why start-up could not go on: the step and, where there is one, the
  // file, in words for the player. The step that fails notes it (the first
  // note counts); the program prints it as it ends. Empty while nothing failed.
  std::string StartupFailure;
  void NoteStartupFailure(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // A failure the player must hear of though the program goes on or ends in
  // order (a file that could not be saved): logged at level 0 and printed on
  // stderr as one line. Counted in FailuresReported.
  void ReportFailure(const char* format, ...) __attribute__((format(printf, 2, 3)));
  uint32_t FailuresReported = 0;
};

// The directory part of an executable path: every '"' dropped, cut at the
// last '/' (or '\\'). Empty when the separator is missing or first.
std::string ExecutableDirectoryOf(const std::string& path);

// The engine object of the running program; null until the entry point sets it.
extern game_system* g_game_system;

// The resource id of a language's text table, or 0 for a language without one.
int TextStringsResourceId(int32_t language);
