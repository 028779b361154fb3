#pragma once
// The game shell: the one object between the engine and the game world. It
// owns the game in progress, the image, font and sound tables, the episode
// list, the best scores, the cursor image and the shell's 50 Hz clocks. The
// engine's main loop, through the hooks of main/, makes it after the engine
// has started, runs Init once, Frame on every idle pass after the engine's
// frame, and Deinit once at shutdown; activation changes reach it through
// OnActivate at any time after it exists (before Init too: its readers then
// read nothing).
// The world advances by whole 50 Hz steps, at most three per rendered frame;
// ticks beyond that are dropped, never made up later.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/font.h"
#include "engine/sync_counter.h"
#include "engine/widget_services.h"
#include "shell/asset_table.h"
#include "shell/best_scores.h"
#include "shell/episodes.h"
#include "world/label_sink.h"
#include "world/sound_sink.h"

class game;
class sound_segment;
class texture;
class game_shell;

// What the stock widgets take from the shell: its fonts, its click and its step count.
class shell_widget_services : public font_widget_services {
 public:
  sound_segment* ClickSound() override;
  uint32_t TickCount() override;
  game_shell* Shell = nullptr;
};

// The world's sounds, played from the shell's sound table.
class shell_sound_sink : public sound_sink {
 public:
  void PlaySound(int32_t slot, uint32_t repeats) override;
  void PlaySound3D(int32_t slot, float x, float y, float z, uint32_t repeats) override;
  game_shell* Shell = nullptr;
};

// The music volume of an inactive application: inaudible.
constexpr int32_t MUSIC_VOLUME_INACTIVE = -9000;

class game_shell {
 public:
  game_shell();
  ~game_shell();
  game_shell(const game_shell&) = delete;
  game_shell& operator=(const game_shell&) = delete;

  // Loads the assets, the episodes and the best scores and makes the game.
  // 0, or the nonzero result of the first asset step that fails (the loading
  // panel then stays up; nothing is undone).
  uint8_t Init();
  // Runs the world steps due since the previous frame, at most three.
  void Frame();
  // 1 activated, 0 deactivated: mutes or restores the music and keeps the
  // inactive time out of the clocks.
  void OnActivate(uint8_t active);
  // Saves the best scores, destroys the game, releases what Init made. 0.
  uint8_t Deinit();
  // Writes "players.dat" in the game folder (which becomes the current one);
  // a failed save is reported in the log and on stderr, and the old file stays.
  void SavePlayers();

  // The start-up assets. Each 0, or 255 when a file, picture or sound cannot be had.
  uint8_t InitSurfaces();
  uint8_t InitFonts();
  uint8_t InitSounds();
  uint8_t InitTextures();
  // Renders a 48 x 48 palette icon of entry `source` into entry `icon`. 0 or 255.
  uint8_t MakeIcon(int32_t source, int32_t icon);
  // Scans the episode packages; always ends in the game directory. 0.
  uint8_t LoadEpisodes();
  // Makes `name` below the game directory the current folder: 1 when that
  // worked, 0 otherwise.
  uint8_t EnterSubdir(const char* name);
  // Makes the game (null when it cannot be had) with its world drawing the
  // shell's pictures, playing the shell's sounds and showing its labels over
  // the shell's screens.
  void CreateGame();
  // Makes the activation counter, then the frame counter (50 Hz each), and
  // starts the step count at 0.
  void CreateSyncCounters();

  // Loads "back.lev" from "game.dat" into the game and sets its stars, fog
  // and backdrops slowly turning; ends in the game directory. 0, or 255 when
  // the level cannot be loaded (nothing turns then).
  uint8_t LoadMenuBackground();
  // Loads the first level of CurrentEpisode from "Levels" with ten spare
  // balls, no score and no play time, and opens the play screen. A level
  // that cannot be loaded is skipped with a log line naming it and the
  // episode; when none loads, the menu background runs again and the
  // episode menu opens. 0.
  uint8_t StartEpisode();
  // Loads the episode's next level that can be loaded (skipping, with a log
  // line, those that cannot): 0. Past the last one the episode has ended:
  // the score is filed among the episode's seven best (LastRank says where,
  // -1 not at all), the play screen goes, the menu background level runs
  // again with the menu music. 255 then.
  uint8_t NextLevel();

