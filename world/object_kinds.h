#pragma once
// The names of the world's vocabulary: the kind ids of the built-in templates
// (what a level file stores before each object, what the spawners, objects
// and the editor create things by) and the type values of the object and
// template classes (what GetType reports). A kind is named by its template
// class and, where a class has several kinds, by the kind id's low byte; the
// capsules are named by the effect they carry. The built-in table
// (template_table.cpp) keeps the numbers themselves.
#include <cstdint>

enum object_kind : uint32_t {
  // Bricks: 0x101-0x10c and 0x111, 0x118, 0x119 of category 4 (the first
  // twelve fixed, the others with a body), 0x121, 0x122, 0x124 hard.
  KIND_BRICK_01 = 0x101,
  KIND_BRICK_02 = 0x102,
  KIND_BRICK_03 = 0x103,
  KIND_BRICK_04 = 0x104,
  KIND_BRICK_05 = 0x105,
  KIND_BRICK_06 = 0x106,
  KIND_BRICK_07 = 0x107,
  KIND_BRICK_08 = 0x108,
  KIND_BRICK_09 = 0x109,
  KIND_BRICK_0A = 0x10a,
  KIND_BRICK_0B = 0x10b,
  KIND_BRICK_0C = 0x10c,
  KIND_BRICK_11 = 0x111,
  KIND_BRICK_18 = 0x118,
  KIND_BRICK_19 = 0x119,
  KIND_BRICK_21 = 0x121,
  KIND_BRICK_22 = 0x122,
  KIND_BRICK_24 = 0x124,
  // Moving bricks: along y 0x112, 0x114, 0x151; along x 0x113, 0x115, 0x152.
  KIND_MOVING_BRICK_12 = 0x112,
  KIND_MOVING_BRICK_13 = 0x113,
  KIND_MOVING_BRICK_14 = 0x114,
  KIND_MOVING_BRICK_15 = 0x115,
  KIND_MOVING_BRICK_51 = 0x151,
  KIND_MOVING_BRICK_52 = 0x152,
  // Pendulums: bricks on a ball joint (0x131 a sphere).
  KIND_PENDULUM_16 = 0x116,
  KIND_PENDULUM_17 = 0x117,
  KIND_PENDULUM_23 = 0x123,
  KIND_PENDULUM_31 = 0x131,
  // Storage boxes; 0x143 is the box that fighters tow.
  KIND_STORAGE_41 = 0x141,
  KIND_STORAGE_42 = 0x142,
  KIND_STORAGE_43 = 0x143,

  KIND_BAT = 0x200,
  KIND_SHOT = 0x201,
  KIND_ROCKET = 0x202,
  KIND_FLAME = 0x203,
  KIND_BALL = 0x300,

  // Particles; 0x405 is the image particle, which shows another kind's picture.
  KIND_PARTICLE_01 = 0x401,
  KIND_PARTICLE_02 = 0x402,
  KIND_PARTICLE_03 = 0x403,
  KIND_PARTICLE_04 = 0x404,
  KIND_IMAGE_PARTICLE = 0x405,
  KIND_PARTICLE_06 = 0x406,
  KIND_PARTICLE_07 = 0x407,
  KIND_PARTICLE_08 = 0x408,
  KIND_PARTICLE_09 = 0x409,
  KIND_PARTICLE_0A = 0x40a,
  KIND_PARTICLE_0B = 0x40b,
  KIND_PARTICLE_0C = 0x40c,
  KIND_PARTICLE_0D = 0x40d,
  KIND_PARTICLE_0E = 0x40e,
  KIND_PARTICLE_0F = 0x40f,
  KIND_PARTICLE_10 = 0x410,
  KIND_PARTICLE_11 = 0x411,
  KIND_PARTICLE_12 = 0x412,
  KIND_PARTICLE_13 = 0x413,
  KIND_PARTICLE_15 = 0x415,
  KIND_PARTICLE_16 = 0x416,
  KIND_PARTICLE_17 = 0x417,
  KIND_PARTICLE_21 = 0x421,
  KIND_PARTICLE_22 = 0x422,
  KIND_PARTICLE_23 = 0x423,
  KIND_PARTICLE_24 = 0x424,
  KIND_PARTICLE_25 = 0x425,
  KIND_PARTICLE_26 = 0x426,
  KIND_PARTICLE_27 = 0x427,
  KIND_PARTICLE_28 = 0x428,
  KIND_PARTICLE_29 = 0x429,
  KIND_PARTICLE_2A = 0x42a,
  KIND_PARTICLE_2B = 0x42b,
  KIND_PARTICLE_2C = 0x42c,

