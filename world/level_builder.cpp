/*
 * Populates a world step by step through the game's spawn functions and ODE joints. BeginLevel
 * comes first, because it clears the objects; the pointers PlaceObject returns then feed
 * SetStoredKind and the two join functions. Joints are created only after the arguments pass their
 * checks, so a false result adds no joint.
 */
#include "world/level_builder.h"

#include <cmath>

#include "engine/random.h"
#include "world/brick.h"
#include "world/game.h"
#include "world/spawn_effects.h"
#include "world/world.h"

namespace {

// Two objects sharing one body are refused, since ODE cannot attach a joint to the same body
// twice.
bool Joinable(const game_object* a, const game_object* b) {
  if (a == nullptr || a->Body == nullptr) return false;
  if (b != nullptr && (b->Body == nullptr || b->Body == a->Body)) return false;
  return true;
}

}  // namespace

void BeginLevel(world& w, bool stars, uint32_t star_seed) {
  w.ClearObjects();
  SpawnWalls(w);
  if (stars) {
    // Seeding right before the stars keeps them independent of any draws made earlier.
    SRand(star_seed);
    SpawnStars(w);
  }
}

game_object* PlaceObject(world& w, uint32_t kind, float x, float y, float z, float heading) {
  // Tested before spawning, so a bad heading leaves no object behind.
  if (!std::isfinite(heading)) return nullptr;
  game_object* o = SpawnKindAt(&w, kind, x, y, z);
  if (o == nullptr) return nullptr;
  if (heading != 0.0f) {
    // The sign flips here: a heading of 0.5 is set as -0.5.
    SetEulerZ(o, -heading);
    w.RefreshObject(o);
  }
  return o;
}

bool SetStoredKind(game_object* box, uint32_t kind) {
  if (box == nullptr || box->GetType() != kTypeStorage) return false;
  static_cast<storage*>(box)->StoredKind = kind;
  return true;
}

bool JoinBall(world& w, game_object* a, game_object* b, float x, float y) {
  if (!Joinable(a, b) || !std::isfinite(x) || !std::isfinite(y)) return false;
  const dJointID j = dJointCreateBall(w.PhysicsWorld, nullptr);
  dJointAttach(j, a->Body, b != nullptr ? b->Body : nullptr);
  // ODE keeps the anchor relative to the attached bodies, so attaching comes first.
  dJointSetBallAnchor(j, x, y, kPlayPlaneZ);
  return true;
}

bool JoinHinge(world& w, game_object* a, game_object* b, float x, float y, float lo_stop, float hi_stop, float bounce,
               float stop_cfm) {
  if (!Joinable(a, b) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(lo_stop) || !std::isfinite(hi_stop) ||
      !std::isfinite(bounce) || !std::isfinite(stop_cfm)) {
    return false;
  }
  const dJointID j = dJointCreateHinge(w.PhysicsWorld, nullptr);
  dJointAttach(j, a->Body, b != nullptr ? b->Body : nullptr);
  dJointSetHingeAnchor(j, x, y, kPlayPlaneZ);
  dJointSetHingeAxis(j, 0, 0, 1);
  dJointSetHingeParam(j, dParamLoStop, lo_stop);
  dJointSetHingeParam(j, dParamHiStop, hi_stop);
  dJointSetHingeParam(j, dParamBounce, bounce);
  dJointSetHingeParam(j, dParamStopCFM, stop_cfm);
  return true;
}
