// Loading the game's 38 sounds and pieces of music from a package, as the
// shell does at start-up: 33 WAV effects and 5 Ogg Vorbis pieces decoded
// whole. The package is generated here; the game's own "game.dat" is timed
// too when the build has made it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/audio_system.h"
#include "engine/sound_segment.h"
#include "platform/sound_device.h"
#include "tests/engine/files_test_support.h"
#include "tests/engine/sound_test_support.h"

namespace {

// In the shell's loading order.
std::vector<std::string> SoundNames() {
  std::vector<std::string> names = {"hit1.wav",       "hit2.wav",       "mhit1.wav", "mhit2.wav",   "mhit3.wav",
                                    "explosion1.wav", "explosion2.wav", "shot1.wav", "launch1.wav", "flamethrow1.wav"};
  for (int i = 1; i <= 17; ++i) names.push_back("effect" + std::to_string(i) + ".wav");
  for (int i = 1; i <= 5; ++i) names.push_back("distort" + std::to_string(i) + ".wav");
  for (int i = 1; i <= 5; ++i) names.push_back("Music\\back" + std::to_string(i) + ".ogg");
  names.push_back("click.wav");
  return names;
}

// A package of the 38 files: effects of 0.5 s (mono, 16-bit, 22.05 kHz),
// music of 8 s (stereo, 44.1 kHz), half the members deflated.
const std::string& GeneratedPackage() {
  static files_test::scratch_dir scratch;
  static std::string path;
  if (!path.empty()) return path;
  std::vector<files_test::zip_member> members;
  int index = 0;
  for (const std::string& name : SoundNames()) {
    files_test::zip_member m;
    m.Name = name;
    for (char& c : m.Name)
      if (c == '\\') c = '/';
    if (name.find(".ogg") != std::string::npos)
      m.Data = sound_test::Ogg(2, 44100, 44100 * 8, 100 + index);
    else
      m.Data = sound_test::Wave(1, 16, 22050, 11025);
    m.Method = (index++ % 2) ? 8 : 0;
    members.push_back(m);
  }
  path = scratch / "game.dat";
  files_test::WriteAll(path, files_test::BuildZip(members));
  return path;
}

void LoadAll(benchmark::State& state, const std::string& package) {
  char old_directory[4096];
  if (!getcwd(old_directory, sizeof old_directory)) return;
  files_test::scratch_dir empty;  // nothing on disk: every sound comes from the package
  if (chdir(empty.Path.c_str()) != 0) return;
  audio_system audio;
  if (audio.Init(nullptr, CreateLoopbackSoundDevice(44100)) != 0) {
    state.SkipWithError("no sound device");
    return;
  }
  audio.SetPackagePath(package.c_str());
  const std::vector<std::string> names = SoundNames();
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<sound_segment*> loaded;
    for (const std::string& name : names) {
      sound_segment* segment = nullptr;
      if (audio.LoadSegment(name.c_str(), &segment) != 0) {
        state.SkipWithError(("cannot load " + name).c_str());
        break;
      }
      loaded.push_back(segment);
    }
    state.PauseTiming();
    for (sound_segment* segment : loaded) {
      bytes += segment->Format.Channels;  // keep the loads observable
      audio.UnloadSegment(segment);
      segment->Release();
    }
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(bytes);
  audio.Deinit();
  if (chdir(old_directory) != 0) state.SkipWithError("cannot go back");
}

void BM_Load38SoundsFromGeneratedPackage(benchmark::State& state) { LoadAll(state, GeneratedPackage()); }
BENCHMARK(BM_Load38SoundsFromGeneratedPackage)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Load38SoundsFromGameDat(benchmark::State& state) {
  const std::string path = std::string(ZARVO_GAME_DIR) + "/game.dat";
  if (access(path.c_str(), R_OK) != 0) {
    state.SkipWithError("the build has no game.dat");
    return;
  }
  LoadAll(state, path);
}
BENCHMARK(BM_Load38SoundsFromGameDat)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
