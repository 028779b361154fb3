// What the editor's modes and object buttons do to the objects of the world:
// moving on the 0.1 grid or in depth, turning in 15-degree steps, hinging two
// bodies together, sizing decorations with the wheel, and taking a body away
// from an object or giving it back.
#include <ode/ode.h>

#include <cmath>

#include "engine/game_system.h"
#include "engine/input_system.h"
#include "shell/editor_view.h"
#include "shell/world_view.h"
#include "world/game_object.h"
#include "world/object_template.h"
#include "world/object_types.h"
#include "world/world.h"

namespace {

constexpr float kDepthPerPixel = 0.2f;
constexpr float kDepthMargin = 0.5f;  // a lifted object stays this far inside the world's depth
constexpr int32_t kUnitsPerStep = 15;
constexpr float kStepAngle = 0.2617994f;     // 15 degrees
constexpr float kUnitAngle = 0.01745329f;    // 1 degree
constexpr float kWheelNotch = 0.008333334f;  // 1 / 120
constexpr float kSmallestScale = 0.1f;

const input_system& Input() { return g_game_system->Input; }
bool KeyUp(uint32_t scan) { return Input().Keys[scan] == KEY_UP; }

// The centre of the 0.1 cell that holds v (cells counted from zero, so
// negative values round toward zero as well).
float SnapToGrid(float v) { return static_cast<float>(std::trunc(v * 10.0) * 0.1 + 0.05); }

// Joints of the editor's and the file's making; a joint of a joint group is
// the world's to remove, so the walk is bounded by the count at its start.
void DestroyJoints(dBodyID body) {
  const int n = dBodyGetNumJoints(body);
  for (int i = 0; i < n && dBodyGetNumJoints(body) > 0; ++i) dJointDestroy(dBodyGetJoint(body, 0));
}

}  // namespace

void editor_view::MoveSelected(int32_t x, int32_t y) {
  game_object* o = SelectedObject();
  if (!o || !o->World) return;
  world& w = *o->World;
  const dReal* p = o->GetPosition();
  float nx = static_cast<float>(p[0]), ny = static_cast<float>(p[1]), nz = static_cast<float>(p[2]);
  if (KeyUp(SCAN_LEFT_CTRL)) {
    const vector3 at = ScreenToWorld(w, static_cast<float>(x), static_cast<float>(y));
    nx = at.X;
    ny = at.Y;
    if (KeyUp(SCAN_LEFT_SHIFT)) {
      nx = SnapToGrid(nx);
      ny = SnapToGrid(ny);
    }
  } else {
    nz += static_cast<float>(Input().DeltaY) * kDepthPerPixel;
    const float nearest = w.Box[2] + kDepthMargin, farthest = w.Box[5] - kDepthMargin;
    if (nz < nearest) nz = nearest;
    if (nz > farthest) nz = farthest;
  }
  o->SetPosition(nx, ny, nz);
  w.RefreshObject(o);
  // Its buttons follow it.
  Select(nullptr);
  Select(o);
}

void editor_view::RotateSelected() {
  game_object* o = SelectedObject();
  if (!o || !o->World) return;
  RotationAccumulator += Input().DeltaY + Input().DeltaX;
  float angle = 0.0f;
  if (KeyUp(SCAN_LEFT_SHIFT)) {
    const int32_t steps = RotationAccumulator / kUnitsPerStep;
    angle = static_cast<float>(steps) * kStepAngle;
    RotationAccumulator -= steps * kUnitsPerStep;
  } else {
    angle = static_cast<float>(RotationAccumulator) * kUnitAngle;
    RotationAccumulator = 0;
  }
  dMatrix3 turn, turned = {};
  dRFromEulerAngles(turn, 0, 0, angle);
  dMultiply0(turned, o->GetRotation(), turn, 3, 3, 3);
  o->SetRotation(turned);
  o->World->RefreshObject(o);
  o->OnMessage(OBJECT_ROTATED, 0, 0);  // craft take the new heading
}

void editor_view::LinkTo(int32_t x, int32_t y) {
  game_object* a = PickInEditor(x, y);
  game_object* b = SelectedObject();
  if (!a || !b || !a->Body || !b->Body || a->Body == b->Body || !b->World) return;
  const dReal* pa = a->GetPosition();
  const dReal* pb = b->GetPosition();
  // Attached first: ODE places anchor and axis relative to the bodies it joins.
  const dJointID j = dJointCreateHinge(b->World->PhysicsWorld, nullptr);
  dJointAttach(j, a->Body, b->Body);
  dJointSetHingeAnchor(j, (pa[0] + pb[0]) * 0.5, (pa[1] + pb[1]) * 0.5, kPlayPlaneZ);
  dJointSetHingeAxis(j, 0, 0, 1);
  dJointSetHingeParam(j, dParamLoStop, -1);
  dJointSetHingeParam(j, dParamHiStop, 1);
  dJointSetHingeParam(j, dParamBounce, 0.3);
  dJointSetHingeParam(j, dParamStopCFM, 1000);
}

void editor_view::ScaleAt(intptr_t wheel_change) {
  if (Mode != EDITOR_MODE_SELECT) return;
  game_object* o = PickInEditor(Input().CursorX, Input().CursorY);
  if (!o || !o->Template || o->Template->Category() != CATEGORY_DECORATION) return;
  const float step = KeyUp(SCAN_LEFT_SHIFT) ? 0.3f : 0.1f;
  o->Scale += step * static_cast<float>(wheel_change) * kWheelNotch;
  if (o->Scale < kSmallestScale) o->Scale = kSmallestScale;
}

void editor_view::MakeStatic() {
  game_object* o = SelectedObject();
  if (!CanMakeStatic(o)) return;
  // The geom leaving its body keeps the body's position and rotation.
  DestroyJoints(o->Body);
  dGeomSetBody(o->Geom, nullptr);
  o->DestroyBody();
  o->World->RefreshObject(o);
  Select(nullptr);
  Select(o);
}

void editor_view::RestoreBody() {
  game_object* o = SelectedObject();
  if (!CanRestoreBody(o)) return;
  const dReal* p = dGeomGetPosition(o->Geom);
  const dVector3 at = {p[0], p[1], p[2], 0};
  dMatrix3 r;
  const dReal* gr = dGeomGetRotation(o->Geom);
  for (int i = 0; i < 12; ++i) r[i] = gr[i];
  // The new body takes the geom along to where the body starts; it is put back.
  o->CreateBody();
  if (!o->Body) return;
  dBodySetData(o->Body, o);
  o->SetPosition(at[0], at[1], at[2]);
  o->SetRotation(r);
  if (o->Template->StartsDisabled()) dBodyDisable(o->Body);
  o->World->RefreshObject(o);
  Select(nullptr);
  Select(o);
}
