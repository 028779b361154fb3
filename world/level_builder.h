#pragma once
// Building levels from code (the data generator, tests): start a level with
// the walls and a star background drawn from a given seed, place kinds at
// positions and turns, join bodies, then save through the game's own writer
// (SaveLevelFile in level_file.h). Objects are spawned as the game spawns them
// (started, so a pendulum hangs where it was placed); the same seed and the
// same calls give the same bytes on every run.
#include <cstdint>

class game_object;
class world;

// Empties the world, puts in the three walls and, when `stars`, the star
// background drawn from `star_seed` (the generator is reseeded with it).
void BeginLevel(world& w, bool stars, uint32_t star_seed);
// Spawns `kind` at (x, y, z) turned by `heading` radians (counterclockwise on
// screen); null when the kind has no template or a value is not finite.
game_object* PlaceObject(world& w, uint32_t kind, float x, float y, float z, float heading);
// The kind a storage box releases; false when `box` is not a storage box.
bool SetStoredKind(game_object* box, uint32_t kind);
// A ball joint between the bodies of `a` and `b` (b null: the static
// environment) anchored at (x, y) on the play plane. False when `a` has no
// body, `b` is given without one, or both are the same.
bool JoinBall(world& w, game_object* a, game_object* b, float x, float y);
// A hinge about z between `a` and `b` anchored at (x, y) with its stops
// (radians), bounce and stop constraint force mixing. False as for JoinBall.
bool JoinHinge(world& w, game_object* a, game_object* b, float x, float y, float lo_stop, float hi_stop, float bounce,
               float stop_cfm);
