#include "shell/game_shell.h"

#include <chrono>
#include <new>
#include <thread>

#include "engine/files.h"
#include "engine/game_system.h"
#include "engine/memory_system.h"
#include "engine/sound_segment.h"
#include "engine/sync_counter.h"
#include "world/game.h"
#include "world/world.h"

game_shell* g_game_shell = nullptr;

namespace {

// The shell only ever runs inside a started engine.
game_system& System() { return *g_game_system; }

}  // namespace

sound_segment* shell_widget_services::ClickSound() { return Shell ? Shell->Sounds[SOUND_CLICK] : nullptr; }

uint32_t shell_widget_services::TickCount() { return Shell ? Shell->TickCount : 0; }

namespace {
sound_segment* SoundInSlot(const game_shell* shell, int32_t slot) {
  // A slot outside the table gives null, as does a slot whose sound was never loaded; both play
  // functions then stay silent.
  if (!shell || !g_game_system || slot < 0 || slot >= SOUND_COUNT) return nullptr;
  return shell->Sounds[slot];
}
}  // namespace

void shell_sound_sink::PlaySound(int32_t slot, uint32_t repeats) {
  if (sound_segment* s = SoundInSlot(Shell, slot)) g_game_system->Audio.PlaySound(s, repeats);
}

void shell_sound_sink::PlaySound3D(int32_t slot, float x, float y, float z, uint32_t repeats) {
  if (sound_segment* s = SoundInSlot(Shell, slot)) g_game_system->Audio.PlaySound3D(s, repeats, x, y, z);
}

game_shell::game_shell() {
  // Both helpers keep a plain pointer back to this shell, so it must stay at one address for its
  // whole life.
  Services.Shell = this;
  WorldSounds.Shell = this;
  Services.Fonts = Fonts;
  Services.FontCount = 1;
}

game_shell::~game_shell() {
  // Detached only if the widgets still use this shell's services, so they are not left pointing
  // into a destroyed object and another provider is not disturbed.
  if (g_game_system && g_game_system->Widgets.Services == &Services) g_game_system->Widgets.Services = nullptr;
  ReleasePictures();
  // Left over when start-up failed and no shutdown ran.
  for (sound_segment*& s : Sounds) {
    if (!s) continue;
    if (g_game_system) g_game_system->Audio.UnloadSegment(s);
    s->Release();
    s = nullptr;
  }
  delete Game;
  Game = nullptr;
}

uint8_t game_shell::EnterSubdir(const char* name) {
  // Starts from the game directory each time, so entering "Levels" twice does not look for
  // "Levels" inside "Levels". If the folder cannot be entered, the game directory stays current.
  if (!ChangeDirectory(GameDir.c_str())) return 0;
  return ChangeDirectory(name) ? 1 : 0;
}

uint8_t game_shell::LoadEpisodes() {
  ScanEpisodes(GameDir.c_str(), System().Video, &Episodes);
  // The scan rebuilds the array, so older pointers into it are stale and are set anew here. With
  // no episodes there is nothing behind these two; test Episodes.Empty() before following them.
  CurrentEpisode = EpisodePage = Episodes.Begin();
  CurrentLevel = nullptr;
  return 0;
}

uint8_t game_shell::Init() {
  game_system& sys = System();
  loading_dialog& dialog = sys.LoadingDialog;
  sys.Console.Print(0, "Start game shell initialisation");
  dialog.Show();
  dialog.Reset();
  dialog.PushRange(100);

  GameDir = sys.ExeDirectory;
  ChangeDirectory(GameDir.c_str());

  // Each asset step fills its share of the bar; the first failure ends start-up.
  struct step {
    float Share;
    uint8_t (game_shell::*Run)();
  };
  const step first_steps[] = {
      {10, &game_shell::InitSurfaces}, {10, &game_shell::InitFonts},    {5, nullptr},  // advances the bar only
      {10, &game_shell::InitSounds},   {10, &game_shell::LoadEpisodes},
  };
  for (const step& s : first_steps) {
    dialog.PushRange(s.Share);
    uint8_t result = 0;
    // The step is skipped but its range is still popped, so the bar moves on without sound.
    if (s.Run == &game_shell::InitSounds && sys.Audio.Disabled) {
      // No sounds while the game is silent.
    } else if (s.Run != nullptr) {
      result = (this->*s.Run)();
    }
    if (result != 0) return result;
    dialog.PopRange();
  }
  sys.Widgets.Services = &Services;

  sys.Console.Print(0, "Create sync counters");
  dialog.PushRange(5);
  CreateSyncCounters();
  dialog.PopRange();

  sys.Console.Print(0, "Init players list");
  dialog.PushRange(5);
  // Opened by relative name, which works because the episode scan before it ends in the game
  // directory.
  Players.Load("players.dat", nullptr);
  dialog.PopRange();

  if (!CursorSurface.empty()) {
    // The engine is handed a pointer into CursorSurface, not the vector. The vector must not be
    // resized from here on until ReleasePictures withdraws the pointer.
    sys.CursorImage = CursorSurface.data();
    if (sys.Video.Device) sys.Video.Device->SetCursorImage(CursorSurface.data(), CURSOR_SIZE, CURSOR_SIZE);
  }

  dialog.PushRange(5);
  // Must come before LoadMenuBackground, which loads into Game and returns 255 when there is none.
  CreateGame();
  LoadMenuBackground();  // without it the menus stand over an empty world
  dialog.PopRange();

  dialog.PushRange(50);
  const uint8_t textures = InitTextures();
  if (textures != 0) return textures;
  dialog.PopRange();

  dialog.PopRange();
  dialog.Hide();
  CreateMainMenu();
  sys.Audio.PlayMusic(Sounds[SOUND_MENU_MUSIC], static_cast<uint32_t>(-1));
  return 0;
}

