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

class ball;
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

// What an effect shows and plays: its text row, sound slot and whether it is good.
struct modifier_effect_row {
  uint32_t Kind;      // the capsule kind that carries it
  int32_t TextRow;    // row of the interface text table
  int32_t SoundSlot;  // slot of the shell's sound table
  bool Good;          // good burst and 150 points
};

// Indexed by effect - 1.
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
  void ApplyEffect(uint32_t effect, bat* catcher);
  void FadeOut();
  void Burst(bool good, float x, float y);
};

game_object* CreateModifier(const object_template* tmpl, world* w, uint32_t param);

// The effects on the balls, the bat and the game (modifier_effects.cpp).
void ChangeBallSpeeds(world* w, uint32_t effect);
void SplitBalls(world* w);
void ChangeBatSize(bat* b, uint32_t effect);
void MountWeapon(bat* b, int32_t weapon);
void ChangeBalls(world* w, uint32_t effect);
// Both cooldowns to 1, then a fire message: the bat lets go of its held balls.
void ReleaseBat(bat* b);
