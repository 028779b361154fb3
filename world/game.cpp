/*
 * Runs one game on the world it owns; each holds a pointer to the other, so that objects can reach
 * the score. With a level in the world, Start adds the bat and the first ball, and SetState lets
 * Step run. Step moves the world, then judges the result from the objects that remain, then
 * spawns, moves the camera and adds to the play time. Bricks, balls and stars are found by walking
 * the world's object list.
 */
#include "world/game.h"

#include <cmath>

#include "engine/math3d.h"
#include "engine/random.h"
#include "engine/sync_counter.h"
#include "world/ball.h"
#include "world/bat.h"
#include "world/object_handles.h"
#include "world/ode_setup.h"
#include "world/score.h"
#include "world/sound_sink.h"
#include "world/spawn_effects.h"
#include "world/spawn_recipes.h"
#include "world/world.h"

namespace {

uint32_t KindOf(const game_object* o) { return o->Template != nullptr ? o->Template->KindId : 0; }

// The bat behind a handle, or null when it is gone or not a bat.
bat* LiveBat(uint32_t handle) {
  game_object* o = object_handles::Resolve(handle);
  return o != nullptr && o->GetType() == kTypeBat ? static_cast<bat*>(o) : nullptr;
}

}  // namespace

game* GameOfWorld(const world* w) { return w != nullptr ? w->Services.Game : nullptr; }

void AddGameScore(const world* w, int32_t points) {
  game* const g = GameOfWorld(w);
  if (g != nullptr) g->Score += points;
}

game::game() {
  OdeStart();
  World = new world(DefaultWorldSizeX(), DefaultWorldSizeY(), DefaultWorldSizeY());
  World->BuildTemplates();
  World->Services.Game = this;
}

game::~game() {
  delete World;
  World = nullptr;
}

void game::Start(uint32_t bat_type) {
  PlayTime = 0;
  ClockRef = ClockMilliseconds();
  // The bat's type is its spawn parameter.
  game_object* const b = World->Spawn(World->Templates.Find(KIND_BAT), 6.4f, 1.7f, kPlayPlaneZ, bat_type);
  BatHandle = b != nullptr ? b->Handle : 0;
  // The first ball is free: a spare is added for the serve to take, and taken
  // back when nothing could be served (no bat, no ball).
  SpareBalls += 1;
  if (!ServeBall()) SpareBalls -= 1;
  for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
    if (IsDecorationKind(KindOf(o)) && o->Body != nullptr) {
      // Maps 0 .. 32767 to a spin of -0.1 .. 0.1: 32767 * 6.103702e-6 is 0.2.
      dBodySetAngularVel(o->Body, 0, 0, static_cast<float>(Rand()) * 6.103702e-6f - 0.1f);
    }
  }
}

// Fails before anything is spent: the spare is taken only once the ball exists. The count itself
// is not tested, so a caller must see that one is left.
bool game::ServeBall() {
  bat* const b = LiveBat(BatHandle);
  if (b == nullptr || b->Body == nullptr) return false;
  const dReal* bp = b->GetPosition();
  const float px = static_cast<float>(bp[0]), py = static_cast<float>(bp[1]);
  game_object* const served = SpawnKindAt(World, KIND_BALL, px, py + 0.2f, kPlayPlaneZ);
  if (served == nullptr) return false;
  SpareBalls -= 1;
  if (served->Body != nullptr) {
    const dJointID j = dJointCreateBall(World->PhysicsWorld, nullptr);
    // Attached before the anchor is set, because ODE stores the anchor relative to the attached
    // bodies.
    dJointAttach(j, b->Body, served->Body);
    dJointSetBallAnchor(j, px, py + 0.2f, kPlayPlaneZ);
  }
  const dReal* qp = served->GetPosition();
  const float qx = static_cast<float>(qp[0]), qy = static_cast<float>(qp[1]);
  recipe_site drift(qx, qy);
  for (int i = 8; i >= 1; --i) {
    const float a = static_cast<float>(i) * kPi / 4.0f;
    drift.Angle = a;
    drift.Turn = a - kPi / 2.0f;
    SpawnRecipe(World, RECIPE_SERVE_DRIFT, drift);
    // Starts on a circle of radius 1 round the ball; i = 2 gives the point (qx + 1, qy).
    recipe_site inward(qx + std::sin(a), qy + std::cos(a));
    inward.Angle = a;
    inward.Turn = static_cast<float>(i + 1) * kPi / 4.0f;
    SpawnRecipe(World, RECIPE_SERVE_INWARD, inward);
  }
  PlayWorldSound(World, SOUND_SERVE, 1);
  return true;
}

