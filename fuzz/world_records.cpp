// Grid and object records from untrusted bytes: the first byte picks the
// reader, the rest is the record. Whatever the bytes, loading never crashes,
// never hands the physics library a bad value, and the world still steps.
#include <cstddef>
#include <cstdint>

#include "world/ode_setup.h"
#include "world/record_io.h"
#include "world/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static world* w = [] {
    OdeStart();
    world* made = new world(DefaultWorldSizeX(), DefaultWorldSizeY(), DefaultWorldSizeY());
    made->BuildTemplates();
    return made;
  }();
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
  w->ClearObjects();
  return 0;
}