  // The play screen over the level in the world, opening with its "Get
  // Ready" banner; `test_play` 1 when started from the level editor. 0.
  uint8_t CreateGameDialogs(uint32_t test_play);
  // The pause menu over the play screen. 0.
  uint8_t CreateGameMenu();
  // The level editor over the level in the world, which it keeps stopped. 0.
  uint8_t CreateEditorDialogs();
  // The editor menu over the level editor. 0.
  uint8_t CreateEditorMenu();
  // The main menu (the first screen after start-up). 0.
  uint8_t CreateMainMenu();
  // The episode menu on the page that starts at EpisodePage. 0.
  uint8_t CreateEpisodeMenu();
  // The bat menu; a choice sets ChosenBat and starts CurrentEpisode. 0.
  uint8_t CreateBatMenu();
  // The best-scores table of CurrentEpisode; `rank` the row (0 to 6) whose
  // name the player types, -1 for no name entry. 0.
  uint8_t CreateBestTimeDialog(int32_t rank);
  // The sound and music volume screen. 0.
  uint8_t CreateOptionsDialog();
  // The exit screen: the program ends with the next key or left button press. 0.
  uint8_t CreateOutroScreen();
  // Adds the eight-piece picture frame around (x, y, width, height) as image
  // widgets of `parent` with consecutive ids from `first_id`. 0.
  uint8_t AddFrameDecoration(uint32_t first_id, uint32_t parent, int32_t x, int32_t y, int32_t width, int32_t height);
  // Loads the twelve fragment cells that start at position `*order_index` of
  // the load order: a cell that fails ends its row of three, and the next row
  // goes on in the next unfilled entry. Leaves `*order_index` at the last
  // cell's position. 0.
  uint8_t LoadFragmentCells(size_t* order_index);

  std::string GameDir;                  // the executable's folder; the shell's files are read there
  sync_reader FrameCounter;             // the 50 Hz counter that drives Frame
  sync_reader ActivateCounter;          // a 50 Hz counter read only on activation
  uint32_t TickCount = 0;               // world steps since start-up
  game* Game = nullptr;                 // owned; null before Init and after Deinit
  players_list Players;                 // the best scores of every episode
  episode_array Episodes;               // the playable packages, in name order
  episode* CurrentEpisode = nullptr;    // into Episodes
  level_entry* CurrentLevel = nullptr;  // into CurrentEpisode's list
  episode* EpisodePage = nullptr;       // first episode of the episode menu's page
  uint32_t ChosenBat = 0;               // 1 the right bat picture, 0 the left
  int32_t LastRank = -1;                // row of the last finished episode's score in its table; -1 none
  std::vector<uint32_t> CursorSurface;  // 32 x 32 ARGB pointer image; empty before InitSurfaces
  texture* Images[IMAGE_COUNT] = {};    // owned; null where nothing was loaded
  font Fonts[1];
  sound_segment* Sounds[SOUND_COUNT] = {};  // owned; null where nothing was loaded
  shell_widget_services Services;
  shell_sound_sink WorldSounds;   // the sounds of the game's world
  widget_label_sink WorldLabels;  // the floating labels of the game's world

  // How long shutdown lets the last sounds fade, in milliseconds.
  uint32_t ShutdownWait = 2000;
  // Called as that wait begins (tests look at the window then); empty: nothing.
  std::function<void()> ShutdownWaitBegins;

 private:
  void ReleasePictures();
};

// The shell of the running program; null until the entry point sets it.
extern game_shell* g_game_shell;
