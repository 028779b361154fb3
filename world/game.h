#pragma once
// The one game in progress: it owns the world, keeps the bat by handle,
// counts balls in play and spare balls, measures the play time on the
// millisecond clock, counts steps, holds the score and the state through
// which the screens steer play. Step runs the world only while the state is
// not GAME_STOPPED; the end check moves the state to ball lost, level
// completed or game over. Objects add points through AddGameScore (score.h),
// which finds the game in its world's services.
#include <cstdint>

class world;

enum game_state : int32_t {
  GAME_STOPPED = 0,
  GAME_RUNNING = 1,
  GAME_BALL_LOST = 2,
  GAME_LEVEL_COMPLETED = 3,
  GAME_OVER = 4,
};

class game {
 public:
  // A world of the game's size with the built-in templates; stopped, 10 spare balls.
  game();
  ~game();
  game(const game&) = delete;
  game& operator=(const game&) = delete;

  // Starts play on the level in the world: the bat of `bat_type` (bat.h),
  // the first ball (free of charge), the decorations set spinning.
  void Start(uint32_t bat_type);
  // Takes a spare ball and holds a new ball on the bat: true. Nothing at all
  // (false) when the bat is gone or the ball cannot be made.
  bool ServeBall();
  // Clears the world and puts in the walls and a new star background. 0.
  int32_t NewLevel();
  // Replaces the stars with a new random background (reseeding the generator
  // from the clock). 0.
  int32_t CreateStars();
  // One 50 Hz step: the world, the end check, the tick, the spawners, the clock.
  void Step();
  void CheckEnd();
  // Every ball's goal speed to 0.
  void StopBalls();
  // Changes the state; leaving GAME_STOPPED restarts the play clock.
  void SetState(int32_t state);

  // The spawners of craft and backdrop pictures and the camera follow.
  void SpawnCraft();
  void SpawnBackdrop();
  void FollowBall();
  // New random depths behind the play plane for every decoration (editor). 0.
  int32_t ShuffleBackdropDepth();

  // Loads a level into the world: 0; 6 when the file's first word is not 1;
  // 255 for every other failure (the world then holds what was read).
  uint8_t LoadLevel(const char* name, const char* package_or_null);
  // Saves the world as a level through a temporary file: 0 or 255 (the old
  // file is then untouched).
  uint8_t SaveLevel(const char* name, const char* package_or_null) const;

  world* World = nullptr;  // owned
  uint32_t BatHandle = 0;  // 0 when there is none
  int32_t BallsInPlay = 0;
  int32_t SpareBalls = 10;
  uint32_t PlayTime = 0;  // milliseconds of play
  uint32_t ClockRef = 0;  // clock at the last update of PlayTime
  uint32_t Tick = 0;      // steps run
  int32_t Score = 0;
  int32_t State = GAME_STOPPED;
};

// Adds the 50 small, 5 kind-0x703 and 5 kind-0x702 stars of a background with
// the generator as it stands (CreateStars seeds it first; level tools seed it
// themselves for a repeatable result).
void SpawnStars(world& w);
// The walls of a new level: left and right (kind 0x1000) and the top (0x1001).
void SpawnWalls(world& w);
