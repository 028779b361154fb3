#pragma once
// The template classes, one row each: the type value its templates report,
// the class it derives from, how a default template of the class is made, how
// the built-in table's columns fill its own fields, and how its template makes
// an object. An object class registers by putting its creator in the row of
// its template class; a row without one makes the plain base object. A
// creator follows one pattern: NewObject<its class>(tmpl, w) (handle, body,
// geom, image), then the class's own set-up; it returns null on failure.
#include <cstdint>

class game_object;
class object_template;
class world;
struct template_row;

using object_creator = game_object* (*)(const object_template* tmpl, world* w, uint32_t param);

struct template_class_row {
  uint32_t Type;  // what GetType of its templates returns
  uint32_t Base;  // the type of the template class it derives from; 0 for the base itself
  // A new default template of the class; null when it cannot be allocated.
  object_template* (*NewTemplate)();
  // Sets the class's own fields from a row of the built-in table; null: it has none.
  void (*SetFields)(object_template& t, const template_row& row);
  object_creator Create;  // null: a plain game_object
};

// The row of a template type value, or null.
const template_class_row* FindTemplateClass(uint32_t template_type);
// The creator registered for a template type value, or null.
object_creator FindObjectCreator(uint32_t template_type);
// Whether the template class `type` is `base` or derives from it.
bool TemplateDerivesFrom(uint32_t type, uint32_t base);
