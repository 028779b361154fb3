#pragma once
// The bounds a level file's values must keep besides being finite. What the
// game and its data generator write lies far inside them; outside them a
// value could only come from a damaged or crafted file, and some would drive
// ODE into infinities it aborts on. Positions and anchors are bounded by the
// world's reach instead (world::InReach); ticks by the base record.
#include <cstdint>

// Sprite scale of an object or a key frame: 0 up to this (the game's own
// lie below 7: the largest fog and the growing capsule).
constexpr float kMaxRecordScale = 100.0f;
// Goal speed of a ball (0 up to this) and patrol speed of a moving brick
// (either sign), in units per second; the game's are a few units at most.
constexpr float kMaxRecordSpeed = 100.0f;

// A countdown read from a file (cooldowns, pauses): the game counts them
// down to 0 and stops there, so a negative one would never end; it reads as 0.
inline int32_t ClampCountdown(int32_t ticks) { return ticks < 0 ? 0 : ticks; }

// True when `v` lies in [lo, hi] (false for NaN).
inline bool InRecordRange(float v, float lo, float hi) { return v >= lo && v <= hi; }
