#pragma once
// How a template makes the object of its class. Each object class registers a
// creator for its template class's type value in the table of
// object_classes.cpp; a template class without one makes a plain game_object.
// A creator follows one pattern: NewObject<its class>(tmpl, w) (handle, body,
// geom, image), then the class's own set-up; it returns null on failure.
#include <cstdint>

class game_object;
class object_template;
class world;

using object_creator = game_object* (*)(const object_template* tmpl, world* w, uint32_t param);

// The creator registered for a template type value, or null.
object_creator FindObjectCreator(uint32_t template_type);
