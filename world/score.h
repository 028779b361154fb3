#pragma once
// Objects add points to the score of the game that owns their world, which
// that game names in the world's services (world_services.h).
#include <cstdint>

class game;
class world;

// Adds `points` to the score of the live game whose world is `w`; nothing
// when no game owns that world (a bare world in a tool or test).
void AddGameScore(const world* w, int32_t points);
// The live game whose world is `w`, or null (capsules change its spare balls).
game* GameOfWorld(const world* w);
