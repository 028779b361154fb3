#pragma once
// The three projectiles, small bodies of the hard category that hit the first
// thing they touch and end: the cannon shot (damage 1, a trail puff each step,
// three sparks at the end), the flame of the flamethrower (damage 1, lives on
// the keys its spawner gives it, passes through balls and other flames) and the
// rocket (damage 100, thrusts along its own y axis, trails smoke, explodes).
// The spawner places, turns and pushes them. None adds a field; their level
// records are the generic one.
#include <cstdint>

#include "world/game_object.h"

class shot : public game_object {
 public:
  uint32_t GetType() const override { return kTypeShot; }
  uint8_t Save(record_writer& out) const override { return SaveVersioned(out); }
  uint8_t Load(record_reader& in) override { return LoadVersioned(in); }
  intptr_t OnMessage(int32_t message, intptr_t p1, intptr_t p2) override;
  game_object* Clone() const override { return CloneObject(*this); }
};

class flame : public game_object {
 public:
  uint32_t GetType() const override { return kTypeFlame; }
  uint8_t Save(record_writer& out) const override { return SaveVersioned(out); }
  uint8_t Load(record_reader& in) override { return LoadVersioned(in); }
  // CONTACT with a ball or another flame: 1 (passes through); otherwise 0.
  intptr_t OnMessage(int32_t message, intptr_t p1, intptr_t p2) override;
  game_object* Clone() const override { return CloneObject(*this); }
};

class rocket : public game_object {
 public:
  uint32_t GetType() const override { return kTypeRocket; }
  uint8_t Save(record_writer& out) const override { return SaveVersioned(out); }
  uint8_t Load(record_reader& in) override { return LoadVersioned(in); }
  intptr_t OnMessage(int32_t message, intptr_t p1, intptr_t p2) override;
  game_object* Clone() const override { return CloneObject(*this); }
};

game_object* CreateShot(const object_template* tmpl, world* w, uint32_t param);
game_object* CreateFlame(const object_template* tmpl, world* w, uint32_t param);
game_object* CreateRocket(const object_template* tmpl, world* w, uint32_t param);
