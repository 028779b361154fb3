#pragma once
// Spawn recipes: the particles (and the few keyed spawns of other kinds) that
// objects throw when they break, fire, fly, serve or are caught, as one
// constant table with one row per effect. A row says what to spawn and where
// in depth, the key frames it gets, how it is turned, set moving and spun, and
// how many follow one another; the site gives the point and the few values
// that vary with it (an angle, a turn, a velocity, a colour, a kind).
//
// Random values are drawn in one fixed order per spawned object: the kind,
// the point, then (after the spawn) the turn, the key ticks, the velocity and
// the spin. A row without RECIPE_DRAWS_ALWAYS makes no draw after a spawn that
// failed; one with it draws the same values either way.
#include <cstdint>
#include <initializer_list>

class game_object;
class world;

// One key frame of a recipe; Spread adds trunc(r * Spread / 32767) to the tick.
struct recipe_key {
  uint32_t Colour = 0;  // ARGB
  float Scale = 0;
  int32_t Tick = 0;
  int32_t Spread = 0;  // ticks; 0: no draw
};

// A short constant list of key frames (at most kMaxKeys).
struct recipe_keys {
  static constexpr int32_t kMaxKeys = 4;
  constexpr recipe_keys() = default;
  constexpr recipe_keys(std::initializer_list<recipe_key> keys) {
    for (const recipe_key& k : keys) Key[Count++] = k;
  }
  const recipe_key* begin() const { return Key; }
  const recipe_key* end() const { return Key + Count; }

  int32_t Count = 0;
  recipe_key Key[kMaxKeys] = {};
};

// Replaces the object's keys with `keys` and sets its tick to 0 (the flash an
// object shows when something changes it).
void ReplaceKeys(game_object* o, const recipe_keys& keys);

enum recipe_turn : uint8_t {
  TURN_NONE,    // the rotation the spawn gives
  TURN_RANDOM,  // about z by r * 2pi / 32767: one draw
  TURN_SITE,    // about z by the site's Turn
};

enum recipe_motion : uint8_t {
  MOTION_NONE,
  MOTION_RANDOM,  // velocity (RandomRange(-Speed, Speed) for x, then for y, 0)
  MOTION_ALONG,   // velocity (Speed sin a, Speed cos a, 0) for the site's Angle a
  MOTION_SITE,    // velocity Speed times (the site's Vx, Vy, 0)
  MOTION_PUSH,    // a force along the body's own axes (RandomRange(-Speed, Speed), PushY, 0)
};

enum recipe_spin : uint8_t {
  SPIN_NONE,
  SPIN_FIXED,   // angular velocity (0, 0, SpinRate)
  SPIN_RANDOM,  // angular velocity (0, 0, RandomRange(-SpinRate, SpinRate))
};

// Recipe flags.
constexpr uint32_t RECIPE_APPLY_KEYS = 0x1;    // the first key is in force before the first tick
constexpr uint32_t RECIPE_RANDOM_POINT = 0x2;  // at a random point of the site's Source (x, then y)
constexpr uint32_t RECIPE_SITE_DEPTH = 0x4;    // at the site's Z, not the recipe's
constexpr uint32_t RECIPE_DRAWS_ALWAYS = 0x8;  // the draws after the spawn are made even when it failed

