#pragma once
// The template classes of the object kinds and the world's template list.
// Each template class adds the fields its object class reads; its row in the
// class table (object_classes.h) makes its templates, fills their fields from
// the built-in table and creates its objects. The list owns its templates in the order they were added
// and finds them by kind id; world::BuildTemplates fills it with the 124
// built-in kinds (template_table.cpp).
#include <new>

#include "engine/containers.h"
#include "world/object_template.h"

// Type value and Clone for one template class.
template <class Derived, class Base, uint32_t Type>
class template_class : public Base {
 public:
  uint32_t GetType() const override { return Type; }
  object_template* Clone() const override { return new (std::nothrow) Derived(static_cast<const Derived&>(*this)); }
};

class bat_template : public template_class<bat_template, object_template, kTemplateBat> {
 public:
  uint32_t CannonImage = 0;  // image indices of the weapons and the curved bat
  uint32_t LauncherImage = 0;
  uint32_t FlamethrowerImage = 0;
  uint32_t CurvedImageBase = 0;
};

class ball_template : public template_class<ball_template, object_template, kTemplateBall> {};

class brick_template : public template_class<brick_template, object_template, kTemplateBrick> {
 public:
  int32_t HitPoints = 0;
  int32_t DamageFrames = 0;  // damage pictures following the image
};

class pendulum_template : public template_class<pendulum_template, brick_template, kTemplatePendulum> {
 public:
  float AnchorOffset[2] = {};  // x, y from the brick's position to its ball joint
};

class storage_template : public template_class<storage_template, brick_template, kTemplateStorage> {};

class moving_brick_template : public template_class<moving_brick_template, brick_template, kTemplateMovingBrick> {
 public:
  uint32_t AlongX = 0;  // nonzero: moves along x; 0: along y
};

class carrier_template : public template_class<carrier_template, brick_template, kTemplateCarrier> {
 public:
  uint32_t LaunchedKind = 0;  // kind id of the scouts it launches
};

class particle_template : public template_class<particle_template, object_template, kTemplateParticle> {};

class image_particle_template
    : public template_class<image_particle_template, particle_template, kTemplateImageParticle> {};

class modifier_template : public template_class<modifier_template, object_template, kTemplateModifier> {
 public:
  uint32_t Effect = 0;  // modifier effect, 1 to 16
};

class bomb_template : public template_class<bomb_template, object_template, kTemplateBomb> {};
class shot_template : public template_class<shot_template, object_template, kTemplateShot> {};
class flame_template : public template_class<flame_template, object_template, kTemplateFlame> {};
class rocket_template : public template_class<rocket_template, object_template, kTemplateRocket> {};
class star_template : public template_class<star_template, object_template, kTemplateStar> {};

class fighter_template : public template_class<fighter_template, object_template, kTemplateFighter> {
 public:
  uint32_t Side = 0;  // 0 or 1
};

// Derives from the base directly, although the scout object derives from the fighter.
class scout_template : public template_class<scout_template, object_template, kTemplateScout> {
 public:
  uint32_t Side = 0;  // 0 or 1
};

class fog_template : public template_class<fog_template, object_template, kTemplateFog> {};
class backdrop_template : public template_class<backdrop_template, object_template, kTemplateBackdrop> {};

class template_list : public node_list<object_template> {
 public:
  // The first template of that kind id, or null.
  const object_template* Find(uint32_t kind_id) const;
  // Writes `kind_id` (NextFreeId when 0) into `tmpl` and appends a clone of it;
  // the clone, or null when it cannot be made. `tmpl` stays the caller's.
  object_template* Add(object_template& tmpl, uint32_t kind_id);
  // The smallest kind id of 1 or more that no listed template has.
  uint32_t NextFreeId() const;
};

// A new default template of the class with that type value; null for an
// unknown type or when it cannot be allocated.
object_template* NewTemplateOfType(uint32_t type);

// One kind of the built-in table (template_table.cpp). A, B: a brick family's
// hit points and damage frames. C: a moving brick's AlongX, a carrier's
// launched kind, a capsule's effect, a craft's side. Anchor: a pendulum's
// anchor offset. Images: the bat's cannon, launcher, flamethrower and
// curved-bat base pictures. Spheres give their radius as SizeX. Each template
// class reads the columns of its own fields (object_classes.h).
struct template_row {
  uint32_t Kind;
  uint32_t Type;
  uint32_t Flags;
  float Density;
  float SizeX, SizeY, SizeZ;
  int32_t Image, HalfWidth, HalfHeight;
  int32_t A, B;
  uint32_t C;
  float AnchorX, AnchorY;
  uint32_t Images[4];
};

// Fills `list` (emptied first) with the built-in kinds in table order.
// False when a template cannot be allocated.
bool BuildBuiltInTemplates(template_list& list);
// Number of built-in kinds.
constexpr int kBuiltInTemplateCount = 124;
