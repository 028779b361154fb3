// What the editor's modes and object buttons do to the objects of the world:
// moving on the 0.1 grid or in depth, turning in 15-degree steps, hinging two
// bodies together, sizing decorations with the wheel, and taking a body away
// from an object or giving it back.
#include "shell/editor_tools.h"

#include <ode/ode.h>

#include <algorithm>
#include <cmath>

#include "engine/console.h"
#include "world/composite_geom.h"
#include "world/game_object.h"
#include "world/level_file.h"
#include "world/object_template.h"
#include "world/object_types.h"
#include "world/record_limits.h"
#include "world/world.h"

namespace {

constexpr float kDepthPerPixel = 0.2f;
constexpr float kDepthMargin = 0.5f;  // a lifted object stays this far inside the world's depth
constexpr int32_t kUnitsPerStep = 15;
constexpr float kStepAngle = 0.2617994f;     // 15 degrees
constexpr float kUnitAngle = 0.01745329f;    // 1 degree
constexpr float kWheelNotch = 0.008333334f;  // 1 / 120
constexpr float kSmallestScale = 0.1f;

// The centre of the 0.1 cell that holds v (cells counted from zero, so
// negative values round toward zero as well).
float SnapToGrid(float v) { return static_cast<float>(std::trunc(v * 10.0) * 0.1 + 0.05); }

// Joints of the editor's and the file's making; a joint of a joint group is
// the world's to remove, so the walk is bounded by the count at its start.
void DestroyJoints(dBodyID body) {
  const int n = dBodyGetNumJoints(body);
  for (int i = 0; i < n && dBodyGetNumJoints(body) > 0; ++i) dJointDestroy(dBodyGetJoint(body, 0));
}

// Where the object stands and how it is turned, to be put back.
struct placement {
  explicit placement(const game_object& o) {
    const dReal* p = o.GetPosition();
    const dReal* r = o.GetRotation();
    for (int i = 0; i < 3; ++i) Position[i] = p[i];
    for (int i = 0; i < 12; ++i) Rotation[i] = r[i];
  }
  void Restore(game_object& o) const {
    o.SetPosition(Position[0], Position[1], Position[2]);
    o.SetRotation(Rotation);
  }
  dReal Position[3];
  dMatrix3 Rotation;
};

// A move or turn stands only while the anchors of the object's joints, which
// go along with it, stay where a level may hold them.
void KeepOrUndo(game_object& o, const placement& before) {
  if (o.Body != nullptr && !BodyJointsFit(*o.World, o.Body)) before.Restore(o);
  o.World->RefreshObject(&o);
}

void MoveWithin(game_object& o, float x, float y, float z) {
  float p[3] = {x, y, z};
  BringIntoReach(*o.World, p);
  const placement before(o);
  o.SetPosition(p[0], p[1], p[2]);
  KeepOrUndo(o, before);
}

}  // namespace

game_object* EditorPlace(world& w, uint32_t kind, float x, float y) {
  float p[3] = {x, y, kPlayPlaneZ};
  BringIntoReach(w, p);
  game_object* o = w.Spawn(w.Templates.Find(kind), p[0], p[1], p[2], 0);
  // A kind that hangs itself on a joint at creation may hang it out of reach.
  if (o != nullptr && o->Body != nullptr && !BodyJointsFit(w, o->Body)) {
    LogLine(1, "Cannot place kind 0x%x at (%.2f, %.2f): its joint would lie beyond the world's reach", kind,
            static_cast<double>(p[0]), static_cast<double>(p[1]));
    w.RemoveObject(o);
    return nullptr;
  }
  return o;
}

void EditorMoveTo(game_object& o, float x, float y, bool snap) {
  if (o.World == nullptr) return;
  if (snap) {
    x = SnapToGrid(x);
    y = SnapToGrid(y);
  }
  MoveWithin(o, x, y, static_cast<float>(o.GetPosition()[2]));
}

void EditorLift(game_object& o, int32_t mouse_dy) {
  if (o.World == nullptr) return;
  const world& w = *o.World;
  const dReal* p = o.GetPosition();
  float z = static_cast<float>(p[2]) + static_cast<float>(mouse_dy) * kDepthPerPixel;
  const float nearest = w.Box[2] + kDepthMargin, farthest = w.Box[5] - kDepthMargin;
  if (z < nearest) z = nearest;
  if (z > farthest) z = farthest;
  MoveWithin(o, static_cast<float>(p[0]), static_cast<float>(p[1]), z);
}

