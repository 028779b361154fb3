#pragma once
// The one set of limits a level's values keep besides being finite. The
// level reader refuses a file that breaks one; the level writer refuses to
// write a world that breaks one, with a log line that says which object and
// why (exactly the checks below, so whatever is written loads back); and the
// level editor never makes such a value. What the game and its data
// generator write lies far inside them; outside them a value could only come
// from a damaged or crafted file, and some would drive ODE into infinities
// it aborts on. Positions and anchors are bounded by the world's reach
// (world::InReach); the box, camera and grid by level_file.cpp and the grid.
#include <cstdint>

#include "world/key_frame.h"

class game_object;
class object_template;
class world;

// Sprite scale of an object or a key frame: 0 up to this (the game's own
// lie below 7: the largest fog and the growing capsule).
constexpr float kMaxRecordScale = 100.0f;
// Goal speed of a ball (0 up to this) and patrol speed of a moving brick
// (either sign), in units per second; the game's are a few units at most.
constexpr float kMaxRecordSpeed = 100.0f;
// Ticks a level may store: every class counts its tick up by one or two per
// step, which from here on stays clear of the int32 limit for about 248 days.
constexpr int32_t kMaxStoredTick = int32_t{1} << 30;
// Joints on one group of bodies connected through joints. ODE solves each
// such group as one dense system, at a cost that grows with the cube of its
// rows: 64 hinges on one group take about half of a step's time, 700 ball
// joints seconds per step. The game's levels hold at most 26 joints in all,
// one or two per group; joints to the static environment join no group.
constexpr int32_t kMaxJointsPerGroup = 64;

// A countdown read from a file (cooldowns, pauses): the game counts them
// down to 0 and stops there, so a negative one would never end; it reads as 0.
inline int32_t ClampCountdown(int32_t ticks) { return ticks < 0 ? 0 : ticks; }

// True when `v` lies in [lo, hi] (false for NaN).
inline bool InRecordRange(float v, float lo, float hi) { return v >= lo && v <= hi; }

inline bool ScaleFits(float scale) { return InRecordRange(scale, 0.0f, kMaxRecordScale); }

// Whether objects of this template may be stored without the body their
// template gives them (the level editor's static form): they keep a plain
// geom, and their class keeps its shape without a body (the bat's rides on it).
bool MayBeStatic(const object_template* t);

// The base record's values as the file holds them.
struct base_fields {
  bool HasBody = false;
  bool HasGeom = false;
  float Position[3] = {0, 0, 0};
  float Rotation[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};  // rows of four, the fourth unused
  int32_t State = 0;
  int32_t Image = 0;
  uint32_t Colour = 0;
  float Scale = 1;
  int32_t Tick = 0;
};

// Each check gives null when a level may hold the value, else why not (a
// phrase for the writer's log line).
//
// The base fields of an object of template `t` in world `w` (null: refused).
const char* BaseFieldsFault(const base_fields& f, const object_template* t, const world* w);
const char* KeyFault(const key_frame& k);
// A joint's anchor, as the file holds it.
const char* AnchorFault(const world& w, const float anchor[3]);
// A hinge's axis and its stops, bounce and stop constraint force mixing.
const char* HingeFault(const float axis[3], const float params[4]);

// Moves the point `p` (x, y, z) to the nearest point within the world's
// reach, as world::InReach measures it on the stored floats.
void BringIntoReach(const world& w, float p[3]);

// The writer's refusal: one log line "Cannot save ..." naming the object by
// its kind and position and saying why; 255. The refusal is also kept for
// LastSaveRefusal.
uint8_t RefuseToSave(const game_object& o, const char* why);
// The same for something that is not one object (a joint, the world box).
uint8_t RefuseToSave(const char* what, const char* why);
// Why the latest refused save was refused; null after ForgetSaveRefusal (the
// writer calls it as it starts) when nothing was refused since.
const char* LastSaveRefusal();
void ForgetSaveRefusal();
