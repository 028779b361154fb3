#include "world/level_file.h"

#include <cmath>
#include <new>

#include "engine/file_handle.h"
#include "engine/file_replace.h"
#include "world/game.h"
#include "world/record_limits.h"
#include "world/world.h"

namespace {

constexpr uint32_t kVersion = 1;
constexpr int32_t kJointBall = 1;   // dJointTypeBall
constexpr int32_t kJointHinge = 2;  // dJointTypeHinge
const int kHingeParams[4] = {dParamLoStop, dParamHiStop, dParamBounce, dParamStopCFM};

// Bounds of the world section and the joints besides being finite (record
// bounds of the objects are in record_limits.h). The game and its data
// generator write the default camera and box and unit hinge axes about z with
// stops of +-1, bounce 0.3 and stop CFM from 1e-5 to 1000: far inside them all.
//
// No corner coordinate of the world box lies farther from the origin than
// this, and the box has an inside on every axis. Positions and anchors are
// then held to the world's reach: the box widened by its own size on every
// side (world::InReach).
constexpr float kMaxBoxCoordinate = 1024.0f;
// Entries of the view and projection and of their inverses: drawing projects
// through them and picking unprojects back (the game's stay below 200).
constexpr double kMaxCameraEntry = 1e4;
// A hinge angle lies in -pi..pi: stops beyond it mean only a lasting error
// for the physics to correct. Bounce is a restitution, 0..1. The stop's
// constraint force mixing softens it and is never negative.
constexpr float kMaxHingeStop = 3.1416f;
constexpr float kMaxStopCfm = 1e6f;
// ODE normalises a hinge axis itself; these lengths it does safely.
constexpr double kMinAxisLength = 1e-3;
constexpr double kMaxAxisLength = 1e3;
// Joints on one group of bodies connected through joints. ODE solves each
// such group as one dense system, at a cost that grows with the cube of its
// rows: 64 hinges on one group take about half of a step's time, 700 ball
// joints seconds per step. The game's levels hold at most 26 joints in all,
// one or two per group; joints to the static environment join no group.
constexpr int32_t kMaxJointsPerGroup = 64;

// Counts the file's joints per group of bodies (union-find over the objects'
// positions in the list).
class joint_groups {
 public:
  // Every object its own group without joints; false when out of memory.
  bool Init(uint32_t count) {
    if (!Parent_.Reserve(count) || !Joints_.Reserve(count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
      Parent_.PushBack(i);
      Joints_.PushBack(0);
    }
    return true;
  }
  // One more joint between the objects at `a` and `b` (index 0 is the static
  // environment; both are below the count). False when their group then
  // holds more than kMaxJointsPerGroup.
  bool Add(uint32_t a, uint32_t b) {
    if (a == 0) a = b;
    if (b == 0) b = a;
    if (a == 0) return true;
    const uint32_t ra = Root(a), rb = Root(b);
    if (ra != rb) {
      Parent_[rb] = ra;
      Joints_[ra] += Joints_[rb];
    }
    return ++Joints_[ra] <= kMaxJointsPerGroup;
  }

 private:
  uint32_t Root(uint32_t i) {
    while (Parent_[i] != i) i = Parent_[i] = Parent_[Parent_[i]];
    return i;
  }
  growable_array<uint32_t, 64> Parent_;
  growable_array<int32_t, 64> Joints_;
};

bool WriteFloats(record_writer& out, const float* v, int n) {
  for (int i = 0; i < n; ++i) {
    if (!out.WriteF32(v[i])) return false;
  }
  return true;
}

bool ReadFiniteFloats(record_reader& in, float* v, int n) {
  for (int i = 0; i < n; ++i) {
    if (!in.ReadF32(&v[i]) || !std::isfinite(v[i])) return false;
  }
  return true;
}

// Three values and a zero in the unused fourth place.
bool WriteVector(record_writer& out, const dVector3 v) {
  return out.WriteF32(static_cast<float>(v[0])) && out.WriteF32(static_cast<float>(v[1])) &&
         out.WriteF32(static_cast<float>(v[2])) && out.WriteF32(0.0f);
}

// x, y, z finite; the fourth value is read and ignored.
bool ReadVector(record_reader& in, float v[3]) {
  float unused = 0;
  return ReadFiniteFloats(in, v, 3) && in.ReadF32(&unused);
}

// 0-based position of the first object whose body it is; 0 for none.
uint32_t IndexOfBody(const world& w, dBodyID body) {
  if (body == nullptr) return 0;
  uint32_t index = 0;
  for (const game_object* o = w.Objects.Begin(); o != w.Objects.End(); o = o->Next, ++index) {
    if (o->Body == body) return index;
  }
  return 0;
}

using joint_vector = growable_array<dJointID, 10>;

bool Listed(const joint_vector& list, dJointID j) {
  for (dJointID k : list) {
    if (k == j) return true;
  }
  return false;
}

bool CollectJoints(const world& w, joint_vector* joints) {
  for (const game_object* o = w.Objects.Begin(); o != w.Objects.End(); o = o->Next) {
    if (o->Body == nullptr) continue;
    for (int i = dBodyGetNumJoints(o->Body) - 1; i >= 0; --i) {
      const dJointID j = dBodyGetJoint(o->Body, i);
      if (!Listed(*joints, j) && joints->PushBack(j) == nullptr) return false;
    }
  }
  return true;
}

// True when the joints fit the groups the loader accepts, counted as it
// counts them, so that every level saved loads back.
bool JointGroupsFit(const world& w, const joint_vector& joints) {
  joint_groups groups;
  if (!groups.Init(w.Objects.Count())) return false;
  for (dJointID j : joints) {
    const int type = dJointGetType(j);
    if (type != kJointBall && type != kJointHinge) continue;
    if (!groups.Add(IndexOfBody(w, dJointGetBody(j, 0)), IndexOfBody(w, dJointGetBody(j, 1)))) {
      return false;
    }
  }
  return true;
}

bool SaveJoint(const world& w, record_writer& out, dJointID j) {
  const int type = dJointGetType(j);
  if (!out.WriteU32(IndexOfBody(w, dJointGetBody(j, 0))) || !out.WriteU32(IndexOfBody(w, dJointGetBody(j, 1))) ||
      !out.WriteU32(static_cast<uint32_t>(type))) {
    return false;
  }
  dVector3 v = {0, 0, 0, 0};
  if (type == kJointBall) {
    dJointGetBallAnchor(j, v);
    return WriteVector(out, v);
  }
  if (type == kJointHinge) {
    dJointGetHingeAnchor(j, v);
    if (!WriteVector(out, v)) return false;
    dJointGetHingeAxis(j, v);
    if (!WriteVector(out, v)) return false;
    for (int p : kHingeParams) {
      if (!out.WriteF32(static_cast<float>(dJointGetHingeParam(j, p)))) return false;
    }
  }
  return true;
}

bool SaneBox(const float box[6]) {
  for (int a = 0; a < 3; ++a) {
    const float lo = box[a], hi = box[a + 3];
    if (!(lo >= -kMaxBoxCoordinate && hi <= kMaxBoxCoordinate && lo < hi)) return false;
  }
  return true;
}

bool EntriesWithin(const matrix4& m, double limit) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (!(std::fabs(m.M[i][j]) <= limit)) return false;
    }
  }
  return true;
}

