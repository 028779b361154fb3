#include "world/templates.h"

#include "world/game_object.h"
#include "world/object_classes.h"

object_template* object_template::Clone() const {
  return new (std::nothrow) object_template(*this);
}

game_object* object_template::CreateObject(world* w, uint32_t param) const {
  const object_creator create = FindObjectCreator(GetType());
  if (create != nullptr) return create(this, w, param);
  return NewObject<game_object>(this, w);
}

const object_template* template_list::Find(uint32_t kind_id) const {
  for (const object_template* t = Begin(); t != End(); t = t->Next) {
    if (t->KindId == kind_id) return t;
  }
  return nullptr;
}

object_template* template_list::Add(object_template& tmpl, uint32_t kind_id) {
  tmpl.KindId = kind_id != 0 ? kind_id : NextFreeId();
  return InsertClone(End(), tmpl);
}

uint32_t template_list::NextFreeId() const {
  uint32_t id = 1;
  // Restart the walk whenever the id in hand is taken.
  for (const object_template* t = Begin(); t != End();) {
    if (t->KindId == id) {
      ++id;
      t = Begin();
    } else {
      t = t->Next;
    }
  }
  return id;
}

object_template* NewTemplateOfType(uint32_t type) {
  switch (type) {
    case kTemplateBase: return new (std::nothrow) object_template();
    case kTemplateBat: return new (std::nothrow) bat_template();
    case kTemplateBall: return new (std::nothrow) ball_template();
    case kTemplateBrick: return new (std::nothrow) brick_template();
    case kTemplatePendulum: return new (std::nothrow) pendulum_template();
    case kTemplateStorage: return new (std::nothrow) storage_template();
    case kTemplateMovingBrick: return new (std::nothrow) moving_brick_template();
    case kTemplateCarrier: return new (std::nothrow) carrier_template();
    case kTemplateParticle: return new (std::nothrow) particle_template();
    case kTemplateImageParticle: return new (std::nothrow) image_particle_template();
    case kTemplateModifier: return new (std::nothrow) modifier_template();
    case kTemplateBomb: return new (std::nothrow) bomb_template();
    case kTemplateShot: return new (std::nothrow) shot_template();
    case kTemplateFlame: return new (std::nothrow) flame_template();
    case kTemplateRocket: return new (std::nothrow) rocket_template();
    case kTemplateStar: return new (std::nothrow) star_template();
    case kTemplateFighter: return new (std::nothrow) fighter_template();
    case kTemplateScout: return new (std::nothrow) scout_template();
    case kTemplateFog: return new (std::nothrow) fog_template();
    case kTemplateBackdrop: return new (std::nothrow) backdrop_template();
    default: return nullptr;
  }
}
