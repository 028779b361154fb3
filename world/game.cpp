#include "world/game.h"

#include <cmath>

#include "engine/random.h"
#include "engine/sync_counter.h"
#include "world/ball.h"
#include "world/bat.h"
#include "world/object_handles.h"
#include "world/ode_setup.h"
#include "world/score.h"
#include "world/sound_sink.h"
#include "world/spawn_effects.h"
#include "world/world.h"

namespace {

constexpr float kPi = 3.14159265f;

bool IsDecorationKind(uint32_t kind) {
  return (kind >= 0x701 && kind <= 0x706) || kind == 0x721 || kind == 0x722 ||
         (kind >= 0x731 && kind <= 0x73b);
}

bool IsStarKind(uint32_t kind) { return kind >= 0x701 && kind <= 0x703; }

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
  game_object* const b = World->Spawn(World->Templates.Find(0x200), 6.4f, 1.7f, kPlayPlaneZ, bat_type);
  BatHandle = b != nullptr ? b->Handle : 0;
  // The first ball is free: a spare is added for the serve to take, and taken
  // back when nothing could be served (no bat, no ball).
  SpareBalls += 1;
  if (!ServeBall()) SpareBalls -= 1;
  for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
    if (IsDecorationKind(KindOf(o)) && o->Body != nullptr) {
      dBodySetAngularVel(o->Body, 0, 0, static_cast<float>(Rand()) * 6.103702e-6f - 0.1f);
    }
  }
}

bool game::ServeBall() {
  bat* const b = LiveBat(BatHandle);
  if (b == nullptr || b->Body == nullptr) return false;
  const dReal* bp = b->GetPosition();
  const float px = static_cast<float>(bp[0]), py = static_cast<float>(bp[1]);
  game_object* const served = SpawnKindAt(World, 0x300, px, py + 0.2f, kPlayPlaneZ);
  if (served == nullptr) return false;
  SpareBalls -= 1;
  if (served->Body != nullptr) {
    const dJointID j = dJointCreateBall(World->PhysicsWorld, nullptr);
    dJointAttach(j, b->Body, served->Body);
    dJointSetBallAnchor(j, px, py + 0.2f, kPlayPlaneZ);
  }
  const dReal* qp = served->GetPosition();
  const float qx = static_cast<float>(qp[0]), qy = static_cast<float>(qp[1]);
  for (int i = 8; i >= 1; --i) {
    const float a = static_cast<float>(i) * kPi / 4.0f;
    const float sa = std::sin(a), ca = std::cos(a);
    game_object* drift = SpawnKindAt(World, 0x425, qx, qy, 3.2f);
    if (drift != nullptr) {
      SetEulerZ(drift, a - kPi / 2.0f);
      AppendKey(drift, 0x00FFFFFF, 1.0f, 0);
      AppendKey(drift, 0x64FFFFFF, 1.0f, 10);
      AppendKey(drift, 0x64FFFFFF, 2.0f, 70);
      AppendKey(drift, 0x00FFFFFF, 3.5f, 120);
      drift->UpdateKeys();
      SetSpinZ(drift, 2.0f);
      SetPlanarVelocity(drift, -0.1f * sa, -0.1f * ca);
    }
    game_object* inward = SpawnKindAt(World, 0x42a, qx + sa, qy + ca, 3.2f);
    if (inward != nullptr) {
      SetEulerZ(inward, static_cast<float>(i + 1) * kPi / 4.0f);
      AppendKey(inward, 0xC800FFFA, 2.5f, 0);
      AppendKey(inward, 0x0000FFFA, 1.0f, 60);
      SetPlanarVelocity(inward, -0.8f * sa, -0.8f * ca);
      inward->UpdateKeys();
    }
  }
  PlayWorldSound(World, SOUND_SERVE, 1);
  return true;
}

void SpawnWalls(world& w) {
  SpawnKindAt(&w, 0x1000, 0.64f, 5.12f, 5.12f);
  SpawnKindAt(&w, 0x1000, 12.16f, 5.12f, 5.12f);
  SpawnKindAt(&w, 0x1001, 6.4f, 9.6f, 5.12f);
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
      {0x701, 50, 0.6f, -0.45f}, {0x703, 5, 1.0f, -0.4f}, {0x702, 5, 0.6f, 0.4f}};
  const float* box = w.Box;
  for (const star_batch& batch : batches) {
    for (int i = 0; i < batch.Count; ++i) {
      const float y = RandomRange(box[1] + 1.28f, box[4] - 1.28f);
      const float x = RandomRange(box[0] + 1.28f, box[3] - 1.28f);
      const float z = 3.9f + static_cast<float>(Rand()) * 3.1f / 32767.0f;
      game_object* star = SpawnKindAt(&w, batch.Kind, x, y, z);
      const float r = static_cast<float>(Rand());
      if (star != nullptr) star->Scale = batch.Base + r * batch.Range / 32767.0f;
    }
  }
}

int32_t game::CreateStars() {
  game_object* o = World->Objects.Begin();
  while (o != World->Objects.End()) {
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
  PlayTime += now - ClockRef;
  ClockRef = now;
}

void game::CheckEnd() {
  BallsInPlay = 0;
  int32_t bricks = 0;
  const float* box = World->Box;
  const float lo_x = box[0] + 1.28f, hi_x = box[3] - 1.28f;
  const float lo_y = box[1] + 1.28f, hi_y = box[4] - 1.28f;
  for (game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
    if (KindOf(o) == 0x300) {
      BallsInPlay += 1;
    } else if (o->Template != nullptr && o->Template->Category() == CATEGORY_BRICK) {
      const float* b = o->Bounds;
      if (b[1] > lo_x && b[0] < hi_x && b[3] > lo_y && b[2] < hi_y) bricks += 1;
    }
  }
  if (bricks == 0) {
    State = GAME_LEVEL_COMPLETED;
    StopBalls();
  }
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
  World->CameraTarget[0] += (static_cast<float>(p[0]) - World->CameraTarget[0]) * 0.05f;
  World->CameraTarget[1] += (static_cast<float>(p[1]) - World->CameraTarget[1]) * 0.05f;
}