// A camera the world can draw through and pick back with.
bool SaneCamera(const float entries[16]) {
  matrix4 m;
  for (int i = 0; i < 16; ++i) (&m.M[0][0])[i] = entries[i];
  matrix4 inverse;
  return EntriesWithin(m, kMaxCameraEntry) && MatrixInverse(m, &inverse) && EntriesWithin(inverse, kMaxCameraEntry);
}

bool SaneHinge(const float axis[3], const float params[4]) {
  const double length = std::sqrt(double{axis[0]} * axis[0] + double{axis[1]} * axis[1] + double{axis[2]} * axis[2]);
  return length >= kMinAxisLength && length <= kMaxAxisLength &&
         InRecordRange(params[0], -kMaxHingeStop, kMaxHingeStop) &&
         InRecordRange(params[1], -kMaxHingeStop, kMaxHingeStop) && InRecordRange(params[2], 0.0f, 1.0f) &&
         InRecordRange(params[3], 0.0f, kMaxStopCfm);
}

// The body of the object at a 0-based position; index 0 is the static environment.
bool BodyAt(const world& w, uint32_t index, uint32_t count, dBodyID* body) {
  *body = nullptr;
  if (index == 0) return true;
  if (index >= count) return false;
  const game_object* o = w.Objects.Begin();
  for (uint32_t i = 0; i < index && o != w.Objects.End(); ++i) o = o->Next;
  if (o == w.Objects.End() || o->Body == nullptr) return false;
  *body = o->Body;
  return true;
}

