/*
 * Runs the program from start-up to shutdown and turns platform events into calls on the engine
 * and the shell. RunProgram publishes the two objects through g_game_system and g_game_shell,
 * which HandleProgramEvent and MainLoop read, so the engine must be in place before the loop
 * starts. MainLoop counts into the caller's report, and the engine outlives the shell on each path
 * that creates both.
 */
#include "shell/program.h"

#include <chrono>
#include <cstdio>
#include <new>

#include "engine/game_system.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/instance_lock.h"
#include "shell/game_shell.h"

void HandleProgramEvent(const platform_event& e) {
  if (!g_game_system) return;
  switch (e.Type) {
    case EVENT_QUIT:
    case EVENT_CLOSE:
      g_game_system->DestroyMainWindow();
      break;
    case EVENT_ACTIVATE:
    case EVENT_DEACTIVATE:
      g_game_system->Active = e.Type == EVENT_ACTIVATE ? 1 : 0;
      if (g_game_shell) g_game_shell->OnActivate(g_game_system->Active);
      break;
    default:
      break;
  }
}

namespace {

// Frames while active, a sleep for the next event while inactive, until the
// main window is gone.
void MainLoop(const program_options& options, program_report* report) {
  game_system& sys = *g_game_system;
  platform_event e;
  for (;;) {
    if (sys.QuitRequested) break;
    // Tested before the pass is counted: with MaxPasses 3, BeforePass gets 0, 1 and 2, and the
    // fourth arrival here closes the window with Passes still 3.
    if (options.MaxPasses != 0 && report->Passes >= options.MaxPasses) {
      HandleProgramEvent(platform_event{EVENT_CLOSE});
      break;
    }
    if (options.BeforePass) options.BeforePass(report->Passes);
    ++report->Passes;
    if (sys.Active) {
      while (!sys.QuitRequested && PollEvent(&e)) HandleProgramEvent(e);
      // An event just drained may have ended the program or deactivated it; the pass then ends
      // without a frame, so Frames can fall behind Passes.
      if (sys.QuitRequested || !sys.Active) continue;
      sys.Frame();
      if (g_game_shell) g_game_shell->Frame();
      ++report->Frames;
    } else if (options.WaitWhileInactive ? WaitEvent(&e) : PollEvent(&e)) {
      HandleProgramEvent(e);
    }
  }
}

}  // namespace

program_report RunProgram(const program_options& options) {
  const auto started = std::chrono::steady_clock::now();
  program_report report;
  time_source* previous_clock = options.Clock ? SetTimeSource(options.Clock) : nullptr;

  instance_lock lock;
  if (!lock.Acquire(options.LockName)) {
    // No window, but a line for whoever started it from a terminal.
    if (lock.HeldByAnother()) std::fputs("Zarvo is already running.\n", stderr);
    report.Outcome = PROGRAM_ANOTHER_COPY_RUNS;
  } else {
    game_system* sys = new (std::nothrow) game_system();
    game_shell* shell = nullptr;
    if (sys) {
      g_game_system = sys;
      sys->ExecutablePathOverride = options.ExecutablePath;
      if (options.Input) sys->Input.UseSource(options.Input);
      if (sys->Init() != 0) {
        report.Outcome = PROGRAM_SYSTEM_FAILED;
      } else if ((shell = new (std::nothrow) game_shell()) == nullptr) {
        report.Outcome = PROGRAM_SHELL_FAILED;
      } else {
        g_game_shell = shell;
        shell->ShutdownWait = options.ShutdownWait;
        shell->ShutdownWaitBegins = options.AtShutdownWait;
        if (shell->Init() != 0) {
          report.Outcome = PROGRAM_SHELL_FAILED;
        } else {
          report.StartupSeconds =
              std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
          MainLoop(options, &report);
          report.Outcome = PROGRAM_RAN;
          // The shell shuts down while the engine is still there. Setting the local pointer to
          // null afterwards keeps the shared clean-up below from deleting the shell twice.
          shell->Deinit();
          g_game_shell = nullptr;
          delete shell;
          shell = nullptr;
          sys->Deinit();
        }
      }
    } else {
      report.Outcome = PROGRAM_SYSTEM_FAILED;
    }
    // A failed start-up saves nothing; the objects still go, so that a run
    // inside a test leaves nothing behind.
    g_game_shell = nullptr;
    delete shell;
    g_game_system = nullptr;
    delete sys;
  }
  // Restored only once both objects are gone, so the installed clock stays in place through their
  // destructors.
  if (options.Clock) SetTimeSource(previous_clock);
  return report;
}
