#pragma once
// The game as the engine's main loop runs it: the hook table that hands the
// loop's calls to the game shell. The program's entry point runs the loop
// with it, and so do the tests that run the whole program. This folder is the
// one place that sees every layer.
#include <new>

#include "engine/program.h"
#include "shell/game_shell.h"

inline bool CreateGameShell(const program_options& options) {
  game_shell* shell = new (std::nothrow) game_shell();
  if (!shell) return false;
  shell->ShutdownWait = options.ShutdownWait;
  shell->ShutdownWaitBegins = options.AtShutdownWait;
  g_game_shell = shell;
  return true;
}

inline uint8_t InitGameShell() { return g_game_shell ? g_game_shell->Init() : 255; }

inline void GameShellFrame() {
  if (g_game_shell) g_game_shell->Frame();
}

inline void ActivateGameShell(uint8_t active) {
  if (g_game_shell) g_game_shell->OnActivate(active);
}

inline void DeinitGameShell() {
  if (g_game_shell) g_game_shell->Deinit();
}

inline void DestroyGameShell() {
  game_shell* shell = g_game_shell;
  g_game_shell = nullptr;
  delete shell;
}

inline constexpr program_hooks kGameHooks = {CreateGameShell,   InitGameShell,   GameShellFrame,
                                             ActivateGameShell, DeinitGameShell, DestroyGameShell};
