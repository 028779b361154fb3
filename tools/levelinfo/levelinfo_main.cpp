// zarvo_levelinfo LEVEL [PACKAGE]: loads a level file (plain, else the member of
// that name in a ZIP package) with the game's own reader and prints its world
// box, grid, objects and joints. Exit status: the loader's result (0 ok, 6 bad
// file version, 255 any other failure), 2 for bad arguments.
#include <cstdio>
#include <string>

#include "world/level_dump.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s LEVEL [PACKAGE]\n", argv[0]);
    return 2;
  }
  std::string listing;
  const uint8_t result = DumpLevelFile(argv[1], argc == 3 ? argv[2] : nullptr, &listing);
  std::fputs(listing.c_str(), stdout);
  if (result != 0) std::fprintf(stderr, "%s: cannot read the level (%u)\n", argv[1], result);
  return result;
}
