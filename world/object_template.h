#pragma once
// An object template describes one kind of thing in the playfield: its kind
// id, flags (category, shape, geom, body, blastable, drawn), picture and
// sprite centre, density and physical size. The world keeps its templates in
// a template_list for its whole life; objects point at their template and read
// it whenever they need it, so nothing changes a template once it is listed.
// Templates own no resources. Derived template classes (templates.h) add the
// fields of their object classes.
#include <cstdint>

#include "world/object_types.h"

class game_object;
class world;

class object_template {
 public:
  object_template() = default;
  object_template(const object_template&) = default;  // links included; the list relinks
  object_template& operator=(const object_template&) = default;
  virtual ~object_template() = default;

  // The template class's type value (0x1000 for the base: the walls).
  virtual uint32_t GetType() const { return kTemplateBase; }
  // A temporary object of this kind in `w` with its body, geom and image set
  // (not yet listed in the world); the object class registered for this
  // template class makes it (object_classes.h), a plain game_object when none
  // is registered. Null when it cannot be made.
  virtual game_object* CreateObject(world* w, uint32_t param) const;
  // A copy of every field; null when it cannot be allocated.
  virtual object_template* Clone() const;

  uint32_t Category() const { return Flags & kCategoryMask; }
  bool IsSphere() const { return (Flags & kShapeMask) == kShapeSphere; }
  bool HasGeom() const { return (Flags & kHasGeom) != 0; }
  bool HasBody() const { return (Flags & kHasBody) != 0; }
  bool IsBlastable() const { return (Flags & kBlastable) != 0; }
  bool IsDrawn() const { return (Flags & kDrawn) != 0; }
  bool StartsDisabled() const { return (Flags & kStartsDisabled) != 0; }

  object_template* Prev = nullptr;  // links of the template_list
  object_template* Next = nullptr;
  uint32_t KindId = 0;    // the number level files store before each object
  uint32_t Flags = 0;     // template flags
  int32_t Image = 0;      // index into the image table
  int32_t HalfWidth = 0;  // sprite centre, pixels
  int32_t HalfHeight = 0;
  float Density = 0;  // mass per unit volume
  float SizeX = 0;    // box length along x, or the sphere's radius (world units)
  float SizeY = 0;    // box lengths along y and z (not read for spheres)
  float SizeZ = 0;
};
