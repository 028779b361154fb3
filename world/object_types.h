#pragma once
// The shared vocabulary of world objects: template flag bits and categories,
// object messages and states, the kind ids and type values (object_kinds.h),
// the size of the shell's image table and the depth of the play plane.
#include <cstdint>

#include "world/object_kinds.h"

// Template flags: category in bits 0-3, shape in bits 4-5, then single bits.
constexpr uint32_t kCategoryMask = 0xF;
constexpr uint32_t kShapeMask = 0x30;
constexpr uint32_t kShapeBox = 0x00;
constexpr uint32_t kShapeSphere = 0x10;
constexpr uint32_t kHasGeom = 0x40;
constexpr uint32_t kHasBody = 0x80;
constexpr uint32_t kBlastable = 0x100;
constexpr uint32_t kDrawn = 0x400;
constexpr uint32_t kStartsDisabled = 0x800;

enum object_category : uint32_t {
  CATEGORY_WALL = 1,
  CATEGORY_HARD = 2,
  CATEGORY_BALL = 3,
  CATEGORY_BRICK = 4,
  CATEGORY_PARTICLE = 5,
  CATEGORY_BAT = 6,
  CATEGORY_MODIFIER = 7,
  CATEGORY_CRAFT = 8,
  CATEGORY_CARRIER = 9,
  CATEGORY_DECORATION = 10,
};

// Messages of game_object::OnMessage; p1 and p2 are pointer-wide.
enum object_message : int32_t {
  OBJECT_START = 0,    // after placing a spawned object; result 0
  OBJECT_TICK = 1,     // once per world step; STATE_FINISHED afterwards removes it
  OBJECT_REMOVE = 2,   // just before the world deletes the object
  OBJECT_HIT = 3,      // p1 = damage
  OBJECT_CONTACT = 4,  // p1 = dContact records of the pair, p2 = the other object; nonzero: no contact joints
  OBJECT_FIRE = 5,
  OBJECT_FIRE_HELD = 6,
  OBJECT_ROTATED = 7,
};

enum object_state : int32_t {
  STATE_ACTIVE = 0,
  STATE_FINISHED = 1,
  STATE_DYING = 2,
  STATE_IDLE = 3,
  STATE_LEAVING = 5,
};

// The images an object may show: entries 0 .. kImageCount - 1 of the shell's
// image table (the interface's own pictures may follow them).
constexpr int32_t kImageCount = 234;
// The 12 x 12 marker drawn at joints between two bodies.
constexpr int32_t kJointMarkerImage = 178;

// Depth of the play plane; smaller z is nearer the viewer.
constexpr float kPlayPlaneZ = 3.84f;
// Thickness of the walls: the playfield lies this far inside each side of the
// world box (the walls stand on the left, the right and the top).
constexpr float kWallThickness = 1.28f;
