// The program's start-up with the generated data, as a player sees it: from
// the entry to the end of the shell's start-up (cursor, font, 38 sounds,
// episodes, 234 images and their icons), then one frame and the shutdown.
// Runs headless in a scratch game directory that links the generated files.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/game_config.h"
#include "main/game_hooks.h"
#include "platform/files.h"
#include "tests/engine/files_test_support.h"

namespace {

void StartUp(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  const std::string data = std::string(ZARVO_GAME_DIR) + "/game.dat";
  if (!PathExists(data.c_str())) {
    state.SkipWithError("no generated game data");
    return;
  }
  files_test::scratch_dir dir;
  symlink(data.c_str(), (dir / "game.dat").c_str());
  const std::string levels = std::string(ZARVO_GAME_DIR) + "/Levels";
  if (PathExists(levels.c_str())) symlink(levels.c_str(), (dir / "Levels").c_str());
  game_config config;
  config.SetDefaults();
  config.VideoFlags |= VIDEO_WINDOW_MODE;
  config.Save((dir / "system.ini").c_str());
  const std::string cwd = GetCurrentDirectory();

  program_options options;
  const std::string lock = "zarvo-bench-" + std::to_string(getpid());
  options.LockName = lock.c_str();
  options.ExecutablePath = dir / "zarvo";
  options.MaxPasses = 1;
  options.WaitWhileInactive = false;
  options.ShutdownWait = 0;
  double startup = 0;
  for (auto _ : state) {
    const program_report report = RunProgram(kGameHooks, options);
    if (report.Outcome != PROGRAM_RAN) state.SkipWithError("the program did not start");
    startup += report.StartupSeconds;
  }
  SetCurrentDirectory(cwd.c_str());
  unlink(("/tmp/" + lock).c_str());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["startup_s"] = benchmark::Counter(startup / static_cast<double>(state.iterations()));
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
