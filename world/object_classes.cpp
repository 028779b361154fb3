/*
 * Ties each template type value to the functions that build and fill its template and create its
 * object, all in one constant table. The lookups scan that table by type value. Inheritance is
 * recorded in the rows as data too, so it can be asked about without an object at hand; a row's
 * parent must therefore agree with the C++ base class.
 */
#include "world/object_classes.h"

#include <new>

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
#include "world/templates.h"

namespace {

template <class T>
object_template* MakeTemplate() {
  return new (std::nothrow) T();
}

// The casts in these setters are unchecked: t must be of the class whose row names the setter.
// Templates derived from the brick template may pass through here as well, because they contain
// its fields.
void SetBrickFields(object_template& t, const template_row& row) {
  auto& brick = static_cast<brick_template&>(t);
  brick.HitPoints = row.A;
  brick.DamageFrames = row.B;
}

void SetPendulumFields(object_template& t, const template_row& row) {
  SetBrickFields(t, row);
  auto& pendulum = static_cast<pendulum_template&>(t);
  pendulum.AnchorOffset[0] = row.AnchorX;
  pendulum.AnchorOffset[1] = row.AnchorY;
}

void SetMovingBrickFields(object_template& t, const template_row& row) {
  SetBrickFields(t, row);
  // Column C changes its meaning with the class: AlongX here, the launched kind, the effect or the
  // side in other setters.
  static_cast<moving_brick_template&>(t).AlongX = row.C;
}

void SetCarrierFields(object_template& t, const template_row& row) {
  SetBrickFields(t, row);
  static_cast<carrier_template&>(t).LaunchedKind = row.C;
}

void SetEffect(object_template& t, const template_row& row) { static_cast<modifier_template&>(t).Effect = row.C; }

// One instance per class, because the scout's template does not derive from the fighter's and so
// cannot be cast to it.
template <class T>
void SetSide(object_template& t, const template_row& row) {
  static_cast<T&>(t).Side = row.C;
}

void SetBatImages(object_template& t, const template_row& row) {
  auto& bat = static_cast<bat_template&>(t);
  bat.CannonImage = row.Images[0];
  bat.LauncherImage = row.Images[1];
  bat.FlamethrowerImage = row.Images[2];
  bat.CurvedImageBase = row.Images[3];
}

// Row order does not matter to the lookups, but a Type must appear once, since the first match
// wins, and following Base must end at the row with 0.
const template_class_row kTemplateClasses[] = {
    // object_template itself: the walls, plain game_objects.
    {kTemplateBase, 0, MakeTemplate<object_template>, nullptr, nullptr},
    {kTemplateBat, kTemplateBase, MakeTemplate<bat_template>, SetBatImages, CreateBat},
    {kTemplateBall, kTemplateBase, MakeTemplate<ball_template>, nullptr, CreateBall},
    {kTemplateBrick, kTemplateBase, MakeTemplate<brick_template>, SetBrickFields, CreateBrick},
    // A pendulum is a brick on a ball joint.
    {kTemplatePendulum, kTemplateBrick, MakeTemplate<pendulum_template>, SetPendulumFields, CreatePendulum},
    {kTemplateStorage, kTemplateBrick, MakeTemplate<storage_template>, SetBrickFields, CreateStorage},
    {kTemplateMovingBrick, kTemplateBrick, MakeTemplate<moving_brick_template>, SetMovingBrickFields,
     CreateMovingBrick},
    {kTemplateCarrier, kTemplateBrick, MakeTemplate<carrier_template>, SetCarrierFields, CreateCarrier},
    {kTemplateParticle, kTemplateBase, MakeTemplate<particle_template>, nullptr, CreateParticle},
    {kTemplateImageParticle, kTemplateParticle, MakeTemplate<image_particle_template>, nullptr, CreateImageParticle},
    {kTemplateModifier, kTemplateBase, MakeTemplate<modifier_template>, SetEffect, CreateModifier},
    {kTemplateBomb, kTemplateBase, MakeTemplate<bomb_template>, nullptr, CreateBomb},
    {kTemplateShot, kTemplateBase, MakeTemplate<shot_template>, nullptr, CreateShot},
    {kTemplateFlame, kTemplateBase, MakeTemplate<flame_template>, nullptr, CreateFlame},
    {kTemplateRocket, kTemplateBase, MakeTemplate<rocket_template>, nullptr, CreateRocket},
    {kTemplateStar, kTemplateBase, MakeTemplate<star_template>, nullptr, CreateStar},
    {kTemplateFighter, kTemplateBase, MakeTemplate<fighter_template>, SetSide<fighter_template>, CreateFighter},
    // The scout's template derives from the base, although its object derives from the fighter.
    {kTemplateScout, kTemplateBase, MakeTemplate<scout_template>, SetSide<scout_template>, CreateScout},
    {kTemplateFog, kTemplateBase, MakeTemplate<fog_template>, nullptr, CreateFog},
    {kTemplateBackdrop, kTemplateBase, MakeTemplate<backdrop_template>, nullptr, CreateBackdrop},
};

}  // namespace

const template_class_row* FindTemplateClass(uint32_t template_type) {
  for (const template_class_row& row : kTemplateClasses) {
    if (row.Type == template_type) return &row;
  }
  return nullptr;
}

// Null covers both an unknown type and a known class without a creator, such as the base;
// FindTemplateClass tells the two apart.
object_creator FindObjectCreator(uint32_t template_type) {
  const template_class_row* const row = FindTemplateClass(template_type);
  return row != nullptr ? row->Create : nullptr;
}

// A class counts as derived from itself. For a pendulum and the base, the walk tests pendulum,
// brick, base and returns true; for a scout and the fighter it tests scout, base and returns
// false. An unknown type has no row and gives false, even against itself.
bool TemplateDerivesFrom(uint32_t type, uint32_t base) {
  // Each step goes to a row further up; the base row ends the walk.
  for (const template_class_row* row = FindTemplateClass(type); row != nullptr;
       row = row->Base != 0 ? FindTemplateClass(row->Base) : nullptr) {
    if (row->Type == base) return true;
  }
  return false;
}
