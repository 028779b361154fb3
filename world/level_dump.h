#pragma once
// A readable listing of a level: the world box, the grid, every object with
// its kind, class, position, heading, state and image, and every joint with
// the objects it joins and its anchor. The level tool prints it; tests read it.
#include <cstdint>
#include <string>

class world;

// Lists what `w` holds.
std::string DumpWorld(const world& w);
// Loads the level file (plain, else the member of the package) into a fresh
// world and lists it into `out`: the loader's result (0, 6 or 255); on a
// failure `out` lists what was read up to it.
uint8_t DumpLevelFile(const char* name, const char* package_or_null, std::string* out);
