#pragma once
// The long-play scenario that the soak test and the long-play benchmark share:
// a menu-background-like level with every class of object, built with the
// level builder, the spawners on, scripted random values now and then, and a
// bot at the bat. The bot keeps the bat under the lowest ball, fires, catches
// a capsule of every kind in turn and looks away now and then, so that balls
// are lost and served again and their satellites and trails go with them. A
// cleared level is filled again, so play never ends. The caller runs the loop:
// SoakBeforeStep, then game::Step and object_handles::AdvanceStamp, as the
// shell's frame does. The determinism test plays it too and stores the state
// it reaches: a change here is a change of those stored values.
#include <cstdint>

#include "engine/random.h"
#include "world/ball.h"
#include "world/bat.h"
#include "world/game.h"
#include "world/level_builder.h"
#include "world/object_handles.h"
#include "world/spawn_effects.h"
#include "world/world.h"

constexpr int kSoakSteps = 30000;

struct soak_tally {
  int Catches = 0;  // capsules put in the bat's way
  int Serves = 0;   // balls served again after a loss
};

// Builds the level into the game's world (with the generator at seed 1, as a
// fresh program has it) and starts play with a flat bat.
inline void StartSoak(game& g) {
  RandClearScript();
  SRand(1);
  world& w = *g.World;
  BeginLevel(w, true, 7);
  const uint32_t kinds[] = {0x101, 0x104, 0x108, 0x109, 0x111, 0x141, 0x142, 0x600};
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 12; ++col) {
      const float x = 2.2f + 0.75f * static_cast<float>(col);
      const float y = 6.0f + 0.45f * static_cast<float>(row);
      game_object* o = PlaceObject(w, kinds[(row * 12 + col) % 8], x, y, kPlayPlaneZ, 0);
      if (o != nullptr && o->Template->KindId >= 0x141 && o->Template->KindId <= 0x142) {
        SetStoredKind(o, 0x501 + static_cast<uint32_t>((row * 12 + col) % 16));
      }
    }
  }
  PlaceObject(w, 0x116, 3.0f, 8.4f, kPlayPlaneZ, 0);
  PlaceObject(w, 0x112, 6.0f, 4.5f, kPlayPlaneZ, 0);
  PlaceObject(w, 0x803, 2.5f, 5.2f, kPlayPlaneZ, 0);
  PlaceObject(w, 0x804, 10.0f, 5.2f, kPlayPlaneZ, 0.5f);
  PlaceObject(w, 0x706, 4.0f, 5.0f, 6.0f, 0);
  PlaceObject(w, 0x731, 9.0f, 7.0f, 6.5f, 0);
  PlaceObject(w, 0x73b, 6.0f, 3.0f, 5.5f, 0);
  SRand(12345);
  g.Start(BAT_FLAT);
  g.SetState(GAME_RUNNING);
}

// What the bot and the game's screens do before step `step` (counted from 1).
inline void SoakBeforeStep(game& g, int step, soak_tally* tally) {
  world& w = *g.World;
  if (step % 997 == 0) RandScript({0, 32767, 16384, 16383, 0, 32767, 0, 0, 32767, 32767});
  game_object* b = object_handles::Resolve(g.BatHandle);
  bat* the_bat = b != nullptr && b->GetType() == kTypeBat ? static_cast<bat*>(b) : nullptr;
  const game_object* lowest = nullptr;
  int balls = 0;
  for (game_object* o = w.Objects.Begin(); o != w.Objects.End(); o = o->Next) {
    if (o->GetType() != kTypeBall) continue;
    ++balls;
    if (lowest == nullptr || o->GetPosition()[1] < lowest->GetPosition()[1]) lowest = o;
  }
  if (the_bat != nullptr) {
    // Every third window of 1500 steps it looks away.
    if (lowest != nullptr) {
      const float x = static_cast<float>(lowest->GetPosition()[0]);
      the_bat->TargetX = (step / 1500) % 3 == 2 ? w.Box[3] - x : x;
    }
    if (step % 120 == 0) the_bat->OnMessage(OBJECT_FIRE, 0, 0);
    if (step % 251 == 0) {
      // Every kind in turn; blade and comet (the trail makers) are undone by the next one.
      const uint32_t capsules[16] = {0x501, 0x502, 0x503, 0x504, 0x505, 0x506, 0x507, 0x508,
                                     0x50d, 0x509, 0x50c, 0x50a, 0x50e, 0x50b, 0x50f, 0x510};
      const uint32_t kind = capsules[(step / 251) % 16];
      if (kind != 0x503 || balls < 3) {
        const dReal* p = the_bat->GetPosition();
        SpawnKindAt(&w, kind, static_cast<float>(p[0]), 3.0f, kPlayPlaneZ);
        ++tally->Catches;
      }
    }
  }
  switch (g.State) {
    case GAME_BALL_LOST:
    case GAME_OVER:
      g.SpareBalls = 3;
      g.ServeBall();
      g.SetState(GAME_RUNNING);
      ++tally->Serves;
      break;
    case GAME_LEVEL_COMPLETED:
      for (int i = 0; i < 10; ++i) {
        PlaceObject(w, 0x101 + static_cast<uint32_t>(i % 7), 2.5f + 0.8f * i, 7.5f, kPlayPlaneZ, 0);
      }
      PlaceObject(w, 0x803, 6.4f, 8.5f, kPlayPlaneZ, 0);
      g.SetState(GAME_RUNNING);
      break;
    default: break;
  }
}