void game_shell::CreateGame() {
  // Without memory Game stays null and start-up goes on; Frame and the level functions check for
  // that.
  Game = new (std::nothrow) game();
  if (Game && Game->World) {
    // The world draws with the shell's pictures, plays the shell's sounds and
    // shows its labels over the shell's screens.
    Game->World->Images = image_table{Images, IMAGE_COUNT};
    Game->World->Services.Sounds = &WorldSounds;
    Game->World->Services.Labels = &WorldLabels;
  }
}

void game_shell::CreateSyncCounters() {
  sync_counter_list& counters = System().SyncCounters;
  uint32_t id = counters.GetFreeId();
  counters.Add(id, 50.0);
  ActivateCounter.Attach(id);
  // Asked for after the first counter was added, so that the id just used is no longer free.
  id = counters.GetFreeId();
  counters.Add(id, 50.0);
  FrameCounter.Attach(id);
  TickCount = 0;
}

void game_shell::Frame() {
  if (!g_game_system || g_game_system->Active == 0) return;
  // One tick is 20 ms. After a 200 ms stall 10 ticks are due: 3 steps run and 7 are lost, so the
  // game slows down instead of jumping ahead.
  int32_t steps = FrameCounter.GetDelta();
  if (steps > 3) steps = 3;  // the surplus is dropped, never made up
  for (int32_t i = 0; i < steps; ++i) {
    if (Game) Game->Step();
    ++TickCount;
    // The final | 1 keeps the stamp odd and so never 0, even when it wraps: 5 becomes 7.
    g_memory_system.handle_stamp = (g_memory_system.handle_stamp + 1) | 1;
  }
}

void game_shell::OnActivate(uint8_t active) {
  if (!g_game_system) return;
  game_system& sys = System();
  if (active) {
    if (Game) Game->ClockRef = ClockMilliseconds();  // the inactive time is no play time
    // Called for its side effect: reading the delta uses up the ticks gathered so far, and the
    // result is dropped.
    FrameCounter.GetDelta();                         // the inactive time is not replayed
    if (ActivateCounter.GetDelta() >= 1) sys.Audio.SetMusicVolume(sys.Config.MusicVolume);
  } else {
    sys.Audio.SetMusicVolume(MUSIC_VOLUME_INACTIVE);
  }
}

void game_shell::ReleasePictures() {
  for (texture*& t : Images) {
    video_system::ReleaseTexture(t);
    t = nullptr;
  }
  ReleaseEpisodePictures(&Episodes);
  // Withdraws the engine's pointer before the pixels behind it are cleared, and only if it is
  // still this shell's image.
  if (g_game_system && g_game_system->CursorImage == CursorSurface.data()) g_game_system->CursorImage = nullptr;
  CursorSurface.clear();
}

void game_shell::SavePlayers() {
  ChangeDirectory(GameDir.c_str());
  if (Players.Save("players.dat", nullptr) != 0 && g_game_system)
    g_game_system->ReportFailure("cannot save the best scores to %s/players.dat; the file there is kept as it was",
                                 GameDir.c_str());
}

uint8_t game_shell::Deinit() {
  game_system& sys = System();
  ChangeDirectory(GameDir.c_str());
  sys.Console.Print(0, "Start deinit game shell");
  sys.Console.Print(0, "Save players list");
  SavePlayers();

  sys.Console.Print(0, "Destroy game");
  delete Game;
  Game = nullptr;

  sys.Console.Print(0, "Destroy sync counters");
  sys.SyncCounters.Remove(FrameCounter.CounterId);
  sys.SyncCounters.Remove(ActivateCounter.CounterId);

  // Pictures go before the video system does.
  sys.Console.Print(1, "Release surfaces");
  ReleasePictures();

  if (!sys.Audio.Disabled) {
    sys.Audio.StopAll();
    for (sound_segment*& s : Sounds) {
      if (s) {
        sys.Audio.UnloadSegment(s);
        s->Release();
      }
      s = nullptr;
    }
    // Lets the output drain before it is closed.
    if (ShutdownWaitBegins) ShutdownWaitBegins();
    const uint32_t start = ClockMilliseconds();
    while (ClockMilliseconds() - start < ShutdownWait) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ChangeDirectory(GameDir.c_str());
  sys.Widgets.RemoveAll();
  if (sys.Widgets.Services == &Services) sys.Widgets.Services = nullptr;
  return 0;
}