// The rows of the recipe table, in table order.
enum spawn_recipe_id : int32_t {
  RECIPE_BRICK_FLARE,
  RECIPE_BRICK_BURST,
  RECIPE_BRICK_FRAGMENTS,
  RECIPE_STORAGE_SMOKE,
  RECIPE_STORAGE_SPARK,
  RECIPE_STORAGE_RELEASE,
  RECIPE_CARRIER_LAUNCH,
  RECIPE_CARRIER_GLOW,
  RECIPE_CARRIER_SPARKS,
  RECIPE_CARRIER_SMOKE,
  RECIPE_BLADE_TRAIL,
  RECIPE_COMET_TRAIL,
  RECIPE_SATELLITE,
  RECIPE_BALL_SPARKS,
  RECIPE_FLAME,
  RECIPE_FUSE_SMOKE,
  RECIPE_FUSE_FLAMES,
  RECIPE_FUSE_CLOUD,
  RECIPE_FUSE_FLASH,
  RECIPE_SHOT_TRAIL,
  RECIPE_SHOT_SPARKS,
  RECIPE_ROCKET_SMOKE,
  RECIPE_ROCKET_FLASH,
  RECIPE_ROCKET_GLOW,
  RECIPE_FIGHTER_EXHAUST,
  RECIPE_SCOUT_EXHAUST,
  RECIPE_FIGHTER_RING,
  RECIPE_FIGHTER_DEBRIS,
  RECIPE_SCOUT_RING,
  RECIPE_SCOUT_DEBRIS,
  RECIPE_GOOD_RING,
  RECIPE_GOOD_GLOW,
  RECIPE_GOOD_FLASH,
  RECIPE_BAD_RING,
  RECIPE_BAD_SHARD,
  RECIPE_BAD_FLASH,
  RECIPE_SPEED_UP_SPARK,
  RECIPE_SLOW_DOWN_SPARK,
  RECIPE_GREEN_RING_SPARK,
  RECIPE_RED_RING_SPARK,
  RECIPE_BAT_GROW_SPARK,
  RECIPE_BAT_SHRINK_SPARK,
  RECIPE_SERVE_DRIFT,
  RECIPE_SERVE_INWARD,
  RECIPE_STAR_TRAIL,
  RECIPE_COUNT
};

// Several objects spawned one after another; the i-th (from 0) has its key
// ticks shifted by Shift + i * ShiftStep.
struct recipe_chain {
  int32_t Count = 1;
  int32_t Shift = 0;
  int32_t ShiftStep = 0;
};

struct spawn_recipe {
  spawn_recipe_id Id;  // its own row number
  uint32_t Kind;       // 0: the site's Kind
  float Z;             // depth, unless RECIPE_SITE_DEPTH
  recipe_keys Keys;    // appended in order, ticks shifted by the chain and the site
  recipe_turn Turn;
  recipe_motion Motion;
  float Speed;  // of the motion, world units per second (or the push's force)
  recipe_spin Spin;
  float SpinRate;  // radians per second
  uint32_t Flags;  // RECIPE_...
  // Set by a few rows only.
  recipe_chain Chain = {};
  int32_t KindChoices = 1;  // > 1: Kind + RandIndex(KindChoices), drawn first
  uint32_t ShownKind = 0;   // the kind whose picture an image particle shows; 0: its own
  int32_t SiteKey = -1;     // this key's colour is OR'd with the site's, its scale times the site's
  int32_t KeyRepeats = 1;   // the whole key list appended this often,
  int32_t KeyPeriod = 0;    // each time this many ticks later
  float PushY = 0;          // MOTION_PUSH: the force along the body's y axis
};

// The recipe table, indexed by spawn_recipe_id.
extern const spawn_recipe kSpawnRecipes[RECIPE_COUNT];

// Where and how a recipe is played; what a row does not read may stay unset.
struct recipe_site {
  recipe_site() = default;
  recipe_site(float x, float y) : X(x), Y(y) {}

  float X = 0, Y = 0;                   // the point (world units)
  float Z = 0;                          // depth of RECIPE_SITE_DEPTH rows
  float Angle = 0;                      // direction of MOTION_ALONG, radians
  float Turn = 0;                       // rotation of TURN_SITE, radians
  float Vx = 0, Vy = 0;                 // velocity of MOTION_SITE
  uint32_t Colour = 0;                  // OR'd into the site key
  float Scale = 1;                      // multiplies the site key's scale
  int32_t TickShift = 0;                // added to every key tick
  uint32_t Kind = 0;                    // kind of a row without one
  const game_object* Source = nullptr;  // bounds of RECIPE_RANDOM_POINT rows
};

// Plays row `id` in `w`: spawns its chain of objects (parameter 0) and sets
// each going. Returns the last object spawned, null when that spawn failed.
game_object* SpawnRecipe(world* w, spawn_recipe_id id, const recipe_site& site);
