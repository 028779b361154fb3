#pragma once
// The program from its entry to its end: the single-instance lock, the engine
// object and the game above it with their start-ups, the main loop and the
// shutdown in order. While the application is active the loop drains the
// system's events and runs one engine frame and one game frame back to back;
// while it is inactive it sleeps until the next event. The main window's end
// (its close box or the exit screen) ends the loop, and shutdown writes
// "system.ini" (and whatever the game saves). The engine knows the game only
// through the table of hooks that the program's main file fills in. The real
// program and end-to-end tests run the same loop; tests bound it by passes and
// script it through the options.
#include <cstdint>
#include <functional>
#include <string>

class input_source;
class time_source;
struct platform_event;

// The name of the lock that keeps a second copy from running.
constexpr const char* PROGRAM_LOCK_NAME = "MmcwdFfaanz";

struct program_options {
  const char* LockName = PROGRAM_LOCK_NAME;
  // The executable path the engine starts from (its folder is the game
  // directory); empty: the running program's.
  std::string ExecutablePath;
  input_source* Input = nullptr;  // scripted keyboard and mouse; null: the real ones
  time_source* Clock = nullptr;   // installed for the run; null: the clock in place
  // Passes of the main loop before the window is closed as by its close box;
  // 0: until the window is closed.
  uint64_t MaxPasses = 0;
  // Called at the start of each pass with its number (0 first), before the events.
  std::function<void(uint64_t pass)> BeforePass;
  // While inactive: sleep until an event (the program) or only poll (tests,
  // whose activation events come from BeforePass).
  bool WaitWhileInactive = true;
  uint32_t ShutdownWait = 2000;  // milliseconds the game lets the sounds fade
  // Called as that wait begins (only with audio on); empty: nothing.
  std::function<void()> AtShutdownWait;
};

// The game above the engine, as the loop calls it. Every entry is called only
// while the engine object exists (`g_game_system` set); a null entry is
// skipped.
struct program_hooks {
  // Makes the game object once the engine has started, taking what it needs
  // of the options (the shutdown wait). false when it cannot be had.
  bool (*Create)(const program_options& options);
  // Starts the game: 0, or nonzero to end the run unsaved.
  uint8_t (*Init)();
  // One game frame, after each engine frame.
  void (*Frame)();
  // The application became active (1) or inactive (0); also before Init.
  void (*Activate)(uint8_t active);
  // Shuts a started game down (it saves what it keeps). After a normal run only.
  void (*Deinit)();
  // Frees the game object, also after a failed start; nothing when there is none.
  void (*Destroy)();
};

enum program_outcome : uint8_t {
  PROGRAM_ANOTHER_COPY_RUNS =
      1,                      // ended at once without a window (saying so on stderr when another copy holds the lock)
  PROGRAM_SYSTEM_FAILED = 2,  // the engine did not start
  PROGRAM_SHELL_FAILED = 3,   // the game above it did not start
  PROGRAM_RAN = 4,            // ran and shut down in order
};

struct program_report {
  uint8_t Outcome = 0;        // program_outcome
  uint64_t Passes = 0;        // passes of the main loop
  uint64_t Frames = 0;        // engine frames run
  double StartupSeconds = 0;  // from the entry to the end of the game's start-up (wall clock)
  // Why start-up ended early (the line printed on stderr without its
  // "Zarvo: start-up failed: "); empty after a start-up that went through.
  std::string StartupFailure;
  uint32_t FailuresReported = 0;  // failures said on stderr during the run (saves at exit)
};

// Runs the program with the game of `hooks`. A start-up that ends early
// prints one line on stderr saying which step failed and, where there is
// one, on which file. Writes past the file-size limit fail as writes (the
// signal that would end the program is ignored from here on).
program_report RunProgram(const program_hooks& hooks, const program_options& options);

// The exit status of a run: 0 when it ran and shut down with every save
// done, 1 otherwise (another copy runs, start-up ended early, a save failed).
int ProgramExitStatus(const program_report& report);

// What the main window's procedure does with an event: the close box and the
// system's quit destroy the window (the loop then ends), focus changes set
// `Active` and tell the game of the run in progress. Tests hand scripted
// events to it.
void HandleProgramEvent(const platform_event& e);
