#pragma once
// The shared vocabulary of world objects: template flag bits and categories,
// object messages and states, the type values of the object and template
// classes, and the size of the shell's image table.
#include <cstdint>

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

// GetType of the object classes; a template's type is 0x1000 plus the same low bits.
constexpr uint32_t kTypeObject = 0x2000;
constexpr uint32_t kTypeBat = 0x2001;
constexpr uint32_t kTypeBall = 0x2002;
constexpr uint32_t kTypeBrick = 0x2003;
constexpr uint32_t kTypeStorage = 0x2023;
constexpr uint32_t kTypeMovingBrick = 0x2033;
constexpr uint32_t kTypeCarrier = 0x200c;
constexpr uint32_t kTypeParticle = 0x2004;
constexpr uint32_t kTypeImageParticle = 0x2024;
constexpr uint32_t kTypeModifier = 0x2005;
constexpr uint32_t kTypeBomb = 0x2006;
constexpr uint32_t kTypeShot = 0x2007;
constexpr uint32_t kTypeFlame = 0x2027;
constexpr uint32_t kTypeRocket = 0x2008;
constexpr uint32_t kTypeStar = 0x2009;
constexpr uint32_t kTypeFighter = 0x200a;
constexpr uint32_t kTypeScout = 0x202a;
constexpr uint32_t kTypeFog = 0x200b;
constexpr uint32_t kTypeBackdrop = 0x200d;

// Template class type values.
constexpr uint32_t kTemplateBase = 0x1000;
constexpr uint32_t kTemplateBat = 0x1001;
constexpr uint32_t kTemplateBall = 0x1002;
constexpr uint32_t kTemplateBrick = 0x1003;
constexpr uint32_t kTemplatePendulum = 0x1013;
constexpr uint32_t kTemplateStorage = 0x1023;
constexpr uint32_t kTemplateMovingBrick = 0x1033;
constexpr uint32_t kTemplateCarrier = 0x100c;
constexpr uint32_t kTemplateParticle = 0x1004;
constexpr uint32_t kTemplateImageParticle = 0x1024;
constexpr uint32_t kTemplateModifier = 0x1005;
constexpr uint32_t kTemplateBomb = 0x1006;
constexpr uint32_t kTemplateShot = 0x1007;
constexpr uint32_t kTemplateFlame = 0x1027;
constexpr uint32_t kTemplateRocket = 0x1008;
constexpr uint32_t kTemplateStar = 0x1009;
constexpr uint32_t kTemplateFighter = 0x100a;
constexpr uint32_t kTemplateScout = 0x102a;
constexpr uint32_t kTemplateFog = 0x100b;
constexpr uint32_t kTemplateBackdrop = 0x100d;

// The images an object may show: entries 0 .. kImageCount - 1 of the shell's
// image table (the interface's own pictures may follow them).
constexpr int32_t kImageCount = 234;
// The 12 x 12 marker drawn at joints between two bodies.
constexpr int32_t kJointMarkerImage = 178;

// Depth of the play plane; smaller z is nearer the viewer.
constexpr float kPlayPlaneZ = 3.84f;