void SpawnWalls(world& w) {
  // The side walls stand 5.76 to either side of x = 6.4, where Start puts the bat.
  SpawnKindAt(&w, KIND_WALL_00, 0.64f, 5.12f, 5.12f);
  SpawnKindAt(&w, KIND_WALL_00, 12.16f, 5.12f, 5.12f);
  SpawnKindAt(&w, KIND_WALL_01, 6.4f, 9.6f, 5.12f);
}

int32_t game::NewLevel() {
  World->ClearObjects();
  SpawnWalls(*World);
  CreateStars();
  return 0;
}

void SpawnStars(world& w) {
  struct star_batch {
    uint32_t Kind;
    int Count;
    float Base, Range;  // Scale = Base + r * Range / 32767
  };
  const star_batch batches[3] = {
      {KIND_STAR_01, 50, 0.6f, -0.45f}, {KIND_STAR_03, 5, 1.0f, -0.4f}, {KIND_STAR_02, 5, 0.6f, 0.4f}};
  const float* box = w.Box;
  for (const star_batch& batch : batches) {
    for (int i = 0; i < batch.Count; ++i) {
      const float y = RandomRange(box[1] + kWallThickness, box[4] - kWallThickness);
      const float x = RandomRange(box[0] + kWallThickness, box[3] - kWallThickness);
      const float z = 3.9f + static_cast<float>(Rand()) * 3.1f / 32767.0f;
      game_object* star = SpawnKindAt(&w, batch.Kind, x, y, z);
      // Drawn even if the star could not be made, so that a failure does not skip a random number.
      // KIND_STAR_01 gets scales from 0.6 down to 0.15.
      const float r = static_cast<float>(Rand());
      if (star != nullptr) star->Scale = batch.Base + r * batch.Range / 32767.0f;
    }
  }
}

int32_t game::CreateStars() {
  game_object* o = World->Objects.Begin();
  while (o != World->Objects.End()) {
    // Read before the removal, after which o can no longer be followed.
    game_object* const next = o->Next;
    if (IsStarKind(KindOf(o))) World->RemoveObject(o);
    o = next;
  }
  SRand(ClockMilliseconds());
  SpawnStars(*World);
  return 0;
}

void game::Step() {
  if (State == GAME_STOPPED) return;
  World->Step();
  CheckEnd();
  Tick += 1;
  SpawnCraft();
  SpawnBackdrop();
  FollowBall();
  const uint32_t now = ClockMilliseconds();
  // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
  PlayTime += now - ClockRef;
  ClockRef = now;
}

void game::CheckEnd() {
  BallsInPlay = 0;
  int32_t bricks = 0;
  // In Box a maximum stands three places after its minimum; in an object's Bounds it comes right
  // after it.
  const float* box = World->Box;
  const float lo_x = box[0] + kWallThickness, hi_x = box[3] - kWallThickness;
  const float lo_y = box[1] + kWallThickness, hi_y = box[4] - kWallThickness;
  for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
    if (KindOf(o) == KIND_BALL) {
      BallsInPlay += 1;
    } else if (o->Template != nullptr && o->Template->Category() == CATEGORY_BRICK) {
      const float* b = o->Bounds;
      // A brick wholly outside the inner faces of the walls does not hold up the end of the level.
      if (b[1] > lo_x && b[0] < hi_x && b[3] > lo_y && b[2] < hi_y) bricks += 1;
    }
  }
  if (bricks == 0) {
    State = GAME_LEVEL_COMPLETED;
    StopBalls();
  }
  // Tested after the bricks, so losing the last ball together with the last brick counts as a lost
  // ball or game over, not as a completed level.
  if (BallsInPlay == 0) {
    if (SpareBalls > 0) {
      State = GAME_BALL_LOST;
    } else {
      State = GAME_OVER;
      StopBalls();
    }
  }
}

void game::StopBalls() {
  for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
    if (o->GetType() == kTypeBall) static_cast<ball*>(o)->Speed = 0;
  }
}

void game::SetState(int32_t state) {
  // Keeps the time spent stopped out of PlayTime, as Step does not move ClockRef then.
  if (State == GAME_STOPPED) ClockRef = ClockMilliseconds();
  State = state;
}

// SpawnCraft, SpawnBackdrop and ShuffleBackdropDepth: game_spawners.cpp.

void game::FollowBall() {
  const game_object* last = nullptr;
  for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
    if (o->GetType() == kTypeBall) last = o;
  }
  if (last == nullptr) return;
  const dReal* p = last->GetPosition();
  // Closes 5 % of the gap each step: a gap of 1 becomes 0.95, then 0.9025. With several balls the
  // last in the list leads; with none the camera stays.
  World->CameraTarget[0] += (static_cast<float>(p[0]) - World->CameraTarget[0]) * 0.05f;
  World->CameraTarget[1] += (static_cast<float>(p[1]) - World->CameraTarget[1]) * 0.05f;
}
