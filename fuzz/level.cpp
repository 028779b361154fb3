// Level loader fuzz target: any bytes read as a level file must fail cleanly
// or load, and either way leave a world that steps and saves.
#include <cstddef>
#include <cstdint>

#include "world/level_file.h"
#include "world/ode_setup.h"
#include "world/record_io.h"
#include "world/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = OdeStart();
  if (!started || size > (1u << 20)) return 0;
  world w(DefaultWorldSizeX(), DefaultWorldSizeY(), DefaultWorldSizeY());
  if (!w.BuildTemplates()) return 0;
  memory_reader in(data, static_cast<uint32_t>(size));
  LoadLevel(w, in);
  for (int i = 0; i < 3; ++i) w.Step();
  memory_writer out;
  SaveLevel(w, out);
  return 0;
}
