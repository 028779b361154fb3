// The game's entry point: the engine's main loop with the game shell above it.
// The exit status tells a start that could not go on, or a run whose saves
// failed, from one that ended in order.
#include "main/game_hooks.h"

int main() { return ProgramExitStatus(RunProgram(kGameHooks, program_options())); }
