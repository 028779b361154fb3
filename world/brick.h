#pragma once
// The brick family. A brick has hit points (its template's): hits add damage,
// each point may advance its picture, a category-4 brick flashes red, and the
// hit that reaches the hit points breaks it (flares, fragments, a distortion
// sound, points to the score) and fades it out over 15 steps before the world
// removes it. Pendulum bricks are bricks hung on a ball joint to the static
// environment at an offset from where they stand. A storage box holds the kind
// of a capsule and releases it when it breaks, puffs smoke while it lives and,
// unless it is of category 4, passes through walls. A moving brick patrols
// along x or y, turns on every contact and rights itself. Every member adds 2
// to its tick per world step, so key times count half-steps.
#include <cstdint>

#include "world/game_object.h"

class brick : public game_object {
 public:
  uint32_t GetType() const override { return kTypeBrick; }
  uint8_t Save(record_writer& out) const override;
  // Also 255 for damage outside 0 .. the template's hit points (with 1 to spare).
  uint8_t Load(record_reader& in) override;
  intptr_t OnMessage(int32_t message, intptr_t p1, intptr_t p2) override;
  game_object* Clone() const override;

  // Hit points of the template (1 when it is not a brick template).
  int32_t HitPoints() const;

  int32_t Damage = 0;

 protected:
  // The brick record without its own version word's caller: the base record and Damage.
  uint8_t LoadBrickRecord(record_reader& in);
  // Null when a level may hold `damage` for this brick in `state`, else why not.
  const char* DamageFault(int32_t damage, int32_t state) const;
  void CopyBrickFields(brick& to) const { to.Damage = Damage; }
  // Dying from tick 0: the brick swells to 1.2 and fades out over 30 ticks,
  // colliding until it is removed.
  void StartFading();

 private:
  void TakeHit(int32_t damage);
  void Break();
  void AnchorPendulum();
};

class storage : public brick {
 public:
  uint32_t GetType() const override { return kTypeStorage; }
  uint8_t Save(record_writer& out) const override;
  uint8_t Load(record_reader& in) override;
  // CONTACT with a wall while not of category 4: 1 (passes through).
  intptr_t OnMessage(int32_t message, intptr_t p1, intptr_t p2) override;
  game_object* Clone() const override;

  // The kind released on breaking; one without a template releases nothing.
  uint32_t StoredKind = KIND_MODIFIER_INCREASE_BALL_SPEED;
};

class moving_brick : public brick {
 public:
  uint32_t GetType() const override { return kTypeMovingBrick; }
  uint8_t Save(record_writer& out) const override;
  // Also 255 for a speed beyond +-kMaxRecordSpeed.
  uint8_t Load(record_reader& in) override;
  intptr_t OnMessage(int32_t message, intptr_t p1, intptr_t p2) override;
  game_object* Clone() const override;

  float Speed = 0.2f;  // signed patrol speed along the template's axis
};

game_object* CreateBrick(const object_template* tmpl, world* w, uint32_t param);
game_object* CreatePendulum(const object_template* tmpl, world* w, uint32_t param);
game_object* CreateStorage(const object_template* tmpl, world* w, uint32_t param);
game_object* CreateMovingBrick(const object_template* tmpl, world* w, uint32_t param);
