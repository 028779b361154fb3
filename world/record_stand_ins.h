#pragma once
// Stand-ins for object classes that have not been written yet, so that their
// kinds already read and write the level records their classes will use: the
// generic record (capsules, bombs, stars, fog, backdrop pictures) and the
// carrier's (version word, then the brick record). They behave as plain base
// objects (a carrier as a brick). A class that lands replaces its row in
// object_classes.cpp; files written meanwhile stay readable.
#include <cstdint>

#include "world/brick.h"

class generic_record_object : public game_object {
 public:
  uint32_t GetType() const override { return TypeValue; }
  uint8_t Save(record_writer& out) const override { return SaveVersioned(out); }
  uint8_t Load(record_reader& in) override { return LoadVersioned(in); }
  game_object* Clone() const override;

  uint32_t TypeValue = kTypeObject;  // the type value of the class it stands for
};

class carrier_record_object : public brick {
 public:
  uint32_t GetType() const override { return kTypeCarrier; }
  uint8_t Save(record_writer& out) const override;
  uint8_t Load(record_reader& in) override;
  game_object* Clone() const override;
};

game_object* CreateGenericRecordObject(const object_template* tmpl, world* w, uint32_t param);
game_object* CreateCarrierRecordObject(const object_template* tmpl, world* w, uint32_t param);
