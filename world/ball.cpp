#include "world/ball.h"

#include <cmath>

#include "engine/random.h"
#include "world/object_grid.h"
#include "world/record_io.h"
#include "world/record_limits.h"
#include "world/sound_sink.h"
#include "world/spawn_effects.h"
#include "world/spawn_recipes.h"
#include "world/world.h"

namespace {

// GeomSize and MassSize are separate so that a ball can collide large but weigh little: kind 3 has
// a radius of 0.22 and the mass of a 0.13 sphere.
struct ball_kind_row {
  int32_t Image;
  bool Box;        // collision geom and mass are a box of Size
  float GeomSize;  // sphere radius or box side
  float MassSize;
  int32_t Damage;
};

// Indexed by kind - 1.
const ball_kind_row kBallKinds[6] = {
    {161, false, 0.13f, 0.13f, 1}, {162, false, 0.08f, 0.08f, 1},   {163, false, 0.22f, 0.13f, 1},
    {164, true, 0.18f, 0.18f, 1},  {165, false, 0.13f, 0.13f, 255}, {165, false, 0.13f, 0.13f, 255},
};

bool ValidKind(int32_t kind) { return kind >= BALL_NORMAL && kind <= BALL_COMET; }

// Any joint counts as being held, not just one to the bat.
bool Held(dBodyID body) { return body != nullptr && dBodyGetNumJoints(body) != 0; }

// Walls, balls and the bat stop a comet (and the curved bat); all else is passed through.
bool Solid(const game_object* other) {
  const uint32_t c = other->Template != nullptr ? other->Template->Category() : 0;
  return c == CATEGORY_WALL || c == CATEGORY_BALL || c == CATEGORY_BAT;
}

}  // namespace

// The old geom is destroyed before the new one is made, and the new one is tied to the body only
// if there is one. Without a template there is no density to compute a mass from, so nothing
// changes.
void ball::SetKind(int32_t kind) {
  if (!ValidKind(kind) || Template == nullptr) return;
  const ball_kind_row& row = kBallKinds[kind - 1];
  Kind = kind;
  DestroyGeom();
  Image = row.Image;
  dMass mass;
  dMassSetZero(&mass);
  if (row.Box) {
    Geom = dCreateBox(nullptr, row.GeomSize, row.GeomSize, row.GeomSize);
    dMassSetBox(&mass, Template->Density, row.MassSize, row.MassSize, row.MassSize);
  } else {
    Geom = dCreateSphere(nullptr, row.GeomSize);
    dMassSetSphere(&mass, Template->Density, row.MassSize);
  }
  if (Body != nullptr) {
    // ODE requires a positive mass, so a zero density leaves the body's mass as it was.
    if (Template->Density > 0) dBodySetMass(Body, &mass);
    dGeomSetBody(Geom, Body);
  }
}

intptr_t ball::OnMessage(int32_t message, intptr_t, intptr_t p2) {
  if (message == OBJECT_TICK) {
    OnTick();
    return 0;
  }
  if (message == OBJECT_CONTACT) return OnContact(reinterpret_cast<game_object*>(p2));
  return 0;
}

void ball::OnTick() {
  Tick += 1;
  if (UpdateKeys()) Keys.Clear();
  if (Body == nullptr) return;
  if (!Held(Body)) {
    const dReal* v = dBodyGetLinearVel(Body);
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A ball at rest (a fresh split copy) stays at rest rather than turning NaN.
    if (n > 0 && std::isfinite(n)) {
      // Scales the velocity to 90% of its length plus 10% of Speed, keeping the direction. At n =
      // 4 and Speed = 2, k = (36 + 2) * 0.1 / 4 = 0.95, which gives a speed of 3.8.
      const double k = (n * 9.0 + Speed) * 0.1 / n;
      dBodySetLinearVel(Body, v[0] * k, v[1] * k, v[2] * k);
    }
  }
  const dReal* p = GetPosition();
  const float px = static_cast<float>(p[0]), py = static_cast<float>(p[1]);
  const float pz = static_cast<float>(p[2]);
  if (Kind == BALL_BLADE || Kind == BALL_COMET) {
    SpawnRecipe(World, Kind == BALL_BLADE ? RECIPE_BLADE_TRAIL : RECIPE_COMET_TRAIL, recipe_site(px, py));
  }
  if (Satellites <= 0 || World == nullptr) return;
  object_vector found;
  for (int32_t i = Satellites; i >= 1; --i) {
    // Spreads the satellites evenly and turns them with Tick. With three, 64 / 3 is 21, so at Tick
    // 0 the phases are 63, 42 and 21, about a third of a turn apart. The early return above keeps
    // the divisor from being zero.
    const int32_t phase = ((64 / Satellites) * i + Tick) & 63;
    const float a = static_cast<float>(phase) * 0.0997331f;
    const float sx = px + 0.5f * std::sin(a);
    const float sy = py + 0.5f * std::cos(a);
    query_box box;
    // The box is a single point, so the query looks only at the satellite's centre.
    box.Set(sx, sy, pz, sx, sy, pz);
    World->Grid.Query(box, found);
    for (game_object* o : found) {
      if (o->Template != nullptr && o->Template->HasGeom()) HitObject(o, 1);
    }
    SpawnRecipe(World, RECIPE_SATELLITE, recipe_site(sx, sy));
  }
  found.FreeBuffer();
}