  // Modifier capsules, by the effect each carries.
  KIND_MODIFIER_INCREASE_BALL_SPEED = 0x501,
  KIND_MODIFIER_DECREASE_BALL_SPEED = 0x502,
  KIND_MODIFIER_BALL_SPLIT = 0x503,
  KIND_MODIFIER_EXTRA_BALL = 0x504,
  KIND_MODIFIER_INCREASE_BAT_SIZE = 0x505,
  KIND_MODIFIER_DECREASE_BAT_SIZE = 0x506,
  KIND_MODIFIER_BAT_MAGNET = 0x507,
  KIND_MODIFIER_BAT_CANNON = 0x508,
  KIND_MODIFIER_BIG_BALL = 0x509,
  KIND_MODIFIER_SMALL_BALL = 0x50a,
  KIND_MODIFIER_BALL_CUBE = 0x50b,
  KIND_MODIFIER_BALL_BLADE = 0x50c,
  KIND_MODIFIER_BAT_LAUNCHER = 0x50d,
  KIND_MODIFIER_BALL_COMET = 0x50e,
  KIND_MODIFIER_BALL_SATELLITE = 0x50f,
  KIND_MODIFIER_BAT_FLAMETHROWER = 0x510,

  KIND_BOMB = 0x600,

  // Decorations: stars (0x701 the small ones), fog, backdrop pictures.
  KIND_STAR_01 = 0x701,
  KIND_STAR_02 = 0x702,
  KIND_STAR_03 = 0x703,
  KIND_FOG_04 = 0x704,
  KIND_FOG_05 = 0x705,
  KIND_FOG_06 = 0x706,
  KIND_FOG_07 = 0x707,
  KIND_FOG_08 = 0x708,
  KIND_FOG_09 = 0x709,
  KIND_BACKDROP_11 = 0x711,
  KIND_BACKDROP_12 = 0x712,
  KIND_BACKDROP_13 = 0x713,
  KIND_BACKDROP_14 = 0x714,
  KIND_BACKDROP_15 = 0x715,
  KIND_BACKDROP_16 = 0x716,
  KIND_BACKDROP_21 = 0x721,
  KIND_BACKDROP_22 = 0x722,
  KIND_BACKDROP_31 = 0x731,
  KIND_BACKDROP_32 = 0x732,
  KIND_BACKDROP_33 = 0x733,
  KIND_BACKDROP_34 = 0x734,
  KIND_BACKDROP_35 = 0x735,
  KIND_BACKDROP_36 = 0x736,
  KIND_BACKDROP_37 = 0x737,
  KIND_BACKDROP_38 = 0x738,
  KIND_BACKDROP_39 = 0x739,
  KIND_BACKDROP_3A = 0x73a,
  KIND_BACKDROP_3B = 0x73b,

  // Craft: scouts and fighters of side 0 (0x801, 0x805) and side 1 (0x802,
  // 0x806); the carriers launch scouts of side 0 (0x803) or 1 (0x804).
  KIND_SCOUT_01 = 0x801,
  KIND_SCOUT_02 = 0x802,
  KIND_CARRIER_03 = 0x803,
  KIND_CARRIER_04 = 0x804,
  KIND_FIGHTER_05 = 0x805,
  KIND_FIGHTER_06 = 0x806,

  // Walls: 0x1000 left and right, 0x1001 on top (the game places these two).
  KIND_WALL_00 = 0x1000,
  KIND_WALL_01 = 0x1001,
  KIND_WALL_02 = 0x1002,
};

// The decorations that game::Start spins and the editor's depth shuffle moves:
// the stars, fog up to 0x706 and the backdrop pictures 0x721, 0x722 and
// 0x731 to 0x73b.
constexpr bool IsDecorationKind(uint32_t kind) {
  return (kind >= KIND_STAR_01 && kind <= KIND_FOG_06) || kind == KIND_BACKDROP_21 || kind == KIND_BACKDROP_22 ||
         (kind >= KIND_BACKDROP_31 && kind <= KIND_BACKDROP_3B);
}

constexpr bool IsStarKind(uint32_t kind) { return kind >= KIND_STAR_01 && kind <= KIND_STAR_03; }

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
