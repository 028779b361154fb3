#include "world/game_object.h"

#include <cmath>

#include "engine/sprite.h"
#include "world/object_handles.h"
#include "world/record_io.h"
#include "world/record_limits.h"
#include "world/world.h"

namespace {

bool Finite(double v) { return std::isfinite(v); }

// The base record's values of an object as its writer stores them.
base_fields StoredFields(const game_object& o) {
  base_fields f;
  f.HasBody = o.Body != nullptr;
  f.HasGeom = o.Geom != nullptr;
  const dReal* p = o.GetPosition();
  const dReal* r = o.GetRotation();
  for (int i = 0; i < 3; ++i) f.Position[i] = static_cast<float>(p[i]);
  for (int i = 0; i < 12; ++i) f.Rotation[i] = (i & 3) == 3 ? 0.0f : static_cast<float>(r[i]);
  f.State = o.State;
  f.Image = o.Image;
  f.Colour = o.Colour;
  f.Scale = o.Scale;
  f.Tick = o.Tick;
  return f;
}

// A turn the reader accepts may lie a little off a true rotation (a matrix
// of floats from elsewhere); the physics keeps a body's matrix as it is
// given, so a joint on that body would not hold its anchor. Such a turn is
// rebuilt as the rotation it stands for; the game's own, true to float
// precision, stay exactly as stored.
void TrueTurn(float r[12]) {
  const double c = r[0], s = r[4];
  const double tol = 1e-6;
  if (std::fabs(c * c + s * s - 1) < tol && std::fabs(r[5] - c) < tol && std::fabs(r[1] + s) < tol &&
      std::fabs(r[10] - 1.0) < tol && std::fabs(r[2]) < tol && std::fabs(r[6]) < tol && std::fabs(r[8]) < tol &&
      std::fabs(r[9]) < tol) {
    return;
  }
  const double a = std::atan2(s, c);
  const float turn[12] = {static_cast<float>(std::cos(a)),
                          static_cast<float>(-std::sin(a)),
                          0,
                          0,
                          static_cast<float>(std::sin(a)),
                          static_cast<float>(std::cos(a)),
                          0,
                          0,
                          0,
                          0,
                          1,
                          0};
  for (int i = 0; i < 12; ++i) r[i] = turn[i];
}

const dReal kNoPosition[4] = {0, 0, 0, 0};
const dReal kNoRotation[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

}  // namespace

game_object::game_object() { Handle = object_handles::Acquire(reinterpret_cast<uintptr_t>(this)); }

game_object::~game_object() {
  DestroyGeom();
  DestroyBody();
  Keys.FreeBuffer();
  object_handles::Release(Handle);
}

void game_object::Init(const object_template* tmpl, world* w) {
  Template = tmpl;
  World = w;
  // Template and World must be set by now, as body and geom are built from them.
  CreateBody();
  CreateGeom();
  Image = tmpl != nullptr ? tmpl->Image : 0;
}

bool game_object::CopyFrom(const game_object& other) {
  Template = other.Template;
  World = other.World;
  // Overwrites the pointers without destroying anything, so this object must not own parts yet. A
  // false return leaves them shared; CloneObject clears them before it deletes the copy.
  Body = other.Body;
  Geom = other.Geom;
  for (int i = 0; i < 6; ++i) Bounds[i] = other.Bounds[i];
  State = other.State;
  Image = other.Image;
  Colour = other.Colour;
  Scale = other.Scale;
  Tick = other.Tick;
  Keys.Clear();
  if (!Keys.Reserve(other.Keys.Size())) return false;
  for (const key_frame& k : other.Keys) {
    if (Keys.PushBack(k) == nullptr) return false;
  }
  return true;
}

game_object* game_object::Clone() const { return CloneObject(*this); }

void game_object::DestroyGeom() {
  if (Geom != nullptr) dGeomDestroy(Geom);
  // Cleared so that a second call, as from the destructor, does nothing.
  Geom = nullptr;
}

void game_object::DestroyBody() {
  if (Body != nullptr) dBodyDestroy(Body);
  Body = nullptr;
}

// The old body goes even when no new one can be made, which leaves Body null. A new body stands at
// the origin and a geom attached to it takes its place, so the position has to be set afterwards.
void game_object::CreateBody() {
  DestroyBody();
  if (Template == nullptr || !Template->HasBody() || World == nullptr || World->PhysicsWorld == nullptr) {
    return;
  }
  const object_template& t = *Template;
  dMass mass;
  dMassSetZero(&mass);
  if (t.IsSphere()) {
    // Written as a negation so that NaN is refused too; ODE needs a positive mass. SizeX is the
    // radius of a sphere.
    if (!(t.Density > 0 && t.SizeX > 0)) return;
    dMassSetSphere(&mass, t.Density, t.SizeX);
  } else {
    if (!(t.Density > 0 && t.SizeX > 0 && t.SizeY > 0 && t.SizeZ > 0)) return;
    dMassSetBox(&mass, t.Density, t.SizeX, t.SizeY, t.SizeZ);
  }
  Body = dBodyCreate(World->PhysicsWorld);
  if (Body == nullptr) return;
  dBodySetMass(Body, &mass);
  if (Geom != nullptr) dGeomSetBody(Geom, Body);
}

void game_object::CreateGeom() {
  DestroyGeom();
  if (Template == nullptr || !Template->HasGeom()) return;
  const object_template& t = *Template;
  if (t.IsSphere()) {
    if (!(t.SizeX > 0)) return;
    Geom = dCreateSphere(nullptr, t.SizeX);
  } else {
    if (!(t.SizeX > 0 && t.SizeY > 0 && t.SizeZ > 0)) return;
    Geom = dCreateBox(nullptr, t.SizeX, t.SizeY, t.SizeZ);
  }
  if (Geom != nullptr && Body != nullptr) dGeomSetBody(Geom, Body);
}

void game_object::UpdateBounds() {
  if (Geom != nullptr) {
    dReal box[6];
    dGeomGetAABB(Geom, box);
    for (int i = 0; i < 6; ++i) Bounds[i] = static_cast<float>(box[i]);
    return;
  }
  const dReal* p = GetPosition();
  for (int a = 0; a < 3; ++a) {
    // Only the maximum gets the 0.01: x = 2 gives 2 .. 2.01, so that the box has some width.
    Bounds[2 * a] = static_cast<float>(p[a]);
    Bounds[2 * a + 1] = static_cast<float>(p[a]) + 0.01f;
  }
}

void game_object::SetPosition(dReal x, dReal y, dReal z) {
  if (!Finite(x) || !Finite(y) || !Finite(z)) return;
  if (Body != nullptr) {
    dBodySetPosition(Body, x, y, z);
  } else if (Geom != nullptr) {
    dGeomSetPosition(Geom, x, y, z);
  }
}

const dReal* game_object::GetPosition() const {
  // Points into ODE's own data: the values follow the body, and the pointer is dead once the body
  // is destroyed.
  if (Body != nullptr) return dBodyGetPosition(Body);
  if (Geom != nullptr) return dGeomGetPosition(Geom);
  return kNoPosition;
}

void game_object::SetRotation(const dMatrix3 r) {
  for (int i = 0; i < 12; ++i) {
    if ((i & 3) != 3 && !Finite(r[i])) return;
  }
  if (Body != nullptr) {
    dBodySetRotation(Body, r);
  } else if (Geom != nullptr) {
    dGeomSetRotation(Geom, r);
  }
}

const dReal* game_object::GetRotation() const {
  if (Body != nullptr) return dBodyGetRotation(Body);
  if (Geom != nullptr) return dGeomGetRotation(Geom);
  return kNoRotation;
}

float game_object::Heading() const {
  const dReal* r = GetRotation();
  const double r00 = r[0], r01 = r[1];
  if (r00 == 0 && r01 == 0) return 0.0f;
  // For a turn by a, R01 / R00 is -tan a, and atan covers only half a circle; the added pi gives
  // the other half. The result lies between -pi/2 and 3 pi/2. At a quarter turn R00 = 0 and R01 =
  // -1, so the quotient is minus infinity and the angle pi/2.
  double a = -std::atan(r01 / r00);
  if (r00 < 0) a += M_PI;
  return static_cast<float>(a);
}

bool game_object::UpdateKeys() {
  const key_frame* begin = Keys.Begin();
  const key_frame* end = Keys.End();
  if (begin == end) return true;
  const key_frame* lo = nullptr;
  const key_frame* hi = nullptr;
  // Finds the keys on either side of Tick, relying on ascending order. On a key, or before the
  // first, lo and hi are the same key and its values are used as they stand; past the last key hi
  // stays null.
  for (const key_frame* k = begin; k != end; ++k) {
    if (k->Tick == Tick) {
      lo = hi = k;
      break;
    }
    if (k->Tick > Tick) {
      hi = k;
      lo = (k == begin) ? k : k - 1;
      break;
    }
  }
  if (hi == nullptr) return true;
  // Single precision, as the keys were tuned with: 0.3 * 10 must give 3, not 2.
  // The differences are taken in 64 bits: ticks read from a level file may lie
  // a whole int32 range apart.
  float t = 0.0f;
  if (hi->Tick != lo->Tick) {
    t = static_cast<float>(int64_t{Tick} - lo->Tick) / static_cast<float>(int64_t{hi->Tick} - lo->Tick);
  }
  uint32_t colour = 0;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const int32_t a = static_cast<int32_t>((lo->Colour >> shift) & 0xFF);
    const int32_t b = static_cast<int32_t>((hi->Colour >> shift) & 0xFF);
    // The channels are handled as signed numbers since they may fall. From 255 to 0 at t = 0.5 the
    // step is -127.5, cut to -127, giving 128.
    const int32_t c = a + static_cast<int32_t>(static_cast<float>(b - a) * t);
    colour |= (static_cast<uint32_t>(c) & 0xFF) << shift;
  }
  Colour = colour;
  Scale = lo->Scale + (hi->Scale - lo->Scale) * t;
  return false;
}

