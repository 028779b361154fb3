#pragma once
// Modifier capsules: the falling pickups. A capsule has a body and no geom, so
// it falls through everything at 0.5 units per second; the first tick at which
// its box of its radius overlaps the bat applies its effect once (to every
// ball, to the bat or to the game), plays the effect's sound, shows the
// effect's name as a floating label, bursts and, for a good effect, scores
// 150. It then fades out over 30 ticks while it grows. The sixteen effects
// are one constant table (kModifierEffects); the capsule stores the generic
// record.
#include <cstdint>

#include "world/game_object.h"
#include "world/spawn_recipes.h"

class bat;

enum modifier_effect : uint32_t {
  EFFECT_INCREASE_BALL_SPEED = 1,
  EFFECT_DECREASE_BALL_SPEED = 2,
  EFFECT_BALL_SPLIT = 3,
  EFFECT_EXTRA_BALL = 4,
  EFFECT_INCREASE_BAT_SIZE = 5,
  EFFECT_DECREASE_BAT_SIZE = 6,
  EFFECT_BAT_MAGNET = 7,
  EFFECT_BAT_CANNON = 8,
  EFFECT_BAT_LAUNCHER = 9,
  EFFECT_BIG_BALL = 10,
  EFFECT_SMALL_BALL = 11,
  EFFECT_BALL_CUBE = 12,
  EFFECT_BALL_BLADE = 13,
  EFFECT_BALL_COMET = 14,
  EFFECT_BALL_SATELLITE = 15,
  EFFECT_BAT_FLAMETHROWER = 16,
};

struct modifier_effect_row;

// What an effect does to the balls, the bat or the game, reading its row.
using modifier_change = void (*)(const modifier_effect_row& e, world* w, bat* catcher);

// Where a changed ball's sparks go: Count sparks, for i from Count down to 1,
// at the angle a = i * Multiple * pi / Divisor. Each starts Reach away from
// the ball along the direction d = a + Aside, is turned by a + Turn about z,
// and moves with the ball's velocity plus Out along d.
struct spark_ring {
  int32_t Count;
  float Multiple, Divisor;
  float Aside;  // radians
  float Turn;   // radians
  float Reach;  // world units; 0: at the ball
  float Out;    // world units per second; negative: inward
};

// One capsule effect: what it shows and plays, whether it is good, and what
// it changes with which amounts. A row fills only the columns its change reads.
struct modifier_effect_row {
  uint32_t Kind;                          // the capsule kind that carries it
  int32_t TextRow;                        // its name, a row of the interface text table
  int32_t SoundSlot;                      // slot of the shell's sound table
  bool Good;                              // the good burst and 150 points; else the bad burst
  modifier_change Change;                 // what it does
  float Speed = 0;                        // change of a ball's goal speed
  float SpeedLimit = 0;                   // the goal speed a ball must be within (at most when
                                          // speeding up, at least when slowing down)
  int32_t Step = 0;                       // bat size levels or satellites added
  int32_t StepLimit = 0;                  // the size level or satellite count it stops at
  int32_t Weapon = 0;                     // the weapon mounted (WEAPON_...)
  int32_t NewKind[6] = {};                // the kind a ball of kind k takes, at k - 1
  spawn_recipe_id Sparks = RECIPE_COUNT;  // thrown by a changed ball or the bat
  spark_ring Ring = {};                   // a changed ball's sparks
  float Reach = 0;                        // the bat's sparks start this far to each side of it
  recipe_keys Flash = {};                 // keys the changed ball or bat takes from tick 0
};

// Indexed by effect - 1 (modifier_effects.cpp).
extern const modifier_effect_row kModifierEffects[16];

class modifier : public game_object {
 public:
  static constexpr int32_t kGoodPoints = 150;

  uint32_t GetType() const override { return kTypeModifier; }
  uint8_t Save(record_writer& out) const override;
  uint8_t Load(record_reader& in) override;
  // TICK falls and catches; HIT ends the capsule. Always 0.
  intptr_t OnMessage(int32_t message, intptr_t p1, intptr_t p2) override;
  game_object* Clone() const override { return CloneObject(*this); }

  // The effect of the template (0 when the template is not a capsule's).
  uint32_t Effect() const;
  // Applies the effect to `catcher` and the world, then the common tail.
  void Catch(bat* catcher);

 private:
  bat* FindBat() const;
  void FadeOut();
  void Burst(bool good, float x, float y);
};

game_object* CreateModifier(const object_template* tmpl, world* w, uint32_t param);