void EditorTurn(game_object& o, int32_t* accumulator, int32_t motion, bool fine) {
  if (o.World == nullptr) return;
  *accumulator += motion;
  float angle = 0.0f;
  if (!fine) {
    const int32_t steps = *accumulator / kUnitsPerStep;
    angle = static_cast<float>(steps) * kStepAngle;
    *accumulator -= steps * kUnitsPerStep;
  } else {
    angle = static_cast<float>(*accumulator) * kUnitAngle;
    *accumulator = 0;
  }
  dMatrix3 turn, turned = {};
  dRFromEulerAngles(turn, 0, 0, angle);
  dMultiply0(turned, o.GetRotation(), turn, 3, 3, 3);
  const placement before(o);
  o.SetRotation(turned);
  KeepOrUndo(o, before);
  o.OnMessage(OBJECT_ROTATED, 0, 0);  // craft take the new heading
}

void EditorScale(game_object& o, intptr_t wheel_change, bool fine) {
  if (!o.Template || o.Template->Category() != CATEGORY_DECORATION) return;
  const float step = fine ? 0.1f : 0.3f;
  o.Scale += step * static_cast<float>(wheel_change) * kWheelNotch;
  o.Scale = std::min(std::max(o.Scale, kSmallestScale), kMaxRecordScale);
}

bool EditorLink(world& w, game_object* a, game_object* b) {
  if (!a || !b || !a->Body || !b->Body || a->Body == b->Body) return false;
  const dReal* pa = a->GetPosition();
  const dReal* pb = b->GetPosition();
  const float anchor[3] = {static_cast<float>((pa[0] + pb[0]) * 0.5), static_cast<float>((pa[1] + pb[1]) * 0.5),
                           kPlayPlaneZ};
  if (const char* why = AnchorFault(w, anchor)) {
    LogLine(1, "Cannot link: %s", why);
    return false;
  }
  if (!JoinFitsGroups(w, a, b)) {
    LogLine(1, "Cannot link: more than %d joints would join one group of bodies", kMaxJointsPerGroup);
    return false;
  }
  // Attached first: ODE places anchor and axis relative to the bodies it joins.
  const dJointID j = dJointCreateHinge(w.PhysicsWorld, nullptr);
  dJointAttach(j, a->Body, b->Body);
  dJointSetHingeAnchor(j, anchor[0], anchor[1], anchor[2]);
  dJointSetHingeAxis(j, 0, 0, 1);
  dJointSetHingeParam(j, dParamLoStop, -1);
  dJointSetHingeParam(j, dParamHiStop, 1);
  dJointSetHingeParam(j, dParamBounce, 0.3);
  dJointSetHingeParam(j, dParamStopCFM, 1000);
  return true;
}

bool CanMakeStatic(const game_object* o) {
  return o && o->Body && o->Geom && !IsComposite(o->Geom) && MayBeStatic(o->Template);
}

bool CanRestoreBody(const game_object* o) {
  return o && !o->Body && o->Geom && !IsComposite(o->Geom) && o->Template && o->Template->HasBody();
}

bool EditorMakeStatic(game_object& o) {
  if (!CanMakeStatic(&o) || o.World == nullptr) return false;
  // The geom leaving its body keeps the body's position and rotation.
  DestroyJoints(o.Body);
  dGeomSetBody(o.Geom, nullptr);
  o.DestroyBody();
  o.World->RefreshObject(&o);
  return true;
}

bool EditorRestoreBody(game_object& o) {
  if (!CanRestoreBody(&o) || o.World == nullptr) return false;
  const dReal* p = dGeomGetPosition(o.Geom);
  const dVector3 at = {p[0], p[1], p[2], 0};
  dMatrix3 r;
  const dReal* gr = dGeomGetRotation(o.Geom);
  for (int i = 0; i < 12; ++i) r[i] = gr[i];
  // The new body takes the geom along to where the body starts; it is put back.
  o.CreateBody();
  if (!o.Body) return false;
  dBodySetData(o.Body, &o);
  o.SetPosition(at[0], at[1], at[2]);
  o.SetRotation(r);
  if (o.Template->StartsDisabled()) dBodyDisable(o.Body);
  o.World->RefreshObject(&o);
  return true;
}
