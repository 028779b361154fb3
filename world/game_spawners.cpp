// The life the game brings in from outside the playfield: a craft from a side
// every 256 steps (a hunting scout, or a fighter towing a storage box with a
// capsule), a drifting backdrop picture every 128 steps, and the editor's
// reshuffle of the decorations' depths. Every integer choice stays inside
// its table, whatever the generator gives.
#include <cmath>

#include "engine/math3d.h"
#include "engine/random.h"
#include "world/bat.h"
#include "world/brick.h"
#include "world/craft.h"
#include "world/game.h"
#include "world/object_handles.h"
#include "world/spawn_effects.h"
#include "world/world.h"

namespace {

// Kinds a box towed by a fighter of side 0 may hold.
const uint32_t g_towed_modifiers_good[18] = {
    KIND_MODIFIER_DECREASE_BALL_SPEED,
    KIND_MODIFIER_DECREASE_BALL_SPEED,
    KIND_MODIFIER_INCREASE_BAT_SIZE,
    KIND_MODIFIER_INCREASE_BAT_SIZE,
    KIND_MODIFIER_BAT_MAGNET,
    KIND_MODIFIER_BAT_MAGNET,
    KIND_MODIFIER_BALL_SPLIT,
    KIND_MODIFIER_BALL_SPLIT,
    KIND_MODIFIER_BALL_SATELLITE,
    KIND_MODIFIER_BALL_SATELLITE,
    KIND_MODIFIER_EXTRA_BALL,
    KIND_MODIFIER_BAT_CANNON,
    KIND_MODIFIER_BIG_BALL,
    KIND_MODIFIER_BIG_BALL,
    KIND_MODIFIER_BALL_BLADE,
    KIND_MODIFIER_BALL_COMET,
    KIND_MODIFIER_BAT_LAUNCHER,
    KIND_MODIFIER_BAT_FLAMETHROWER,
};
// Kinds a box towed by a fighter of side 1 may hold.
const uint32_t g_towed_modifiers_bad[6] = {
    KIND_MODIFIER_INCREASE_BALL_SPEED, KIND_MODIFIER_INCREASE_BALL_SPEED, KIND_MODIFIER_DECREASE_BAT_SIZE,
    KIND_MODIFIER_DECREASE_BAT_SIZE,   KIND_MODIFIER_SMALL_BALL,          KIND_MODIFIER_BALL_CUBE,
};

const uint32_t kCraftChoices[5] = {KIND_SCOUT_01, KIND_SCOUT_02, KIND_FIGHTER_05, KIND_FIGHTER_05, KIND_FIGHTER_06};

float BackdropDepth() { return 3.9f + static_cast<float>(Rand()) * 3.1f / 32767.0f; }

// The storage box a fighter tows in, holding a good or a bad capsule, on its hinge.
void Tow(world* w, fighter* f, bool good, float x, float y) {
  game_object* const box = SpawnKindAt(w, KIND_STORAGE_43, x, y, kPlayPlaneZ);
  if (box == nullptr) return;
  const uint32_t stored = good ? g_towed_modifiers_good[RandIndex(18)] : g_towed_modifiers_bad[RandIndex(6)];
  if (box->GetType() == kTypeStorage) static_cast<storage*>(box)->StoredKind = stored;
  if (f->Body == nullptr || box->Body == nullptr) return;
  const dReal* a = f->GetPosition();
  const dReal* b = box->GetPosition();
  const dJointID hinge = dJointCreateHinge(w->PhysicsWorld, nullptr);
  dJointAttach(hinge, f->Body, box->Body);
  dJointSetHingeAnchor(hinge, (a[0] + b[0]) / 2, (a[1] + b[1]) / 2, kPlayPlaneZ);
  dJointSetHingeAxis(hinge, 0, 0, 1);
  dJointSetHingeParam(hinge, dParamLoStop, -1.0);
  dJointSetHingeParam(hinge, dParamHiStop, 1.0);
  dJointSetHingeParam(hinge, dParamBounce, 0.3);
  dJointSetHingeParam(hinge, dParamStopCFM, 1000.0);
}

}  // namespace