uint8_t LoadJoint(world& w, record_reader& in, uint32_t count, joint_groups& groups) {
  uint32_t i0 = 0, i1 = 0, type = 0;
  if (!in.ReadU32(&i0) || !in.ReadU32(&i1) || !in.ReadU32(&type)) return 255;
  if (type != kJointBall && type != kJointHinge) return 0;  // nothing more, no joint
  dBodyID b0 = nullptr, b1 = nullptr;
  // Never a body joined to itself.
  if (!BodyAt(w, i0, count, &b0) || !BodyAt(w, i1, count, &b1)) return 255;
  if (b0 == b1 && b0 != nullptr) return 255;
  float anchor[3];
  if (!ReadVector(in, anchor) || !w.InReach(anchor[0], anchor[1], anchor[2])) return 255;
  float axis[3] = {0, 0, 0}, params[4] = {0, 0, 0, 0};
  if (type == kJointHinge) {
    if (!ReadVector(in, axis) || !ReadFiniteFloats(in, params, 4) || !SaneHinge(axis, params)) {
      return 255;
    }
  }
  // A joint of the first object's body is stored with index 0 on both sides:
  // it comes back joined to the static environment only, which holds nothing.
  if (b0 == nullptr && b1 == nullptr) return 0;
  if (!groups.Add(i0, i1)) return 255;
  if (type == kJointBall) {
    const dJointID j = dJointCreateBall(w.PhysicsWorld, nullptr);
    dJointAttach(j, b0, b1);
    dJointSetBallAnchor(j, anchor[0], anchor[1], anchor[2]);
    return 0;
  }
  const dJointID j = dJointCreateHinge(w.PhysicsWorld, nullptr);
  dJointAttach(j, b0, b1);
  dJointSetHingeAnchor(j, anchor[0], anchor[1], anchor[2]);
  dJointSetHingeAxis(j, axis[0], axis[1], axis[2]);
  for (int p = 0; p < 4; ++p) dJointSetHingeParam(j, kHingeParams[p], params[p]);
  return 0;
}

// Reads one object record and appends the object. 0 or 255.
uint8_t LoadObject(world& w, record_reader& in) {
  uint32_t kind = 0;
  if (!in.ReadU32(&kind)) return 255;
  const object_template* tmpl = w.Templates.Find(kind);
  if (tmpl == nullptr) return 255;
  game_object* const temp = tmpl->CreateObject(&w, 0);
  if (temp == nullptr) return 255;
  if (temp->Load(in) != 0) {
    delete temp;
    return 255;
  }
  game_object* const object = w.Objects.InsertClone(w.Objects.End(), *temp);
  if (object != nullptr) {
    temp->Body = nullptr;
    temp->Geom = nullptr;
  }
  delete temp;
  if (object == nullptr) return 255;
  object->World = &w;
  if (object->Body != nullptr) {
    dBodySetData(object->Body, object);
    // The joints a class makes at creation give way to the file's.
    while (dBodyGetNumJoints(object->Body) != 0) dJointDestroy(dBodyGetJoint(object->Body, 0));
  }
  object->UpdateBounds();
  w.Grid.Insert(object);
  return 0;
}

}  // namespace

uint8_t SaveWorld(const world& w, record_writer& out) {
  if (!out.WriteU32(kVersion) || !WriteFloats(out, w.Box, 6) || !WriteFloats(out, &w.View.M[0][0], 16) ||
      !WriteFloats(out, &w.Projection.M[0][0], 16)) {
    return 255;
  }
  if (w.Grid.Save(out) != 0) return 255;
  return SaveWorldObjects(w, out) == 0 ? 0 : 255;
}

