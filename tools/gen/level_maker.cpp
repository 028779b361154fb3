/*
 * Turns the calls of a level design into objects and joints in the world W. Map reads text rows
 * and hands each filled cell to Put or Box; Chain, Pinned and Convoy place their pieces the same
 * way and then add joints through the level builder. Failures gather in Failed, which is set but
 * not cleared here, so a design may ignore return values and the result can still be judged once
 * at the end. Pieces placed before a failure stay in the world.
 */
#include "tools/gen/level_maker.h"

#include "world/game_object.h"
#include "world/level_builder.h"
#include "world/world.h"

namespace {

struct map_key {
  char Ch;
  uint32_t Kind;
};

// The characters of the brick maps. Squares and spheres are taller than a
// row: the maps leave the row under them free.
const map_key kMapKeys[] = {
    {'1', 0x101}, {'2', 0x102}, {'3', 0x103}, {'4', 0x104}, {'5', 0x105}, {'6', 0x106}, {'7', 0x107}, {'8', 0x108},
    {'9', 0x109}, {'a', 0x10a}, {'b', 0x10b}, {'c', 0x10c}, {'o', 0x111}, {'y', 0x112}, {'x', 0x113}, {'Y', 0x114},
    {'X', 0x115}, {'p', 0x116}, {'q', 0x117}, {'l', 0x118}, {'L', 0x119}, {'H', 0x121}, {'G', 0x122}, {'P', 0x123},
    {'Q', 0x124}, {'V', 0x151}, {'W', 0x152}, {'O', 0x131}, {'s', 0x141}, {'k', 0x142}, {'t', 0x143}, {'*', 0x600},
};

// Kinds 0x803 and 0x804 are left out, so Put sends them no OBJECT_ROTATED.
bool IsCraft(uint32_t kind) { return kind >= 0x801 && kind <= 0x806 && kind != 0x803 && kind != 0x804; }

bool IsTall(uint32_t kind) {
  return kind == 0x10a || kind == 0x10b || kind == 0x10c || kind == 0x124 || kind == 0x141 || kind == 0x131 ||
         kind == 0x600;
}

}  // namespace

// Column 9.5 is the middle, x 6.4; column 0 gives 1.84 and column 19 gives 10.96. Both functions
// take fractions, which Map needs for its half rows.
float GridX(float column) { return 6.4f + (column - 9.5f) * 0.48f; }
float GridY(float row) { return 8.64f - row * 0.22f; }

uint32_t level_maker::MapKind(char ch) {
  for (const map_key& k : kMapKeys)
    if (k.Ch == ch) return k.Kind;
  // '.' and any other character absent from the table count as an empty cell.
  return 0;
}

bool level_maker::Map(const std::vector<std::string>& rows, float first_row, const std::vector<uint32_t>& capsules) {
  size_t next_capsule = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::string& row = rows[r];
    // Shorter rows, even empty ones, are accepted and leave the rest of the row free.
    if (row.size() > 20) {
      Failed = true;
      return false;
    }
    for (size_t c = 0; c < row.size(); ++c) {
      const uint32_t kind = MapKind(row[c]);
      if (kind == 0) continue;
      const float x = GridX(float(c));
      // A tall piece sits on the line between its row and the next.
      const float y = GridY(first_row + float(r) + (IsTall(kind) ? 0.5f : 0.0f));
      if (kind == 0x141 || kind == 0x142 || kind == 0x143) {
        // Boxes take capsules in reading order: with two capsules the third box gets the first
        // again. Testing for an empty list first also avoids a modulo by zero.
        const uint32_t capsule = capsules.empty() ? 0x501 : capsules[next_capsule++ % capsules.size()];
        if (Box(kind, x, y, capsule) == nullptr) return false;
      } else if (Put(kind, x, y) == nullptr) {
        return false;
      }
    }
  }
  return true;
}

game_object* level_maker::Put(uint32_t kind, float x, float y, float heading) {
  game_object* o = PlaceObject(W, kind, x, y, kPlayPlaneZ, heading);
  if (o == nullptr) {
    Failed = true;
    return nullptr;
  }
  // A craft keeps the course it was turned to (as after an edit).
  if (IsCraft(kind)) o->OnMessage(OBJECT_ROTATED, 0, 0);
  return o;
}

game_object* level_maker::Box(uint32_t kind, float x, float y, uint32_t capsule) {
  game_object* o = Put(kind, x, y);
  // The box is returned even when storing the capsule fails, so that failure shows only in Failed.
  if (o != nullptr && !SetStoredKind(o, capsule)) Failed = true;
  return o;
}

bool level_maker::Chain(uint32_t kind, int count, float x_left, float y, float limit) {
  game_object* previous = nullptr;
  // Centres are 0.46 apart and each hinge lies halfway: with x_left 1.5 the first bricks stand at
  // 1.72 and 2.18, their hinge at 1.95.
  float x = x_left + 0.22f;
  for (int i = 0; i < count; ++i, x += 0.46f) {
    game_object* o = Put(kind, x, y);
    if (o == nullptr) return false;
    const bool joined = previous == nullptr ? JoinBall(W, o, nullptr, x_left, y)
                                            : JoinHinge(W, previous, o, x - 0.23f, y, -limit, limit, 0.3f, 1e-5f);
    if (!joined) {
      Failed = true;
      return false;
    }
    previous = o;
  }
  return true;
}

game_object* level_maker::Pinned(uint32_t kind, float x, float y, float heading) {
  game_object* o = Put(kind, x, y, heading);
  if (o != nullptr && !JoinBall(W, o, nullptr, x, y)) Failed = true;
  return o;
}

bool level_maker::Convoy(uint32_t fighter_kind, float x, float y, float heading, float offset, uint32_t capsule) {
  game_object* f = Put(fighter_kind, x, y, heading);
  game_object* box = Box(0x143, x + offset, y, capsule);
  if (f == nullptr || box == nullptr) return false;
  if (!JoinHinge(W, f, box, x + offset * 0.5f, y, -1.0f, 1.0f, 0.3f, 1000.0f)) {
    Failed = true;
    return false;
  }
  return true;
}

game_object* level_maker::Craft(uint32_t kind, float x, float y, float heading) { return Put(kind, x, y, heading); }

game_object* level_maker::Decoration(uint32_t kind, float x, float y, float z, float scale, uint32_t colour,
                                     float heading) {
  // Put is bypassed because it fixes the depth at kPlayPlaneZ.
  game_object* o = PlaceObject(W, kind, x, y, z, heading);
  if (o == nullptr) {
    Failed = true;
    return nullptr;
  }
  o->Scale = scale;
  o->Colour = colour;
  return o;
}
