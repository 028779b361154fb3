#include "world/object_classes.h"

#include "world/ball.h"
#include "world/bat.h"
#include "world/bomb.h"
#include "world/brick.h"
#include "world/carrier.h"
#include "world/craft.h"
#include "world/decorations.h"
#include "world/modifier.h"
#include "world/particle.h"
#include "world/projectiles.h"

// Object classes register here: include the class's header and put its
// creator in the row of its template class. A null creator makes the plain
// base object.

namespace {

struct object_class_row {
  uint32_t TemplateType;
  object_creator Create;
};

const object_class_row kObjectClasses[] = {
    {0x1001, &CreateBat},  // bat_template -> bat

    {0x1002, &CreateBall},  // ball_template -> ball

    {0x1003, &CreateBrick},  // brick_template -> brick

    {0x1013, &CreatePendulum},  // pendulum_template -> brick on a ball joint

    {0x1023, &CreateStorage},  // storage_template -> storage

    {0x1033, &CreateMovingBrick},  // moving_brick_template -> moving_brick

    {0x100c, &CreateCarrier},  // carrier_template -> carrier

    {0x1004, &CreateParticle},  // particle_template -> particle

    {0x1024, &CreateImageParticle},  // image_particle_template -> image_particle

    {0x1005, &CreateModifier},  // modifier_template -> modifier

    {0x1006, &CreateBomb},  // bomb_template -> bomb

    {0x1007, &CreateShot},  // shot_template -> shot

    {0x1027, &CreateFlame},  // flame_template -> flame

    {0x1008, &CreateRocket},  // rocket_template -> rocket

    {0x1009, &CreateStar},  // star_template -> star

    {0x100a, &CreateFighter},  // fighter_template -> fighter

    {0x102a, &CreateScout},  // scout_template -> scout

    {0x100b, &CreateFog},  // fog_template -> fog

    {0x100d, &CreateBackdrop},  // backdrop_template -> backdrop
};

}  // namespace

object_creator FindObjectCreator(uint32_t template_type) {
  for (const object_class_row& row : kObjectClasses) {
    if (row.TemplateType == template_type) return row.Create;
  }
  return nullptr;
}
