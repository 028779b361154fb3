#pragma once
// Building the game's levels by design: a brick map (rows of characters on a
// 20-column grid, one character per brick kind), single pieces at exact
// points, the joined pieces (pendulum chains, hinged pairs, pinned ships),
// storage boxes with the capsule they release, and the decorations behind
// the play plane. Everything goes through the world's own spawning and the
// level builder, so a saved level is what the game itself would write. The
// same calls with the same seed give the same bytes.
#include <cstdint>
#include <string>
#include <vector>

class game_object;
class world;

// Grid of the brick maps: 20 columns of 0.48 centred on the field, rows of
// 0.22 downward from just under the top wall.
float GridX(float column);
float GridY(float row);

class level_maker {
 public:
  explicit level_maker(world& w) : W(w) {}

  // The kind a map character stands for (0: nothing); see level_maker.cpp.
  static uint32_t MapKind(char ch);
  // Places one brick per map character, row 0 at GridY(first_row). Capsules
  // for the storage boxes of the map are taken from `capsules` in map order
  // (cycling). False when a piece cannot be placed.
  bool Map(const std::vector<std::string>& rows, float first_row, const std::vector<uint32_t>& capsules = {});
  // One piece at (x, y) on the play plane, turned by `heading` radians.
  game_object* Put(uint32_t kind, float x, float y, float heading = 0.0f);
  // A storage box holding `capsule`.
  game_object* Box(uint32_t kind, float x, float y, uint32_t capsule);
  // `count` bricks of `kind` hung end to end from a ball joint at the left end
  // of the first, each next one hinged to the one before (stops +-limit).
  bool Chain(uint32_t kind, int count, float x_left, float y, float limit);
  // A body joined to the static environment by a ball joint at its centre: it
  // turns when struck but keeps its place (carriers).
  game_object* Pinned(uint32_t kind, float x, float y, float heading = 0.0f);
  // A fighter at (x, y) heading `heading`, towing a box 0x143 holding `capsule`
  // `offset` behind it on a hinge, as the game's own convoy rule joins them.
  bool Convoy(uint32_t fighter_kind, float x, float y, float heading, float offset, uint32_t capsule);
  // A craft flying toward `heading`.
  game_object* Craft(uint32_t kind, float x, float y, float heading);
  // A decoration (star, fog, backdrop picture) at depth z with its scale, ARGB
  // colour and turn.
  game_object* Decoration(uint32_t kind, float x, float y, float z, float scale, uint32_t colour, float heading = 0.0f);

  world& W;
  bool Failed = false;  // set by any piece that could not be placed
};
