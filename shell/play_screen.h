#pragma once
// The play screen: the world view, the heads-up display and the banners of a
// running level. Its root keeps a play_state from WIDGET_CREATE to
// WIDGET_DESTROY; the mode says what is shown and Countdown how many rendered
// frames remain in it (a mode with a banner ends at the update that finds
// Countdown already 0, so it may run to -1). The pause menu reaches into the
// play state to end a game without its banner.
#include <cstdint>

class widget;

enum play_mode : int32_t {
  PLAY_MODE_PLAY = 1,
  PLAY_MODE_GET_READY = 2,
  PLAY_MODE_GAME_OVER = 3,
  PLAY_MODE_LEVEL_COMPLETED = 4,
};

class play_state {
 public:
  explicit play_state(widget* owner) : Owner(owner) {}
  // Leaves the current mode (taking its banner down) and enters `mode`.
  void SetMode(int32_t mode);

  widget* Owner;  // the root SCREEN_PLAY
  int32_t Mode = PLAY_MODE_PLAY;
  int32_t Countdown = 0;  // rendered frames left in the mode
  uint32_t TestPlay = 0;  // 1 when started from the level editor
};

// The play state of the open play screen, or null when there is none.
play_state* FindPlayState();
// The level-end bonus for `play_time_ms` of play and `balls_in_play` balls,
// in unsigned 32-bit arithmetic. A play time of 0 counts as 1 ms.
uint32_t LevelBonus(uint32_t play_time_ms, int32_t balls_in_play);

int32_t PlayScreenProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2);
int32_t GameMenuProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2);
