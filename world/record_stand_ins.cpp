#include "world/record_stand_ins.h"

#include "world/record_io.h"

game_object* generic_record_object::Clone() const {
  generic_record_object* copy = CloneObject(*this);
  if (copy != nullptr) copy->TypeValue = TypeValue;
  return copy;
}

uint8_t carrier_record_object::Save(record_writer& out) const {
  if (!out.WriteU32(1)) return 255;
  return brick::Save(out) == 0 ? 0 : 255;
}

uint8_t carrier_record_object::Load(record_reader& in) {
  uint32_t version = 0;
  if (!in.ReadU32(&version)) return 255;
  // An unknown version gives 6; a failed read, or any error from the brick record, gives 255.
  if (version != 1) return 6;
  return brick::Load(in) == 0 ? 0 : 255;
}

game_object* carrier_record_object::Clone() const {
  carrier_record_object* copy = CloneObject(*this);
  if (copy != nullptr) copy->Damage = Damage;
  return copy;
}

game_object* CreateGenericRecordObject(const object_template* tmpl, world* w, uint32_t) {
  generic_record_object* o = NewObject<generic_record_object>(tmpl, w);
  // Object type values are the template's with 0x2000 in place of 0x1000.
  if (o != nullptr) o->TypeValue = (tmpl->GetType() & 0x0FFFu) | 0x2000u;
  return o;
}

game_object* CreateCarrierRecordObject(const object_template* tmpl, world* w, uint32_t) {
  carrier_record_object* o = NewObject<carrier_record_object>(tmpl, w);
  if (o != nullptr) o->Damage = 0;
  return o;
}
