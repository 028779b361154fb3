#pragma once
// The decorations behind the play plane: stars that twinkle and now and then
// fall (fading away with a trail while a new star of the same kind appears
// elsewhere), and fog and backdrop pictures that keep the colour and scale
// they were given. All have a body and no geom: they drift and spin with the
// velocities they were given and never collide. They store the generic record.
#include <cstdint>

#include "world/game_object.h"

class star : public game_object {
 public:
  uint32_t GetType() const override { return kTypeStar; }
  uint8_t Save(record_writer& out) const override;
  uint8_t Load(record_reader& in) override;
  // START applies the keys; TICK twinkles, falls or trails; HIT ends the star. 0.
  intptr_t OnMessage(int32_t message, intptr_t p1, intptr_t p2) override;
  game_object* Clone() const override { return CloneObject(*this); }

 private:
  void Twinkle();
  void Fall();
  void LeaveTrail();
};

// Fog and backdrop pictures share one handler: the keys apply only at START.
class fog : public game_object {
 public:
  uint32_t GetType() const override { return kTypeFog; }
  uint8_t Save(record_writer& out) const override;
  uint8_t Load(record_reader& in) override;
  intptr_t OnMessage(int32_t message, intptr_t p1, intptr_t p2) override;
  game_object* Clone() const override { return CloneObject(*this); }
};

class backdrop : public fog {
 public:
  uint32_t GetType() const override { return kTypeBackdrop; }
  game_object* Clone() const override { return CloneObject(*this); }
};

// The creators of the three template classes (object_classes.cpp): STATE_IDLE.
game_object* CreateStar(const object_template* tmpl, world* w, uint32_t param);
game_object* CreateFog(const object_template* tmpl, world* w, uint32_t param);
game_object* CreateBackdrop(const object_template* tmpl, world* w, uint32_t param);
