#pragma once
// The program from its entry to its end: the single-instance lock, the engine
// object and the shell with their start-ups, the main loop and the shutdown
// in order. While the application is active the loop drains the system's
// events and runs one engine frame and one shell frame back to back; while it
// is inactive it sleeps until the next event. The main window's end (its close
// box or the exit screen) ends the loop, and shutdown writes "system.ini" and
// "players.dat". The real program and end-to-end tests run the same loop;
// tests bound it by passes and script it through the options.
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
  uint32_t ShutdownWait = 2000;  // milliseconds the shell lets the sounds fade
  // Called as that wait begins (only with audio on); empty: nothing.
  std::function<void()> AtShutdownWait;
};

enum program_outcome : uint8_t {
  PROGRAM_ANOTHER_COPY_RUNS = 1,  // ended at once without a window (saying so on stderr when another copy holds the lock)
  PROGRAM_SYSTEM_FAILED = 2,      // the engine did not start
  PROGRAM_SHELL_FAILED = 3,       // the shell did not start
  PROGRAM_RAN = 4,                // ran and shut down in order
};

struct program_report {
  uint8_t Outcome = 0;            // program_outcome
  uint64_t Passes = 0;            // passes of the main loop
  uint64_t Frames = 0;            // engine frames run
  double StartupSeconds = 0;      // from the entry to the end of the shell's start-up (wall clock)
};

// Runs the program; the entry point returns 0 whatever the report says.
program_report RunProgram(const program_options& options);

// What the main window's procedure does with an event: the close box and the
// system's quit destroy the window (the loop then ends), focus changes set
// `Active` and tell the shell. Tests hand scripted events to it.
void HandleProgramEvent(const platform_event& e);