uint8_t LoadWorld(world& w, record_reader& in) {
  uint32_t version = 0;
  if (!in.ReadU32(&version)) return 255;
  if (version != kVersion) return 6;
  float box[6], view[16], projection[16];
  if (!ReadFiniteFloats(in, box, 6) || !ReadFiniteFloats(in, view, 16) || !ReadFiniteFloats(in, projection, 16)) {
    return 255;
  }
  if (!SaneBox(box) || !SaneCamera(view) || !SaneCamera(projection)) return 255;
  for (int i = 0; i < 6; ++i) w.Box[i] = box[i];
  for (int i = 0; i < 16; ++i) {
    (&w.View.M[0][0])[i] = view[i];
    (&w.Projection.M[0][0])[i] = projection[i];
  }
  if (w.Grid.Load(in) != 0) return 255;
  return LoadWorldObjects(w, in) == 0 ? 0 : 255;
}

uint8_t SaveWorldObjects(const world& w, record_writer& out) {
  if (!out.WriteU32(kVersion) || !out.WriteI32(static_cast<int32_t>(w.Objects.Count()))) {
    return 255;
  }
  for (const game_object* o = w.Objects.Begin(); o != w.Objects.End(); o = o->Next) {
    const uint32_t kind = o->Template != nullptr ? o->Template->KindId : 0;
    if (!out.WriteU32(kind) || o->Save(out) != 0) return 255;
  }
  joint_vector joints;
  const bool collected = CollectJoints(w, &joints) && JointGroupsFit(w, joints);
  bool ok = collected && out.WriteI32(static_cast<int32_t>(joints.Size()));
  for (const dJointID* j = joints.Begin(); ok && j != joints.End(); ++j) ok = SaveJoint(w, out, *j);
  joints.FreeBuffer();
  return ok ? 0 : 255;
}

uint8_t LoadWorldObjects(world& w, record_reader& in) {
  w.ClearObjects();
  w.Grid.Clear();
  w.ResetPhysicsWorld();
  uint32_t version = 0;
  if (!in.ReadU32(&version)) return 255;
  if (version != kVersion) return 6;
  int32_t count = 0;
  if (!in.ReadI32(&count) || count < 0) return 255;
  for (int32_t i = 0; i < count; ++i) {
    if (LoadObject(w, in) != 0) return 255;
  }
  int32_t joints = 0;
  if (!in.ReadI32(&joints)) return 255;
  joint_groups groups;
  if (joints > 0 && !groups.Init(static_cast<uint32_t>(count))) return 255;
  for (int32_t i = 0; i < joints; ++i) {
    if (LoadJoint(w, in, static_cast<uint32_t>(count), groups) != 0) return 255;
  }
  return 0;
}

uint8_t SaveLevel(const world& w, record_writer& out) {
  if (!out.WriteU32(kVersion)) return 255;
  return SaveWorld(w, out) == 0 ? 0 : 255;
}

uint8_t LoadLevel(world& w, record_reader& in) {
  uint32_t version = 0;
  if (!in.ReadU32(&version)) return 255;
  if (version != kVersion) return 6;
  return LoadWorld(w, in) == 0 ? 0 : 255;
}

uint8_t SaveLevelFile(const world& w, const char* name) {
  if (name == nullptr) return 255;
  // Built in memory first, so the file sees one write rather than one per field.
  memory_writer bytes;
  if (SaveLevel(w, bytes) != 0) return 255;
  file_replacement replacement;
  if (!replacement.Open(name)) return 255;
  if (!FileWrite(replacement.Handle(), bytes.Bytes.Begin(), static_cast<uint32_t>(bytes.Bytes.Size()))) {
    return 255;  // the replacement abandons itself
  }
  return replacement.Commit() ? 0 : 255;
}

uint8_t LoadLevelFile(world& w, const char* name, const char* package_or_null) {
  if (name == nullptr) return 255;
  file_handle* const file = FileOpenRead(name, package_or_null, FILE_MODE_ANY);
  if (file == nullptr) return 255;
  // Read whole (levels are small), then parsed from memory: one read, not one per field.
  const uint32_t size = FileGetSize(file);
  uint8_t* const data = new (std::nothrow) uint8_t[size != 0 ? size : 1];
  uint8_t result = 255;
  if (data != nullptr && FileRead(file, data, size, nullptr)) {
    memory_reader in(data, size);
    result = LoadLevel(w, in);
  }
  delete[] data;
  if (!FileClose(file)) result = 255;
  return result;
}

uint8_t game::LoadLevel(const char* name, const char* package_or_null) {
  return LoadLevelFile(*World, name, package_or_null);
}

uint8_t game::SaveLevel(const char* name, const char*) const { return SaveLevelFile(*World, name); }
