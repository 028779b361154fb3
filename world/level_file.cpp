#include "world/level_file.h"

#include <cmath>
#include <cstdio>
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

// Bounds of the world section besides being finite (the bounds of the
// objects and joints are in record_limits.h). The game and its data
// generator write the default camera and box: far inside them.
//
// No corner coordinate of the world box lies farther from the origin than
// this, and the box has an inside on every axis. Positions and anchors are
// then held to the world's reach: the box widened by its own size on every
// side (world::InReach).
constexpr float kMaxBoxCoordinate = 1024.0f;
// The box's least size on every axis: positions and anchors are held within
// a reach that grows with it, and must keep clear of the physics' rounding.
constexpr double kMinBoxSize = 0.01;
// Entries of the view and projection and of their inverses: drawing projects
// through them and picking unprojects back (the game's stay below 200).
constexpr double kMaxCameraEntry = 1e4;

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

// x, y, z finite; the fourth value is read and ignored.
bool ReadVector(record_reader& in, float v[3]) {
  float unused = 0;
  return ReadFiniteFloats(in, v, 3) && in.ReadF32(&unused);
}

// Three values as the file holds them, and a zero in the unused fourth place.
bool WriteVector(record_writer& out, const float v[3]) { return WriteFloats(out, v, 3) && out.WriteF32(0.0f); }

void ToFloats(const dVector3 v, float out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(v[i]);
}

bool IsLink(dJointID j) {
  const int type = dJointGetType(j);
  return type == kJointBall || type == kJointHinge;
}

// True when the body has a ball joint or a hinge.
bool HasLinks(dBodyID body) {
  for (int i = 0; i < dBodyGetNumJoints(body); ++i) {
    if (IsLink(dBodyGetJoint(body, i))) return true;
  }
  return false;
}

// The objects in the order the writer stores them: the world's list order,
// but when the first object's body has joints (which a file stores with index
// 0 and reads back as the static environment) an object without a body is
// stored first instead, a wall when there is one.
class save_order {
 public:
  // False when out of memory or when the first object's joints need an
  // object without a body before it and none exists.
  bool Build(const world& w) {
    const game_object* lead = nullptr;
    if (!LeadFor(w, &lead)) return false;
    if (lead != nullptr && Objects_.PushBack(lead) == nullptr) return false;
    for (const game_object* o = w.Objects.Begin(); o != w.Objects.End(); o = o->Next) {
      if (o != lead && Objects_.PushBack(o) == nullptr) return false;
    }
    return true;
  }
  // The object stored first in place of the list's first (null: the list's
  // order stands); false when none can be.
  static bool LeadFor(const world& w, const game_object** lead) {
    *lead = nullptr;
    const game_object* first = w.Objects.Begin();
    if (first == w.Objects.End() || first->Body == nullptr || !HasLinks(first->Body)) return true;
    for (const game_object* o = first; o != w.Objects.End(); o = o->Next) {
      if (o->Body != nullptr) continue;
      if (*lead == nullptr) *lead = o;
      if (o->Template != nullptr && !o->Template->IsDrawn()) {
        *lead = o;
        break;
      }
    }
    return *lead != nullptr;
  }
  // 0-based position of the object whose body it is; 0 for none.
  uint32_t IndexOfBody(dBodyID body) const {
    if (body == nullptr) return 0;
    for (uint32_t i = 0; i < Objects_.Size(); ++i) {
      if (Objects_[i]->Body == body) return i;
    }
    return 0;
  }
  const growable_array<const game_object*, 64>& Objects() const { return Objects_; }

 private:
  growable_array<const game_object*, 64> Objects_;
};

using joint_vector = growable_array<dJointID, 10>;

bool Listed(const joint_vector& list, dJointID j) {
  for (dJointID k : list) {
    if (k == j) return true;
  }
  return false;
}

bool CollectJoints(const save_order& order, joint_vector* joints) {
  for (const game_object* o : order.Objects()) {
    if (o->Body == nullptr) continue;
    for (int i = dBodyGetNumJoints(o->Body) - 1; i >= 0; --i) {
      const dJointID j = dBodyGetJoint(o->Body, i);
      if (!Listed(*joints, j) && joints->PushBack(j) == nullptr) return false;
    }
  }
  return true;
}

// A joint record's values as the file holds them.
struct joint_fields {
  uint32_t Index[2] = {0, 0};
  uint32_t Type = 0;
  float Anchor[3] = {0, 0, 0};
  float Axis[3] = {0, 0, 0};
  float Params[4] = {0, 0, 0, 0};
};

// The joint's values but for its indices.
// The physics keeps an anchor relative to its first body and gives it back
// recomputed: one that lay on the edge of the world's reach may come back a
// rounding beyond it. It is stored on the edge again; an anchor farther out
// stays where it is and is refused.
void SettleAnchor(const world& w, float anchor[3]) {
  if (w.InReach(anchor[0], anchor[1], anchor[2])) return;
  float settled[3] = {anchor[0], anchor[1], anchor[2]};
  BringIntoReach(w, settled);
  for (int a = 0; a < 3; ++a) {
    const double tolerance = (double{w.Box[a + 3]} - w.Box[a]) * 1e-6;
    if (!(std::fabs(double{settled[a]} - anchor[a]) <= tolerance)) return;
  }
  for (int a = 0; a < 3; ++a) anchor[a] = settled[a];
}

