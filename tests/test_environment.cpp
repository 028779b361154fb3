// Every test program runs its devices headless: SDL's dummy video driver with
// the software renderer and OpenAL Soft's null backend. Set before main, so
// before any device starts; a value given from outside is kept.
#include <cstdlib>

namespace {
struct headless_environment {
  headless_environment() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
  }
};
const headless_environment g_headless_environment;
}  // namespace
