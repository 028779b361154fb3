/*
 * Turns type values into templates and templates into objects, and keeps the kind ids by which the
 * list is searched. Ids passed to Add are taken as given, so with duplicates Find returns the one
 * added first.
 */
#include "world/templates.h"

#include "world/game_object.h"
#include "world/object_classes.h"

object_template* object_template::Clone() const { return new (std::nothrow) object_template(*this); }

game_object* object_template::CreateObject(world* w, uint32_t param) const {
  const object_creator create = FindObjectCreator(GetType());
  if (create != nullptr) return create(this, w, param);
  // A type without a creator becomes a plain game_object, and `param` is dropped.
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
      // With ids 2, 1 listed: 1 is taken, the restart finds 2 taken, and the next full walk
      // returns 3.
      t = Begin();
    } else {
      t = t->Next;
    }
  }
  return id;
}

object_template* NewTemplateOfType(uint32_t type) {
  const template_class_row* const row = FindTemplateClass(type);
  return row != nullptr ? row->NewTemplate() : nullptr;
}