joint_fields FieldsOf(const world& w, dJointID j) {
  joint_fields f;
  f.Type = static_cast<uint32_t>(dJointGetType(j));
  dVector3 v = {0, 0, 0, 0};
  if (f.Type == kJointBall) {
    dJointGetBallAnchor(j, v);
    ToFloats(v, f.Anchor);
    SettleAnchor(w, f.Anchor);
  } else if (f.Type == kJointHinge) {
    dJointGetHingeAnchor(j, v);
    ToFloats(v, f.Anchor);
    SettleAnchor(w, f.Anchor);
    dJointGetHingeAxis(j, v);
    ToFloats(v, f.Axis);
    for (int p = 0; p < 4; ++p) f.Params[p] = static_cast<float>(dJointGetHingeParam(j, kHingeParams[p]));
  }
  return f;
}

joint_fields FieldsOf(const world& w, const save_order& order, dJointID j) {
  joint_fields f = FieldsOf(w, j);
  f.Index[0] = order.IndexOfBody(dJointGetBody(j, 0));
  f.Index[1] = order.IndexOfBody(dJointGetBody(j, 1));
  return f;
}

// A ball joint's or a hinge's values that a level may hold.
const char* LinkFault(const world& w, const joint_fields& f) {
  if (const char* why = AnchorFault(w, f.Anchor)) return why;
  return f.Type == kJointHinge ? HingeFault(f.Axis, f.Params) : nullptr;
}

uint8_t SaveJoint(const world& w, record_writer& out, const joint_fields& f) {
  if (!out.WriteU32(f.Index[0]) || !out.WriteU32(f.Index[1]) || !out.WriteU32(f.Type)) return 255;
  if (f.Type != kJointBall && f.Type != kJointHinge) return 0;
  if (const char* why = LinkFault(w, f)) {
    char what[96];
    std::snprintf(what, sizeof what, "the joint at (%.2f, %.2f, %.2f)", static_cast<double>(f.Anchor[0]),
                  static_cast<double>(f.Anchor[1]), static_cast<double>(f.Anchor[2]));
    return RefuseToSave(what, why);
  }
  if (!WriteVector(out, f.Anchor)) return 255;
  if (f.Type == kJointHinge && (!WriteVector(out, f.Axis) || !WriteFloats(out, f.Params, 4))) return 255;
  return 0;
}

// Whether the joints fit the groups the loader accepts, counted as it counts
// them, so that every level saved loads back.
bool JointGroupsFit(const save_order& order, const joint_vector& joints) {
  joint_groups groups;
  if (!groups.Init(order.Objects().Size())) return false;
  for (dJointID j : joints) {
    if (!IsLink(j)) continue;
    if (!groups.Add(order.IndexOfBody(dJointGetBody(j, 0)), order.IndexOfBody(dJointGetBody(j, 1)))) return false;
  }
  return true;
}

bool SaneBox(const float box[6]) {
  for (int a = 0; a < 3; ++a) {
    const float lo = box[a], hi = box[a + 3];
    if (!(lo >= -kMaxBoxCoordinate && hi <= kMaxBoxCoordinate && double{hi} - lo >= kMinBoxSize)) return false;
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

bool AllFinite(const float* v, int n) {
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(v[i])) return false;
  }
  return true;
}