int32_t game_object::Draw(sprite& target, float x, float y, float angle) {
  const float hw = Template != nullptr ? static_cast<float>(Template->HalfWidth) : 0.0f;
  const float hh = Template != nullptr ? static_cast<float>(Template->HalfHeight) : 0.0f;
  const texture* image = World != nullptr ? World->ImageTexture(Image) : nullptr;
  const sprite_vector scaling{Scale, Scale};
  const sprite_vector centre{hw * Scale, hh * Scale};
  // Shifts the picture so that its scaled centre lands on (x, y): half width 16, scale 2 and x =
  // 100 give a left edge at 68 and a centre at 100.
  const sprite_vector translation{x - hw * Scale, y - hh * Scale};
  target.Begin();
  target.Draw(image, nullptr, scaling, &centre, angle, translation, Colour);
  target.End();
  return 0;
}

intptr_t game_object::OnMessage(int32_t message, intptr_t, intptr_t) {
  if (message == OBJECT_START) {
    Tick = 0;
    UpdateKeys();
  } else if (message == OBJECT_TICK) {
    Tick = static_cast<int32_t>(static_cast<uint32_t>(Tick) + 1u);  // wraps, never overflows
  }
  return 0;
}

uint8_t game_object::Save(record_writer& out) const {
  // Nothing is written that the reader would refuse.
  const base_fields f = StoredFields(*this);
  if (const char* why = BaseFieldsFault(f, Template, World)) return RefuseToSave(*this, why);
  for (const key_frame& k : Keys) {
    if (const char* why = KeyFault(k)) return RefuseToSave(*this, why);
  }
  // The body and geom words only say whether there is one.
  bool ok = out.WriteU32(1) && out.WriteU32(f.HasBody ? 1 : 0) && out.WriteU32(f.HasGeom ? 1 : 0);
  for (int i = 0; ok && i < 3; ++i) ok = out.WriteF32(f.Position[i]);
  for (int i = 0; ok && i < 12; ++i) ok = out.WriteF32(f.Rotation[i]);
  ok = ok && out.WriteI32(f.State) && out.WriteI32(f.Image) && out.WriteU32(f.Colour) && out.WriteF32(f.Scale) &&
       out.WriteI32(f.Tick) && out.WriteU32(static_cast<uint32_t>(Keys.Size()));
  for (const key_frame* k = Keys.Begin(); ok && k != Keys.End(); ++k) {
    ok = out.WriteU32(k->Colour) && out.WriteF32(k->Scale) && out.WriteI32(k->Tick);
  }
  return ok ? 0 : 255;
}