void game::SpawnCraft() {
  if (BallsInPlay == 1) {
    game_object* const b = object_handles::Resolve(BatHandle);
    if (b == nullptr) {
      BatHandle = 0;
    } else if (b->Body != nullptr && dBodyGetNumJoints(b->Body) > 0) {
      return;  // the only ball waits on the bat
    }
  }
  if ((Tick & 255) != 0) return;
  if (RandIndex(2) != 0) return;
  const float* box = World->Box;
  const int32_t side = RandIndex(2);
  const float x = side == 0 ? box[0] + kWallThickness - 0.2f : box[3] - kWallThickness + 0.2f;
  const float psi = side == 0 ? kPi : 0.0f;
  const float tow = side == 0 ? -0.6f : 0.6f;
  const float y = RandomRange(2.2f, box[4] - kWallThickness);
  const uint32_t kind = kCraftChoices[RandIndex(5)];

  game_object* const made = SpawnKindAt(World, kind, x, y, kPlayPlaneZ);
  if (made == nullptr || (made->GetType() != kTypeFighter && made->GetType() != kTypeScout)) return;
  fighter* const craft = static_cast<fighter*>(made);
  dMatrix3 r;
  dRFromEulerAngles(r, 0, 0, psi);
  craft->SetRotation(r);
  craft->WantedHeading = -psi;
  if (craft->GetType() != kTypeFighter) return;
  Tow(World, craft, kind == KIND_FIGHTER_05, x + tow, y);
}

void game::SpawnBackdrop() {
  if (((Tick + 10) & 127) != 0) return;
  const float* box = World->Box;
  float x, y;
  switch (RandIndex(4)) {
    case 0:
      x = box[0] + 0.64f;
      y = RandomRange(box[1] + kWallThickness, box[4] - kWallThickness);
      break;
    case 1:
      x = box[3] - 0.64f;
      y = RandomRange(box[1] + kWallThickness, box[4] - kWallThickness);
      break;
    case 2:
      x = RandomRange(box[0] + kWallThickness, box[3] - kWallThickness);
      y = box[1] + 0.64f;
      break;
    default:
      x = RandomRange(box[0] + kWallThickness, box[3] - kWallThickness);
      y = box[4] - 0.64f;
      break;
  }
  const uint32_t kind = KIND_BACKDROP_21 + static_cast<uint32_t>(RandIndex(2));
  const float z = BackdropDepth();
  game_object* const picture = SpawnKindAt(World, kind, x, y, z);
  if (picture == nullptr) return;
  picture->Scale = 0.2f + static_cast<float>(Rand()) * 0.8f / 32767.0f;
  uint32_t channel[3];  // green, blue, red in the order drawn
  // 128 to 254, one draw each: a plain trunc(128 + r * 127 / 32767) gives 255 at r = 32767.
  for (uint32_t& c : channel) c = 128u + static_cast<uint32_t>(RandIndex(127));
  picture->Colour = 0x80000000u | (channel[2] << 16) | (channel[0] << 8) | channel[1];
  SetEulerZ(picture, static_cast<float>(Rand()) * 2.0f * kPi / 32767.0f);
  SetSpinZ(picture, static_cast<float>(Rand()) * 0.8f / 32767.0f - 0.4f);
  const float vx = static_cast<float>(Rand()) / 32767.0f - 0.5f;
  const float vy = static_cast<float>(Rand()) / 32767.0f - 0.5f;
  SetPlanarVelocity(picture, vx, vy);
}

int32_t game::ShuffleBackdropDepth() {
  for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
    if (o->Template == nullptr || !IsDecorationKind(o->Template->KindId)) continue;
    const dReal* p = o->GetPosition();
    World->MoveObject(o, static_cast<float>(p[0]), static_cast<float>(p[1]), BackdropDepth());
  }
  return 0;
}
