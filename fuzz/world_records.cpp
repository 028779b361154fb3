// Grid and object records from untrusted bytes: the first byte picks the
// reader, the rest is the record. Whatever the bytes, loading never crashes,
// never hands the physics library a bad value, and the world still steps.
// The world is kept across inputs, so each input leaves it as it found it:
// no objects, the default grid, its handles aged for reuse.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/ode_setup.h"
#include "world/record_io.h"
#include "world/world.h"
#include "world_frames.h"

namespace {

world* MakeWorld() {
  OdeStart();
  world* made = new world(DefaultWorldSizeX(), DefaultWorldSizeY(), DefaultWorldSizeY());
  made->BuildTemplates();
  return made;
}

// The grid record of a new world, to put the default grid back after each input
// (a loaded grid of a million cells slows every later step).
std::vector<uint8_t> DefaultGridRecord(const world& w) {
  memory_writer out;
  w.Grid.Save(out);
  return std::vector<uint8_t>(out.Bytes.Begin(), out.Bytes.End());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static world* w = MakeWorld();
  static const std::vector<uint8_t> default_grid = DefaultGridRecord(*w);
  if (size < 1) return 0;
  memory_reader in(data + 1, static_cast<uint32_t>(size - 1));
  if (data[0] % 3 == 0) {
    w->Grid.Load(in);
    object_grid fresh(0.64f, 0.64f, 19, 16, 16);
    memory_reader again(data + 1, static_cast<uint32_t>(size - 1));
    fresh.Load(again);
  } else {
    // A walled brick with a body, or a particle (body only).
    const uint32_t kind = data[0] % 3 == 1 ? 0x111 : 0x401;
    game_object* temp = w->Templates.Find(kind)->CreateObject(w, 0);
    if (temp == nullptr) return 0;
    if (temp->Load(in) == 0) {
      game_object* kept = w->Objects.InsertClone(w->Objects.End(), *temp);
      if (kept != nullptr) {
        temp->Body = nullptr;
        temp->Geom = nullptr;
        if (kept->Body != nullptr) dBodySetData(kept->Body, kept);
        kept->UpdateBounds();
        w->Grid.Insert(kept);
      }
    }
    delete temp;
  }
  w->Step();
  AdvanceFrameStamp();
  w->ClearObjects();
  memory_reader grid(default_grid.data(), static_cast<uint32_t>(default_grid.size()));
  w->Grid.Load(grid);
  AgeReleasedHandles();
  return 0;
}
