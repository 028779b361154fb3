// Level loader fuzz target: any bytes read as a level file must fail cleanly
// or load, and either way leave a game that starts, plays, draws and saves.
// Each input gets a fresh game, the sequence of the random generator from its
// start, and a few dozen steps of play, each advancing the handle stamp as a
// frame does: long enough that a level the physics cannot step (which aborts
// inside ODE) fails here and not in the program.
#include <cstddef>
#include <cstdint>

#include "engine/random.h"
#include "world/bat.h"
#include "world/game.h"
#include "world/level_file.h"
#include "world/ode_setup.h"
#include "world/record_io.h"
#include "world/world.h"
#include "world_frames.h"

namespace {

constexpr int kSteps = 40;
constexpr int kDrawEvery = 10;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = OdeStart();
  if (!started || size > (1u << 20)) return 0;
  SRand(1);
  {
    game g;
    memory_reader in(data, static_cast<uint32_t>(size));
    LoadLevel(*g.World, in);
    // Whatever loaded is played, as the menu background or an episode would.
    g.Start((size & 1) != 0 ? BAT_FLAT : BAT_CURVED);
    g.SetState(GAME_RUNNING);
    null_sprite screen;
    for (int i = 0; i < kSteps; ++i) {
      g.Step();
      AdvanceFrameStamp();
      if (i % kDrawEvery == 0) g.World->Draw(screen, 5);
    }
    memory_writer out;
    SaveLevel(*g.World, out);
  }
  AgeReleasedHandles();
  return 0;
}
