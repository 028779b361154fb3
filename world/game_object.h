#pragma once
// The base of every world object: an ODE body and/or collision geom made from
// its template, a sprite with colour and scale, an animation tick with colour
// and scale key frames, a state and a message handler. The object owns its
// body, geom and keys; the world owns the object, and only the world deletes
// it (handlers set STATE_FINISHED instead). Construction takes a handle at
// once; destruction makes the handle dead. A copy made by Clone takes over the
// body and geom: whoever keeps the source clears its Body and Geom first.
#include <ode/ode.h>

#include <cstdint>
#include <new>

#include "world/key_frame.h"
#include "world/object_template.h"

class record_reader;
class record_writer;
class sprite;

class game_object {
 public:
  game_object();
  game_object(const game_object&) = delete;
  game_object& operator=(const game_object&) = delete;
  // Destroys the geom, then the body, and releases the handle.
  virtual ~game_object();

  // The class's type value (0x2000 for the base: walls).
  virtual uint32_t GetType() const { return kTypeObject; }
  // Writes the base object record: 0, or 255 at the first failed write.
  virtual uint8_t Save(record_writer& out) const;
  // Reads the base object record: 0; 6 for a version other than 1; 255 for a
  // short read or a value the object cannot hold (non-finite numbers, a
  // position out of the world's reach, a body or geom the template does not
  // allow, a rotation other than a turn about z, an image outside the table, a
  // scale or key scale outside 0 .. kMaxRecordScale, more key frames than
  // bytes left, a tick or key tick beyond +-2^30). Recreates body and geom
  // from the template; a record with the geom but without the body of its
  // template (a static object) gets the geom alone.
  virtual uint8_t Load(record_reader& in);
  // Draws the sprite centred on screen point (x, y), turned by `angle` (radians). 0.
  virtual int32_t Draw(sprite& target, float x, float y, float angle);
  // The base handler: START resets the tick and applies the keys, TICK adds 1. 0.
  virtual intptr_t OnMessage(int32_t message, intptr_t p1, intptr_t p2);
  // A new object of the same class with its own handle and a copy of this
  // one's fields (body and geom taken over, not duplicated); null on failure.
  virtual game_object* Clone() const;

  // The generic class record: u32 version 1, then the base record.
  uint8_t SaveVersioned(record_writer& out) const;
  uint8_t LoadVersioned(record_reader& in);

  // Sets Template and World, creates body and geom, takes the template's image.
  void Init(const object_template* tmpl, world* w);
  // Copies everything but Handle and the links; shares body and geom.
  // False when the key frames cannot be copied.
  bool CopyFrom(const game_object& other);

  // Replaces the body by a new one when the template has a body (mass from
  // density and size); attaches an existing geom to it.
  void CreateBody();
  // Replaces the geom by a new box or sphere when the template has a geom.
  void CreateGeom();
  void DestroyGeom();
  void DestroyBody();
  // Bounds := the geom's box, or 0.01 on each side from the body's position.
  void UpdateBounds();
  // Body, else geom. Non-finite coordinates are ignored.
  void SetPosition(dReal x, dReal y, dReal z);
  // Body, else geom: a view of x, y, z (zeros for an object with neither).
  const dReal* GetPosition() const;
  // Body, else geom: the 3 x 4 rotation (rows padded to four). A matrix with
  // a non-finite value is ignored.
  void SetRotation(const dMatrix3 r);
  const dReal* GetRotation() const;
  // Colour and Scale from the key frames around Tick; true when there are no
  // keys or Tick is past the last one (values unchanged then).
  bool UpdateKeys();
  // The turn about z of the rotation: -atan(R01 / R00), plus pi when R00 < 0.
  float Heading() const;

  // True when construction could take a handle; objects without one are deleted at once.
  bool HasHandle() const { return Handle != 0; }

  uint32_t Handle = 0;          // 1-based handle (object_handles.h)
  game_object* Prev = nullptr;  // links of the world's object list
  game_object* Next = nullptr;
  const object_template* Template = nullptr;  // not owned
  world* World = nullptr;                     // not owned
  dBodyID Body = nullptr;                     // owned
  dGeomID Geom = nullptr;                     // owned: box, sphere or composite
  float Bounds[6] = {};                       // min x, max x, min y, max y, min z, max z
  int32_t State = STATE_ACTIVE;
  int32_t Image = 0;             // index into the image table
  uint32_t Colour = 0xFFFFFFFF;  // ARGB multiplied into the sprite
  float Scale = 1.0f;
  int32_t Tick = 0;
  key_frame_vector Keys;  // ascending by tick
};

// Allocates an object of class T (which derives from game_object) and runs
// Init on it: what every template's CreateObject does first. Null when the
// object cannot be allocated or no handle is free.
template <class T>
T* NewObject(const object_template* tmpl, world* w) {
  T* const object = new (std::nothrow) T();
  if (object == nullptr) return nullptr;
  if (!object->HasHandle()) {
    delete object;
    return nullptr;
  }
  object->Init(tmpl, w);
  return object;
}

// What every Clone does first: a new T with its own handle and this object's
// base fields. Null on failure.
template <class T>
T* CloneObject(const T& source) {
  T* const copy = new (std::nothrow) T();
  if (copy == nullptr) return nullptr;
  if (!copy->HasHandle() || !copy->CopyFrom(source)) {
    copy->Body = nullptr;  // still the source's
    copy->Geom = nullptr;
    delete copy;
    return nullptr;
  }
  return copy;
}
