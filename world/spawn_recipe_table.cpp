// The effects the objects throw, one row each, in the order of spawn_recipe_id.
// Columns: id, kind, depth, keys {colour, scale, tick[, spread]}, turn, motion,
// speed, spin, spin rate, flags; then, where a row needs them, chain {count,
// shift, shift step}, kind choices, shown kind, site key, key repeats, key
// period, push along y.
#include "world/object_types.h"
#include "world/spawn_recipes.h"

namespace {

constexpr float kFrontZ = 3.2f;     // in front of the play plane
constexpr float kReleaseZ = 3.74f;  // a released capsule, just in front of the plane
constexpr float kCloudZ = 4.48f;    // behind the play plane

constexpr uint32_t kApply = RECIPE_APPLY_KEYS;
constexpr uint32_t kAlways = RECIPE_DRAWS_ALWAYS;
constexpr uint32_t kAtRandomPoint = RECIPE_RANDOM_POINT | RECIPE_DRAWS_ALWAYS;

}  // namespace

// clang-format off
constexpr spawn_recipe kSpawnRecipes[RECIPE_COUNT] = {
    // A brick breaks: a flare, a bursting glow and five spinning fragments.
    {RECIPE_BRICK_FLARE, KIND_PARTICLE_0D, kFrontZ,
     {{0x00FFFFFF, 0.1f, 0}, {0xC8FFFFFF, 1.7f, 5}, {0x96FFFFFF, 0.1f, 20}},
     TURN_RANDOM, MOTION_NONE, 0, SPIN_NONE, 0, 0},
    {RECIPE_BRICK_BURST, KIND_PARTICLE_11, kFrontZ, {{0xFFFFFFFF, 0.1f, 0}, {0x00FFFFFF, 3.0f, 20}},
     TURN_RANDOM, MOTION_NONE, 0, SPIN_NONE, 0, 0},
    {RECIPE_BRICK_FRAGMENTS, KIND_PARTICLE_0D, kPlayPlaneZ,
     {{0xFFFFFFFF, 0.7f, 0}, {0x00FFFFFF, 0.1f, 50}},
     TURN_RANDOM, MOTION_RANDOM, 0.5f, SPIN_RANDOM, 2.0f, 0, {5}},

    // A storage box puffs smoke, now and then a spark, and releases its capsule growing in.
    {RECIPE_STORAGE_SMOKE, KIND_PARTICLE_06, kPlayPlaneZ,
     {{0x96FFFFFF, 0.1f, 0}, {0x00FFFFFF, 2.0f, 200}},
     TURN_NONE, MOTION_NONE, 0, SPIN_NONE, 0, 0},
    {RECIPE_STORAGE_SPARK, KIND_PARTICLE_10, kPlayPlaneZ,
     {{0xFFFFFFFF, 0.9f, 0}, {0x00FFFFFF, 0.1f, 50}},
     TURN_RANDOM, MOTION_RANDOM, 0.5f, SPIN_RANDOM, 2.0f, 0},
    {RECIPE_STORAGE_RELEASE, 0, kReleaseZ, {{0xFFFFFFFF, 0.1f, 0}, {0xFFFFFFFF, 1.0f, 20}},
     TURN_NONE, MOTION_NONE, 0, SPIN_NONE, 0, 0},

    // A carrier launches a craft fading in; broken, a red glow, twenty pulsing
    // sparks (starting 2 ticks apart) and a ring of smoke.
    {RECIPE_CARRIER_LAUNCH, 0, kPlayPlaneZ, {{0x00FFFFFF, 0.1f, 0}, {0xFFFFFFFF, 1.0f, 30}},
     TURN_NONE, MOTION_NONE, 0, SPIN_NONE, 0, 0},
    {RECIPE_CARRIER_GLOW, KIND_IMAGE_PARTICLE, kFrontZ,
     {{0xFAFF0000, 0.3f, 0}, {0x00FF0000, 11.0f, 100}},
     TURN_NONE, MOTION_NONE, 0, SPIN_NONE, 0, kApply, {}, 1, KIND_BACKDROP_34},
    {RECIPE_CARRIER_SPARKS, KIND_PARTICLE_2C, kFrontZ,
     {{0xFAFFFFFF, 1.0f, 0}, {0xFAFFFFFF, 0.1f, 10}},
     TURN_RANDOM, MOTION_RANDOM, 0.4f, SPIN_FIXED, 2.0f, kApply | kAlways, {20, 40, -2}, 1, 0, -1,
     20, 10},
    {RECIPE_CARRIER_SMOKE, KIND_PARTICLE_07, kFrontZ,
     {{0x00FFFFFF, 1.0f, 0}, {0x96FFFFFF, 1.0f, 10}, {0x96FFFFFF, 3.0f, 70}, {0x00FFFFFF, 2.5f, 150}},
     TURN_RANDOM, MOTION_ALONG, -0.3f, SPIN_NONE, 0, kApply | kAlways},

    // A blade or comet ball trails sparks; satellites leave a dot showing the
    // shot's picture; a hit throws five sparks.
    {RECIPE_BLADE_TRAIL, KIND_PARTICLE_10, kFrontZ, {{0xFFFFFFFF, 0.8f, 0}, {0x00FFFFFF, 0.1f, 50}},
     TURN_RANDOM, MOTION_RANDOM, 0.15f, SPIN_RANDOM, 2.0f, 0},
    {RECIPE_COMET_TRAIL, KIND_PARTICLE_28, kFrontZ, {{0x9BFFFFFF, 2.0f, 0}, {0x00FFFFFF, 0.8f, 50}},
     TURN_RANDOM, MOTION_RANDOM, 0.15f, SPIN_RANDOM, 2.0f, 0},
    {RECIPE_SATELLITE, KIND_IMAGE_PARTICLE, kFrontZ,
     {{0xFFFFFFFF, 2.0f, 0}, {0x00FFFFFF, 1.0f, 10}},
     TURN_NONE, MOTION_NONE, 0, SPIN_NONE, 0, 0, {}, 1, KIND_SHOT},
    {RECIPE_BALL_SPARKS, KIND_PARTICLE_01, kPlayPlaneZ,
     {{0xFFFFFFFF, 1.0f, 0}, {0x00FFFFFF, 0.3f, 50}},
     TURN_NONE, MOTION_RANDOM, 0.5f, SPIN_NONE, 0, kAlways, {5}},

    // The flamethrower's puff; the bat turns and pushes it.
    {RECIPE_FLAME, KIND_FLAME, kPlayPlaneZ, {{0xFFFFFFFF, 1.0f, 0}, {0x00FFFFFF, 4.0f, 130}},
     TURN_NONE, MOTION_NONE, 0, SPIN_NONE, 0, 0},

    // A bomb's fuse: three puffs of smoke and three flames swelling 20 ticks
    // apart, two fog clouds behind the plane and a late flash.
    {RECIPE_FUSE_SMOKE, KIND_PARTICLE_07, kFrontZ,
     {{0x0AFFFFFF, 0.3f, 0}, {0xC8FFFFFF, 1.0f, 30}, {0x00FFFFFF, 3.0f, 150}},
     TURN_RANDOM, MOTION_NONE, 0, SPIN_NONE, 0, kAtRandomPoint, {3, 40, -20}},
    {RECIPE_FUSE_FLAMES, KIND_PARTICLE_16, kFrontZ,
     {{0x0AFFFFFF, 0.3f, 0}, {0xC8FFFFFF, 1.0f, 30}, {0x00FF0000, 3.0f, 250}},
     TURN_RANDOM, MOTION_RANDOM, 0.1f, SPIN_NONE, 0, kAtRandomPoint, {3, 40, -20}, 2},
    {RECIPE_FUSE_CLOUD, KIND_IMAGE_PARTICLE, kCloudZ,
     {{0xC8FFFFFF, 0.3f, 0}, {0x00FFFFFF, 1.0f, 300}},
     TURN_RANDOM, MOTION_RANDOM, 0.2f, SPIN_NONE, 0, kAtRandomPoint, {2}, 1, KIND_FOG_06},
    {RECIPE_FUSE_FLASH, KIND_PARTICLE_0E, kFrontZ,
     {{0x00FFFFFF, 0.1f, 10}, {0xFAFFFFFF, 2.0f, 15}, {0x96FFFFFF, 0.1f, 30}},
     TURN_RANDOM, MOTION_NONE, 0, SPIN_NONE, 0, kAtRandomPoint},

    // A shot trails puffs at its own depth and ends in three sparks.
    {RECIPE_SHOT_TRAIL, KIND_PARTICLE_0C, 0, {{0x64FFFFFF, 2.0f, 0}, {0x00FFFFFF, 1.0f, 20}},
     TURN_NONE, MOTION_NONE, 0, SPIN_NONE, 0, RECIPE_SITE_DEPTH},
    {RECIPE_SHOT_SPARKS, KIND_PARTICLE_01, kPlayPlaneZ,
     {{0xFFFFFFFF, 1.0f, 0}, {0x00FFFFFF, 0.3f, 50}},
     TURN_NONE, MOTION_RANDOM, 0.5f, SPIN_NONE, 0, 0, {3}},

    // A rocket's smoke, pushed down and a little aside; its end: a flash at a
    // random point of it and a growing glow.
    {RECIPE_ROCKET_SMOKE, KIND_PARTICLE_09, kPlayPlaneZ,
     {{0xFFFFFFFF, 1.0f, 0}, {0x00FFFFFF, 4.0f, 20}},
     TURN_NONE, MOTION_PUSH, 0.2f, SPIN_NONE, 0, kAlways, {}, 3, 0, -1, 1, 0, -1.0f},
    {RECIPE_ROCKET_FLASH, KIND_PARTICLE_0F, kFrontZ,
     {{0x00FFFFFF, 0.1f, 0}, {0x96FFFFFF, 2.5f, 5}, {0x96FFFFFF, 0.1f, 20}},
     TURN_RANDOM, MOTION_NONE, 0, SPIN_NONE, 0, RECIPE_RANDOM_POINT},
    {RECIPE_ROCKET_GLOW, KIND_PARTICLE_12, kFrontZ, {{0xFFFFFFFF, 0.1f, 0}, {0x00FFFFFF, 5.0f, 50}},
     TURN_RANDOM, MOTION_NONE, 0, SPIN_NONE, 0, 0},

    // Craft: exhaust puffs, and the explosion's ring and debris (the debris
    // fades at a random tick from 40 to 150).
    {RECIPE_FIGHTER_EXHAUST, KIND_PARTICLE_22, kPlayPlaneZ,
     {{0x32FF0000, 0.5f, 0}, {0xFFFFFFFF, 2.0f, 20}, {0x00FFFFFF, 0.1f, 40}},
     TURN_RANDOM, MOTION_NONE, 0, SPIN_NONE, 0, kAlways},
    {RECIPE_SCOUT_EXHAUST, KIND_PARTICLE_09, kPlayPlaneZ,
     {{0x32FF0000, 0.5f, 0}, {0xFFFFFFFF, 2.0f, 20}, {0x00FFFFFF, 0.1f, 40}},
     TURN_NONE, MOTION_NONE, 0, SPIN_NONE, 0, 0, {}, 3},
    {RECIPE_FIGHTER_RING, KIND_PARTICLE_27, kFrontZ,
     {{0x00FFFF00, 0.3f, 0}, {0xC8FFFF00, 2.0f, 10}, {0x00FFFF00, 6.5f, 100}},
     TURN_SITE, MOTION_ALONG, -0.3f, SPIN_RANDOM, 2.0f, kApply | kAlways},
    {RECIPE_FIGHTER_DEBRIS, KIND_PARTICLE_2C, kFrontZ,
     {{0xFFFFFFFF, 1.3f, 0}, {0x14FFFFFF, 0.3f, 40, 110}},
     TURN_RANDOM, MOTION_RANDOM, 0.1f, SPIN_NONE, 0, kApply | kAtRandomPoint},
    {RECIPE_SCOUT_RING, KIND_PARTICLE_27, kFrontZ,
     {{0x00FFFF00, 1.0f, 0}, {0xC8FFFF00, 1.0f, 10}, {0xC800FFFF, 3.0f, 70}, {0x0000FFFF, 2.5f, 100}},
     TURN_SITE, MOTION_ALONG, -0.2f, SPIN_FIXED, 2.0f, kApply},
    {RECIPE_SCOUT_DEBRIS, KIND_PARTICLE_2A, kFrontZ,
     {{0xFFFF3200, 0.3f, 0}, {0x14FF3200, 6.0f, 40, 110}},
     TURN_RANDOM, MOTION_NONE, 0, SPIN_NONE, 0, kApply | kAtRandomPoint},

    // A caught capsule bursts: a green ring with a glow and a flash for a good
    // effect, a white ring with shards and a flash for a bad one.
    {RECIPE_GOOD_RING, KIND_PARTICLE_2A, kFrontZ,
     {{0x0000FF00, 1.0f, 0}, {0xFF00FF00, 1.0f, 10}, {0xFF00FF00, 3.0f, 70}, {0x00000000, 0.5f, 100}},
     TURN_SITE, MOTION_ALONG, -0.3f, SPIN_FIXED, 1.0f, kApply},
    {RECIPE_GOOD_GLOW, KIND_PARTICLE_2B, kFrontZ,
     {{0x0000FFFF, 1.0f, 0}, {0xFF00FFFF, 1.0f, 10}, {0x0000FFFF, 4.0f, 100}},
     TURN_SITE, MOTION_ALONG, -0.3f, SPIN_FIXED, 2.5f, kApply},
    {RECIPE_GOOD_FLASH, KIND_PARTICLE_13, kFrontZ,
     {{0x00FFFFFF, 0.1f, 0}, {0xFAFFFFFF, 8.0f, 15}, {0x96FFFFFF, 0.1f, 40}},
     TURN_RANDOM, MOTION_NONE, 0, SPIN_NONE, 0, kAlways},
    {RECIPE_BAD_RING, KIND_PARTICLE_22, kFrontZ,
     {{0x00FFFFFF, 1.0f, 0}, {0xFFFFFFFF, 1.0f, 10}, {0xFFFFFFFF, 4.0f, 70}, {0x00FFFFFF, 3.5f, 100}},
     TURN_SITE, MOTION_ALONG, -0.2f, SPIN_FIXED, 2.0f, kApply},
    {RECIPE_BAD_SHARD, KIND_PARTICLE_2C, kFrontZ,
     {{0x00FFFFFF, 1.0f, 0}, {0xFFFFFFFF, 1.0f, 10}, {0x00FFFFFF, 8.0f, 100}},
     TURN_SITE, MOTION_ALONG, -0.5f, SPIN_FIXED, 2.5f, kApply},
    {RECIPE_BAD_FLASH, KIND_PARTICLE_0E, kFrontZ,
     {{0x00FFFFFF, 0.1f, 0}, {0xFAFFFFFF, 4.0f, 15}, {0x96FFFFFF, 0.1f, 40}},
     TURN_RANDOM, MOTION_NONE, 0, SPIN_NONE, 0, kAlways},

    // The sparks a capsule's effect throws at the balls and the bat. A speed
    // spark moves with a share of the ball's velocity and its second key takes
    // its alpha and scale from the site; the site turns it along the path.
    {RECIPE_SPEED_UP_SPARK, KIND_PARTICLE_15, kFrontZ,
     {{0x00FF3232, 0.1f, 0}, {0x00FF0000, 0.35f, 0}, {0x00FF0000, 0.5f, 103}},
     TURN_NONE, MOTION_SITE, 0.5f, SPIN_NONE, 0, kApply, {}, 1, 0, 1},
    {RECIPE_SLOW_DOWN_SPARK, KIND_PARTICLE_15, kFrontZ,
     {{0x00FFFFFF, 1.0f, 0}, {0x0000FF00, 0.3f, 0}, {0x0032FF32, 0.5f, 103}},
     TURN_NONE, MOTION_SITE, 0.25f, SPIN_NONE, 0, kApply, {}, 1, 0, 1},
    {RECIPE_GREEN_RING_SPARK, KIND_PARTICLE_15, kFrontZ,
     {{0xC800FF00, 2.0f, 0}, {0x0000FF00, 1.0f, 60}},
     TURN_SITE, MOTION_SITE, 1.0f, SPIN_NONE, 0, kApply},
    {RECIPE_RED_RING_SPARK, KIND_PARTICLE_15, kFrontZ,
     {{0xC8FF0000, 2.0f, 0}, {0x00FF0000, 1.0f, 60}},
     TURN_SITE, MOTION_SITE, 1.0f, SPIN_NONE, 0, kApply},
    {RECIPE_BAT_GROW_SPARK, KIND_PARTICLE_15, kFrontZ,
     {{0xC800FF00, 2.0f, 0}, {0x0000FF00, 1.0f, 60}},
     TURN_NONE, MOTION_SITE, 1.0f, SPIN_NONE, 0, kApply},
    {RECIPE_BAT_SHRINK_SPARK, KIND_PARTICLE_15, kFrontZ,
     {{0xC8FF0000, 2.0f, 0}, {0x00FF0000, 1.0f, 60}},
     TURN_NONE, MOTION_SITE, 1.0f, SPIN_NONE, 0, kApply},

    // A served ball: a ring drifting out and sparks closing in.
    {RECIPE_SERVE_DRIFT, KIND_PARTICLE_25, kFrontZ,
     {{0x00FFFFFF, 1.0f, 0}, {0x64FFFFFF, 1.0f, 10}, {0x64FFFFFF, 2.0f, 70}, {0x00FFFFFF, 3.5f, 120}},
     TURN_SITE, MOTION_ALONG, -0.1f, SPIN_FIXED, 2.0f, kApply},
    {RECIPE_SERVE_INWARD, KIND_PARTICLE_2A, kFrontZ,
     {{0xC800FFFA, 2.5f, 0}, {0x0000FFFA, 1.0f, 60}},
     TURN_SITE, MOTION_ALONG, -0.8f, SPIN_NONE, 0, kApply},

    // A falling star leaves copies of its look at its own depth.
    {RECIPE_STAR_TRAIL, KIND_PARTICLE_0D, 0, {{0x00000000, 1.0f, 0}, {0x00FFFFFF, 0.1f, 50}},
     TURN_NONE, MOTION_NONE, 0, SPIN_NONE, 0, RECIPE_SITE_DEPTH, {}, 1, 0, 0},
};
// clang-format on

namespace {

constexpr bool RowsInOrder() {
  for (int32_t i = 0; i < RECIPE_COUNT; ++i) {
    if (kSpawnRecipes[i].Id != i) return false;
  }
  return true;
}
static_assert(RowsInOrder(), "each recipe row stands at its own id");

}  // namespace