intptr_t ball::OnContact(game_object* other) {
  if (other == nullptr) return 0;
  const uint32_t type = other->GetType();
  if (type == kTypeFlame) return 1;
  // Two balls held at once pass through each other, so they don't push apart while their joints
  // hold them.
  if (type == kTypeBall && Held(Body) && Held(other->Body)) return 1;
  if (Body != nullptr) {
    dMass mass;
    dBodyGetMass(Body, &mass);
    // Scaled by mass so that heavy and light balls get a comparable spin.
    dBodyAddTorque(Body, 0, 0, RandomRange(0.0f, 8.0f) * mass.mass);
  }
  // A comet leaves here, so it gains no speed and makes no sparks or hit sound.
  if (Kind == BALL_COMET) {
    HitObject(other, 255);
    return Solid(other) ? 0 : 1;
  }
  // The test comes before the addition: from 2.0 it takes about 200 contacts to reach 4, and the
  // last step may end slightly above it.
  if (Speed < 4.0f) Speed += 0.01f;
  HitObject(other, Kind == BALL_BLADE ? 255 : 1);
  const dReal* p = GetPosition();
  const float px = static_cast<float>(p[0]), py = static_cast<float>(p[1]);
  const float pz = static_cast<float>(p[2]);
  SpawnRecipe(World, RECIPE_BALL_SPARKS, recipe_site(px, py));
  const bool hard = other->Template != nullptr && other->Template->Category() == CATEGORY_HARD;
  const int32_t slot = hard ? SOUND_METAL_HIT1 + RandIndex(3) : SOUND_HIT1 + RandIndex(2);
  PlayWorldSound3D(World, slot, px, py, pz, 1);
  return 0;
}

namespace {

const char* BallFieldsFault(float speed, int32_t kind, int32_t satellites) {
  if (!InRecordRange(speed, 0.0f, kMaxRecordSpeed)) return "its speed lies outside 0 to 100";
  if (!ValidKind(kind)) return "its ball kind is unknown";
  if (satellites < 0 || satellites > ball::kMaxSatellites) return "its satellites lie outside 0 to 3";
  return nullptr;
}

}  // namespace

uint8_t ball::Save(record_writer& out) const {
  if (const char* why = BallFieldsFault(Speed, Kind, Satellites)) return RefuseToSave(*this, why);
  if (!out.WriteU32(1) || game_object::Save(out) != 0) return 255;
  return out.WriteF32(Speed) && out.WriteI32(Kind) && out.WriteI32(Satellites) ? 0 : 255;
}

uint8_t ball::Load(record_reader& in) {
  uint32_t version = 0;
  if (!in.ReadU32(&version)) return 255;
  if (version != 1) return 6;
  if (game_object::Load(in) != 0) return 255;
  float speed = 0;
  int32_t kind = 0, satellites = 0;
  if (!in.ReadF32(&speed) || !in.ReadI32(&kind) || !in.ReadI32(&satellites)) return 255;
  if (BallFieldsFault(speed, kind, satellites) != nullptr) return 255;
  Speed = speed;
  Kind = kind;
  Satellites = satellites;
  return 0;
}

game_object* ball::Clone() const {
  ball* copy = CloneObject(*this);
  if (copy != nullptr) {
    copy->Speed = Speed;
    copy->Kind = Kind;
    copy->Satellites = Satellites;
  }
  return copy;
}

game_object* CreateBall(const object_template* tmpl, world* w, uint32_t) {
  ball* b = NewObject<ball>(tmpl, w);
  if (b == nullptr) return nullptr;
  b->Satellites = 0;
  b->Speed = 2.0f;
  // Called after creation because it needs the template and body to build the geom and mass.
  b->SetKind(BALL_NORMAL);
  return b;
}