uint8_t game_object::Load(record_reader& in) {
  DestroyGeom();
  DestroyBody();
  uint32_t version = 0;
  if (!in.ReadU32(&version)) return 255;
  if (version != 1) return 6;
  uint32_t has_body = 0, has_geom = 0;
  if (!in.ReadU32(&has_body) || !in.ReadU32(&has_geom)) return 255;
  base_fields f;
  f.HasBody = has_body != 0;
  f.HasGeom = has_geom != 0;
  for (float& v : f.Position) {
    if (!in.ReadF32(&v)) return 255;
  }
  for (float& v : f.Rotation) {
    if (!in.ReadF32(&v)) return 255;
  }
  uint32_t count = 0;
  if (!in.ReadI32(&f.State) || !in.ReadI32(&f.Image) || !in.ReadU32(&f.Colour) || !in.ReadF32(&f.Scale) ||
      !in.ReadI32(&f.Tick) || !in.ReadU32(&count)) {
    return 255;
  }
  if (BaseFieldsFault(f, Template, World) != nullptr) return 255;
  if (f.HasBody) CreateBody();
  if (f.HasGeom) CreateGeom();
  // Classes rely on the parts their template promises.
  if ((f.HasBody && Body == nullptr) || (f.HasGeom && Geom == nullptr)) return 255;
  SetPosition(f.Position[0], f.Position[1], f.Position[2]);
  TrueTurn(f.Rotation);
  dMatrix3 rotation;
  for (int i = 0; i < 12; ++i) rotation[i] = (i & 3) == 3 ? 0 : f.Rotation[i];
  SetRotation(rotation);
  State = f.State;
  Image = f.Image;
  Colour = f.Colour;
  Scale = f.Scale;
  Tick = f.Tick;
  Keys.Clear();
  if (count > in.Remaining() / 12) return 255;
  if (!Keys.Reserve(count)) return 255;
  for (uint32_t i = 0; i < count; ++i) {
    key_frame k;
    if (!in.ReadU32(&k.Colour) || !in.ReadF32(&k.Scale) || !in.ReadI32(&k.Tick)) return 255;
    if (KeyFault(k) != nullptr) return 255;
    Keys.PushBack(k);
  }
  return 0;
}

// The qualified call skips a derived class's own Save, so the record is two version words followed
// by the base fields.
uint8_t game_object::SaveVersioned(record_writer& out) const {
  if (!out.WriteU32(1)) return 255;
  return game_object::Save(out) == 0 ? 0 : 255;
}

uint8_t game_object::LoadVersioned(record_reader& in) {
  uint32_t version = 0;
  if (!in.ReadU32(&version)) return 255;
  if (version != 1) return 6;
  // A wrong version inside the base record gives 255; 6 is kept for the outer word.
  return game_object::Load(in) == 0 ? 0 : 255;
}
