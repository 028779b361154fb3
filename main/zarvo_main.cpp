// The game's entry point: the engine's main loop with the game shell above it.
#include "main/game_hooks.h"

int main() {
  RunProgram(kGameHooks, program_options());
  return 0;
}
