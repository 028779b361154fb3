#pragma once
// Enemy craft: rigid bodies on the play plane that steer by torque toward a
// wanted heading and move by pulses of thrust along their nose (body -x).
// A fighter tows a storage box in on a hinge, drops every joint after 300
// ticks and leaves, passing through everything. A scout hunts: it picks a
// target of the other side near it, turns its nose on it and fires shots when
// it is close and in line. Both explode on any hit and score 200; their ticks
// count world steps. A scout's target is a handle, so a removed target simply
// stops resolving.
#include <cstdint>

#include "world/game_object.h"

class fighter : public game_object {
 public:
  static constexpr int32_t kTowTicks = 300;

  uint32_t GetType() const override { return kTypeFighter; }
  // u32 version 1, base record, heading, cooldown, thrusting.
  uint8_t Save(record_writer& out) const override;
  // As Save. A non-finite heading becomes the body's heading; the heading is
  // brought into [0, 2 pi); negative counters become 0. 0, 6 or 255.
  uint8_t Load(record_reader& in) override;
  // 0, or 1 for a contact it refuses.
  intptr_t OnMessage(int32_t message, intptr_t p1, intptr_t p2) override;
  game_object* Clone() const override;

  float WantedHeading = 0;   // radians
  int32_t FireCooldown = 0;  // ticks; only scouts fire
  int32_t Thrusting = 0;     // 0 or 1

 protected:
  // The fighter record without the version word's caller: shared by scouts.
  uint8_t LoadFighterFields(record_reader& in);
  bool CopyFighter(const fighter& other);
  // Torque toward the wanted heading with gain `gain`.
  void Steer(float gain);
  // One tick of the thrust pulse.
  void Thrust(bool is_scout);
  // Turns a quarter turn away after touching something.
  void TurnAway();
  // Whether the other object of a contact (the message's p2) is a wall: craft
  // pass through walls.
  static bool TouchesWall(intptr_t other);
  // The common start of both explosions: dying, swelling and fading keys.
  void StartDying();
  void FinishExplosion();

 private:
  void DropJoints();
  void Explode();
};

class scout : public fighter {
 public:
  static constexpr int32_t kFireCooldown = 50;
  static constexpr int32_t kContactPause = 100;
  static constexpr float kFireRange = 2.5f;
  static constexpr float kSearchReach = 3.0f;

  uint32_t GetType() const override { return kTypeScout; }
  // u32 version 2, the fighter record, hunt pause.
  uint8_t Save(record_writer& out) const override;
  // Versions 1 (base record and the three fighter fields) and 2; no target after it.
  uint8_t Load(record_reader& in) override;
  intptr_t OnMessage(int32_t message, intptr_t p1, intptr_t p2) override;
  game_object* Clone() const override;

  // The last object of the other side found around the scout, or null.
  game_object* FindTarget() const;

  uint32_t Target = 0;    // handle, 0 for none
  int32_t HuntPause = 0;  // ticks without aiming or firing

 private:
  void Hunt();
  void Fire();
  void Explode();
};

// The side of a fighter or scout template; 0 for any other template.
uint32_t CraftSide(const object_template* tmpl);

game_object* CreateFighter(const object_template* tmpl, world* w, uint32_t param);
game_object* CreateScout(const object_template* tmpl, world* w, uint32_t param);
