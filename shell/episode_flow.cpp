// Moving between the menus, an episode's levels and the best-scores table:
// an episode starts at its first level with ten spare balls, every completed
// level loads the next one, and the end of the episode (or a lost game, which
// the play screen routes here as the end) files the score among the seven
// best of that episode and puts the menu background level back. A level file
// that cannot be loaded, or whose listed name is absolute or goes up a
// folder, is passed over as if it had been completed, without its bonus; it
// is never played.
#include <cstring>

#include "engine/files.h"
#include "engine/game_system.h"
#include "engine/random.h"
#include "engine/sound_segment.h"
#include "shell/game_shell.h"
#include "shell/screens.h"
#include "world/game.h"
#include "world/object_template.h"
#include "world/world.h"

namespace {

constexpr int32_t kBestScoresKept = 7;
constexpr int32_t kStartingSpareBalls = 10;

bool OfEpisode(const player_record& r, const episode& e) { return std::strcmp(r.Episode, e.Name) == 0; }

// Loads the level at CurrentLevel, or the first one after it that loads. A
// level that cannot be loaded is never played: a failed load leaves the world
// with the previous level or half of the broken one. False when none is left
// (CurrentLevel then stands at the end of the list).
bool LoadPlayableLevel(game_shell& shell) {
  level_entry* const end = shell.CurrentEpisode->LevelList.End();
  for (; shell.CurrentLevel != end; ++shell.CurrentLevel) {
    // The list comes from the package: a name that would lead out of the
    // "Levels" folder is not opened at all.
    if (StaysInsideFolder(shell.CurrentLevel->File) &&
        shell.Game->LoadLevel(shell.CurrentLevel->File, shell.CurrentLevel->Package) == 0)
      return true;
    if (g_game_system) {
      g_game_system->Console.Print(0, "Skipping level %s of episode %s: it cannot be loaded", shell.CurrentLevel->File,
                                   shell.CurrentEpisode->Name);
    }
  }
  return false;
}

// The menu background back in the world, running behind the next screen.
void RestoreMenuBackground(game_shell& shell) {
  shell.Game->World->ClearObjects();
  shell.LoadMenuBackground();
  shell.Game->SetState(GAME_RUNNING);
}

}  // namespace

uint8_t game_shell::LoadMenuBackground() {
  ChangeDirectory(GameDir.c_str());
  if (!Game || Game->LoadLevel("back.lev", "game.dat") != 0) return 255;
  world* w = Game->World;
  for (game_object* o = w->Objects.Begin(); o != w->Objects.End(); o = w->Objects.Next(o)) {
    if (!o->Template || !o->Body || !IsDecorationKind(o->Template->KindId)) continue;
    const float z = static_cast<float>(Rand()) * (0.2f / 32767.0f) - 0.1f;
    dBodySetAngularVel(o->Body, 0, 0, z);
  }
  return 0;
}

uint8_t game_shell::StartEpisode() {
  EnterSubdir("Levels");
  // The episode scan keeps only packages that list a level.
  if (!Game || !CurrentEpisode || CurrentEpisode->LevelList.Begin() == CurrentEpisode->LevelList.End()) return 0;
  CurrentLevel = CurrentEpisode->LevelList.Begin();
  if (!LoadPlayableLevel(*this)) {
    // Nothing of the episode was played, so there is no score to file: the
    // player is back where the episode was chosen and can choose another.
    RestoreMenuBackground(*this);
    if (g_game_system) CreateEpisodeMenu();
    return 0;
  }
  Game->SpareBalls = kStartingSpareBalls;
  Game->PlayTime = 0;
  Game->Score = 0;
  if (g_game_system) CreateGameDialogs(0);
  return 0;
}

uint8_t game_shell::NextLevel() {
  EnterSubdir("Levels");
  if (!Game || !CurrentEpisode) return 255;
  level_entry* const end = CurrentEpisode->LevelList.End();
  if (CurrentLevel && CurrentLevel >= CurrentEpisode->LevelList.Begin() && CurrentLevel < end) {
    ++CurrentLevel;
  } else {
    CurrentLevel = end;  // not one of this episode's entries: the episode is over
  }
  if (LoadPlayableLevel(*this)) return 0;

  const uint32_t score = static_cast<uint32_t>(Game->Score);
  int32_t rank = 0;
  players_list::node* at = Players.Begin();
  for (; at != Players.End(); at = Players.Next(at)) {
    if (!OfEpisode(at->Value, *CurrentEpisode)) continue;
    if (at->Value.Score <= score) break;
    ++rank;
  }
  if (rank >= kBestScoresKept) {
    rank = -1;
  } else {
    player_record entry;
    for (uint32_t i = 0; i + 1 < PLAYER_NAME_UNITS; ++i) entry.Name[i] = u' ';
    std::memcpy(entry.Episode, CurrentEpisode->Name, PLAYER_EPISODE_BYTES - 1);  // the last byte stays 0
    entry.Score = score;
    Players.Insert(at, entry);
    int32_t kept = 0;
    for (players_list::node* n = Players.Begin(); n != Players.End();) {
      if (OfEpisode(n->Value, *CurrentEpisode) && kept++ >= kBestScoresKept) {
        n = Players.Erase(n);
      } else {
        n = Players.Next(n);
      }
    }
  }
  LastRank = rank;

  if (g_game_system) {
    if (widget* play = g_game_system->Widgets.Find(SCREEN_PLAY)) g_game_system->Widgets.Remove(play);
  }
  RestoreMenuBackground(*this);
  if (g_game_system) g_game_system->Audio.PlayMusic(Sounds[SOUND_MENU_MUSIC], static_cast<uint32_t>(-1));
  if (g_game_system) CreateBestTimeDialog(LastRank);
  return 255;
}
