#pragma once
// A bomb: a fixed sphere (geom, no body) whose first hit or contact lights a
// fuse of 20 world steps. The blast hits every blastable object near it with
// damage 255 (so bombs light each other) and pushes the bodies around it; the
// bomb then fades out and finishes 30 steps after it was lit. Its tick counts
// world steps; it stores the generic record.
#include <cstdint>

#include "world/game_object.h"

class bomb : public game_object {
 public:
  static constexpr int32_t kFuseSteps = 20;
  static constexpr float kHitMargin = 0.35f;  // around the bounds, x and y
  static constexpr float kPushMargin = 0.6f;

  uint32_t GetType() const override { return kTypeBomb; }
  uint8_t Save(record_writer& out) const override;
  uint8_t Load(record_reader& in) override;
  // CONTACT lights the fuse through a hit of 0; HIT lights it; TICK burns it. Always 0.
  intptr_t OnMessage(int32_t message, intptr_t p1, intptr_t p2) override;
  game_object* Clone() const override { return CloneObject(*this); }

 private:
  void Light();
  void Blast();
};

game_object* CreateBomb(const object_template* tmpl, world* w, uint32_t param);
