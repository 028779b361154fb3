#include "engine/program.h"

#include <chrono>
#include <cstdio>
#include <new>

#include "engine/game_system.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/instance_lock.h"

namespace {

// The game of the run in progress, for the window procedure; null outside a run.
const program_hooks* g_running_hooks = nullptr;

}  // namespace

void HandleProgramEvent(const platform_event& e) {
  if (!g_game_system) return;
  switch (e.Type) {
    case EVENT_QUIT:
    case EVENT_CLOSE: g_game_system->DestroyMainWindow(); break;
    case EVENT_ACTIVATE:
    case EVENT_DEACTIVATE:
      g_game_system->Active = e.Type == EVENT_ACTIVATE ? 1 : 0;
      if (g_running_hooks && g_running_hooks->Activate) g_running_hooks->Activate(g_game_system->Active);
      break;
    default: break;
  }
}

namespace {

// Frames while active, a sleep for the next event while inactive, until the
// main window is gone.
void MainLoop(const program_hooks& hooks, const program_options& options, program_report* report) {
  game_system& sys = *g_game_system;
  platform_event e;
  for (;;) {
    if (sys.QuitRequested) break;
    if (options.MaxPasses != 0 && report->Passes >= options.MaxPasses) {
      HandleProgramEvent(platform_event{EVENT_CLOSE});
      break;
    }
    if (options.BeforePass) options.BeforePass(report->Passes);
    ++report->Passes;
    if (sys.Active) {
      while (!sys.QuitRequested && PollEvent(&e)) HandleProgramEvent(e);
      if (sys.QuitRequested || !sys.Active) continue;
      sys.Frame();
      if (hooks.Frame) hooks.Frame();
      ++report->Frames;
    } else if (options.WaitWhileInactive ? WaitEvent(&e) : PollEvent(&e)) {
      HandleProgramEvent(e);
    }
  }
}

// The start-up of the engine object (already in `g_game_system`) and of the
// game, the loop and the shutdown; the outcome.
uint8_t StartRunAndStop(game_system& sys, const program_hooks& hooks, const program_options& options,
                        std::chrono::steady_clock::time_point started, program_report* report) {
  sys.ExecutablePathOverride = options.ExecutablePath;
  if (options.Input) sys.Input.UseSource(options.Input);
  if (sys.Init() != 0) {
    sys.NoteStartupFailure("the engine did not start");
    return PROGRAM_SYSTEM_FAILED;
  }
  if (hooks.Create && !hooks.Create(options)) {
    sys.NoteStartupFailure("creating the game: out of memory");
    return PROGRAM_SHELL_FAILED;
  }
  if (hooks.Init && hooks.Init() != 0) {
    sys.NoteStartupFailure("the game did not start");
    return PROGRAM_SHELL_FAILED;
  }
  report->StartupSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  MainLoop(hooks, options, report);
  if (hooks.Deinit) hooks.Deinit();
  if (hooks.Destroy) hooks.Destroy();
  sys.Deinit();
  return PROGRAM_RAN;
}

}  // namespace

program_report RunProgram(const program_hooks& hooks, const program_options& options) {
  const auto started = std::chrono::steady_clock::now();
  program_report report;
  // A save that meets the file-size limit must fail as a save and keep the
  // old file, not end the program halfway through.
  IgnoreFileSizeSignal();
  time_source* previous_clock = options.Clock ? SetTimeSource(options.Clock) : nullptr;

  instance_lock lock;
  if (!lock.Acquire(options.LockName)) {
    // No window, but a line for whoever started it from a terminal.
    if (lock.HeldByAnother()) std::fputs("Zarvo is already running.\n", stderr);
    report.Outcome = PROGRAM_ANOTHER_COPY_RUNS;
  } else if (game_system* sys = new (std::nothrow) game_system()) {
    g_game_system = sys;
    g_running_hooks = &hooks;
    report.Outcome = StartRunAndStop(*sys, hooks, options, started, &report);
    if (report.Outcome != PROGRAM_RAN) {
      report.StartupFailure = sys->StartupFailure;
      std::fprintf(stderr, "Zarvo: start-up failed: %s\n", report.StartupFailure.c_str());
    }
    // A failed start-up saves nothing; the objects still go, so that a run
    // inside a test leaves nothing behind.
    if (hooks.Destroy) hooks.Destroy();
    g_running_hooks = nullptr;
    g_game_system = nullptr;
    report.FailuresReported = sys->FailuresReported;
    delete sys;
  } else {
    report.Outcome = PROGRAM_SYSTEM_FAILED;
    report.StartupFailure = "the engine object: out of memory";
    std::fprintf(stderr, "Zarvo: start-up failed: %s\n", report.StartupFailure.c_str());
  }
  if (options.Clock) SetTimeSource(previous_clock);
  return report;
}

int ProgramExitStatus(const program_report& report) {
  return report.Outcome == PROGRAM_RAN && report.FailuresReported == 0 ? 0 : 1;
}