// The world section's box and camera that a level may hold.
const char* WorldFault(const float box[6], const float view[16], const float projection[16]) {
  if (!AllFinite(box, 6) || !SaneBox(box)) return "its box is empty or too large";
  if (!AllFinite(view, 16) || !AllFinite(projection, 16) || !SaneCamera(view) || !SaneCamera(projection)) {
    return "its camera cannot be drawn through";
  }
  return nullptr;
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
  joint_fields f;
  if (!in.ReadU32(&f.Index[0]) || !in.ReadU32(&f.Index[1]) || !in.ReadU32(&f.Type)) return 255;
  if (f.Type != kJointBall && f.Type != kJointHinge) return 0;  // nothing more, no joint
  dBodyID b0 = nullptr, b1 = nullptr;
  // Never a body joined to itself.
  if (!BodyAt(w, f.Index[0], count, &b0) || !BodyAt(w, f.Index[1], count, &b1)) return 255;
  if (b0 == b1 && b0 != nullptr) return 255;
  if (!ReadVector(in, f.Anchor)) return 255;
  if (f.Type == kJointHinge && (!ReadVector(in, f.Axis) || !ReadFiniteFloats(in, f.Params, 4))) return 255;
  if (LinkFault(w, f) != nullptr) return 255;
  // A joint of the first object's body is stored with index 0 on both sides:
  // it comes back joined to the static environment only, which holds nothing.
  if (b0 == nullptr && b1 == nullptr) return 0;
  if (!groups.Add(f.Index[0], f.Index[1])) return 255;
  if (f.Type == kJointBall) {
    const dJointID j = dJointCreateBall(w.PhysicsWorld, nullptr);
    dJointAttach(j, b0, b1);
    dJointSetBallAnchor(j, f.Anchor[0], f.Anchor[1], f.Anchor[2]);
    return 0;
  }
  const dJointID j = dJointCreateHinge(w.PhysicsWorld, nullptr);
  dJointAttach(j, b0, b1);
  dJointSetHingeAnchor(j, f.Anchor[0], f.Anchor[1], f.Anchor[2]);
  dJointSetHingeAxis(j, f.Axis[0], f.Axis[1], f.Axis[2]);
  for (int p = 0; p < 4; ++p) dJointSetHingeParam(j, kHingeParams[p], f.Params[p]);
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
  if (const char* why = WorldFault(w.Box, &w.View.M[0][0], &w.Projection.M[0][0])) {
    return RefuseToSave("the world", why);
  }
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
  if (WorldFault(box, view, projection) != nullptr) return 255;
  for (int i = 0; i < 6; ++i) w.Box[i] = box[i];
  for (int i = 0; i < 16; ++i) {
    (&w.View.M[0][0])[i] = view[i];
    (&w.Projection.M[0][0])[i] = projection[i];
  }
  if (w.Grid.Load(in) != 0) return 255;
  return LoadWorldObjects(w, in) == 0 ? 0 : 255;
}

uint8_t SaveWorldObjects(const world& w, record_writer& out) {
  save_order order;
  if (!order.Build(w)) {
    return RefuseToSave("the first object",
                        "its joints would come back joined to nothing, and no object without a body can go first");
  }
  if (!out.WriteU32(kVersion) || !out.WriteI32(static_cast<int32_t>(order.Objects().Size()))) return 255;
  for (const game_object* o : order.Objects()) {
    const uint32_t kind = o->Template != nullptr ? o->Template->KindId : 0;
    if (w.Templates.Find(kind) == nullptr) return RefuseToSave(*o, "its kind is not one of the game's");
    if (!out.WriteU32(kind) || o->Save(out) != 0) return 255;
  }
  joint_vector joints;
  uint8_t result = 255;
  if (!CollectJoints(order, &joints)) {
    result = 255;
  } else if (!JointGroupsFit(order, joints)) {
    result = RefuseToSave("its joints", "more than 64 join one group of bodies");
  } else if (out.WriteI32(static_cast<int32_t>(joints.Size()))) {
    result = 0;
    for (const dJointID* j = joints.Begin(); result == 0 && j != joints.End(); ++j) {
      result = SaveJoint(w, out, FieldsOf(w, order, *j));
    }
  }
  joints.FreeBuffer();
  return result;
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
  ForgetSaveRefusal();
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

const game_object* ObjectSavedFirst(const world& w) {
  const game_object* lead = nullptr;
  save_order::LeadFor(w, &lead);
  return lead;
}

bool JoinFitsGroups(const world& w, const game_object* a, const game_object* b) {
  // Positions one past the list's (0 stays the static environment), as the
  // reader counts a level whose first object has no joints.
  auto position = [&w](const game_object* o) -> uint32_t {
    if (o == nullptr || o->Body == nullptr) return 0;
    uint32_t i = 1;
    for (const game_object* p = w.Objects.Begin(); p != w.Objects.End(); p = p->Next, ++i) {
      if (p == o) return i;
    }
    return 0;
  };
  auto of_body = [&w](dBodyID body) -> uint32_t {
    if (body == nullptr) return 0;
    uint32_t i = 1;
    for (const game_object* p = w.Objects.Begin(); p != w.Objects.End(); p = p->Next, ++i) {
      if (p->Body == body) return i;
    }
    return 0;
  };
  joint_groups groups;
  if (!groups.Init(w.Objects.Count() + 1)) return false;
  joint_vector joints;
  bool fits = true;
  for (const game_object* o = w.Objects.Begin(); fits && o != w.Objects.End(); o = o->Next) {
    if (o->Body == nullptr) continue;
    for (int i = dBodyGetNumJoints(o->Body) - 1; fits && i >= 0; --i) {
      const dJointID j = dBodyGetJoint(o->Body, i);
      if (!IsLink(j) || Listed(joints, j)) continue;
      fits = joints.PushBack(j) != nullptr && groups.Add(of_body(dJointGetBody(j, 0)), of_body(dJointGetBody(j, 1)));
    }
  }
  fits = fits && groups.Add(position(a), position(b));
  joints.FreeBuffer();
  return fits;
}

bool BodyJointsFit(const world& w, dBodyID body) {
  for (int i = 0; i < dBodyGetNumJoints(body); ++i) {
    const dJointID j = dBodyGetJoint(body, i);
    if (IsLink(j) && LinkFault(w, FieldsOf(w, j)) != nullptr) return false;
  }
  return true;
}
