// The game's entry point.
#include "shell/program.h"

int main() {
  RunProgram(program_options());
  return 0;
}
