#pragma once
// A carrier: a mother ship placed in a level, a brick with five hit points
// that launches a scout of its template's kind every 512 world steps from a
// point just off its -x side. The hit that breaks it skips the brick's own
// breaking: a red glow, pulsing sparks, a smoke ring, an explosion and 1000
// points instead. Breaking resets its tick, so it releases one last scout.
// Like every brick its tick advances by 2 per step.
#include <cstdint>

#include "world/brick.h"

class carrier : public brick {
 public:
  static constexpr int32_t kLaunchTicks = 1024;  // brick ticks between launches
  static constexpr int32_t kPoints = 1000;

  uint32_t GetType() const override { return kTypeCarrier; }
  // u32 version 1, then the brick record.
  uint8_t Save(record_writer& out) const override;
  uint8_t Load(record_reader& in) override;
  intptr_t OnMessage(int32_t message, intptr_t p1, intptr_t p2) override;
  game_object* Clone() const override;

 private:
  void Launch();
  void Break();
};

game_object* CreateCarrier(const object_template* tmpl, world* w, uint32_t param);
