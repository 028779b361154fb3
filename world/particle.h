#pragma once
// Particles: the sparks, flares, smoke and debris that objects throw. A
// particle has a body and no geom, so it moves as its spawner pushed it and
// never touches anything; it lives exactly as long as its key frames (or until
// hit). The spawner chooses its look and motion right after the spawn. An
// image particle draws the picture of another kind (its shown kind), which the
// spawner sets; a new or loaded one shows its own kind.
#include <cstdint>

#include "world/game_object.h"

class particle : public game_object {
 public:
  uint32_t GetType() const override { return kTypeParticle; }
  uint8_t Save(record_writer& out) const override { return SaveVersioned(out); }
  uint8_t Load(record_reader& in) override { return LoadVersioned(in); }
  // START: tick 0, keys applied. TICK: keys; finished past the last key; tick + 1.
  // HIT: finished. Always 0.
  intptr_t OnMessage(int32_t message, intptr_t p1, intptr_t p2) override;
  game_object* Clone() const override { return CloneObject(*this); }
};

class image_particle : public particle {
 public:
  uint32_t GetType() const override { return kTypeImageParticle; }
  // Draws the shown kind's image and sprite centre with this particle's scale
  // and colour; nothing when the kind has no template.
  int32_t Draw(sprite& target, float x, float y, float angle) override;
  game_object* Clone() const override;

  uint32_t ShownKind = 0;  // kind id whose picture is drawn
};

game_object* CreateParticle(const object_template* tmpl, world* w, uint32_t param);
game_object* CreateImageParticle(const object_template* tmpl, world* w, uint32_t param);
