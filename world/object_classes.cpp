#include "world/object_classes.h"

#include "world/bomb.h"
#include "world/craft.h"
#include "world/decorations.h"

// Object classes register here: include the class's header and put its
// creator in the row of its template class. A null creator makes the plain
// base object, which is what a kind gets until its class exists.

namespace {

struct object_class_row {
  uint32_t TemplateType;
  object_creator Create;
};

const object_class_row kObjectClasses[] = {
    {0x1001, nullptr},  // bat_template -> bat

    {0x1002, nullptr},  // ball_template -> ball

    {0x1003, nullptr},  // brick_template -> brick

    {0x1013, nullptr},  // pendulum_template -> brick on a ball joint

    {0x1023, nullptr},  // storage_template -> storage

    {0x1033, nullptr},  // moving_brick_template -> moving_brick

    {0x100c, nullptr},  // carrier_template -> carrier

    {0x1004, nullptr},  // particle_template -> particle

    {0x1024, nullptr},  // image_particle_template -> image_particle

    {0x1005, nullptr},  // modifier_template -> modifier

    {0x1006, CreateBomb},  // bomb_template -> bomb

    {0x1007, nullptr},  // shot_template -> shot

    {0x1027, nullptr},  // flame_template -> flame

    {0x1008, nullptr},  // rocket_template -> rocket

    {0x1009, CreateStar},  // star_template -> star

    {0x100a, CreateFighter},  // fighter_template -> fighter

    {0x102a, CreateScout},  // scout_template -> scout

    {0x100b, CreateFog},  // fog_template -> fog

    {0x100d, CreateBackdrop},  // backdrop_template -> backdrop
};

}  // namespace

object_creator FindObjectCreator(uint32_t template_type) {
  for (const object_class_row& row : kObjectClasses) {
    if (row.TemplateType == template_type) return row.Create;
  }
  return nullptr;
}
