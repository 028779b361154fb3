#pragma once
// The ball: a body on the play plane whose speed is drawn every tick 10% of the
// way toward its goal speed (`Speed`), which grows by 0.01 per contact up to 4.
// It spins at random when it touches something, hits what it touches with the
// damage of its kind, throws sparks and plays a hit sound; blade and comet
// balls leave trails, the comet passes through all but walls, balls and the
// bat, and up to three satellites circle it and hit what they pass. A ball
// never reacts to hits. A ball held on the bat (joined) keeps the velocity the
// joint gives it.
#include <cstdint>

#include "world/game_object.h"

enum ball_kind : int32_t {
  BALL_NORMAL = 1,
  BALL_SMALL = 2,
  BALL_BIG = 3,
  BALL_CUBE = 4,
  BALL_BLADE = 5,
  BALL_COMET = 6,
};

class ball : public game_object {
 public:
  static constexpr int32_t kMaxSatellites = 3;

  uint32_t GetType() const override { return kTypeBall; }
  uint8_t Save(record_writer& out) const override;
  // Also 255 for a kind outside 1..6, satellites outside 0..3 or a goal speed
  // outside 0 .. kMaxRecordSpeed.
  uint8_t Load(record_reader& in) override;
  intptr_t OnMessage(int32_t message, intptr_t p1, intptr_t p2) override;
  game_object* Clone() const override;

  // Image, collision geom and mass of kind 1..6 (others are ignored); the
  // body, its position and velocity stay.
  void SetKind(int32_t kind);

  float Speed = 2.0f;  // goal speed, world units per second
  int32_t Kind = BALL_NORMAL;
  int32_t Satellites = 0;  // 0 to 3

 private:
  void OnTick();
  intptr_t OnContact(game_object* other);
};

game_object* CreateBall(const object_template* tmpl, world* w, uint32_t param);
