#pragma once
// The slots of the shell's sound table, named by the file each holds, and by
// their use where one slot serves a purpose of its own. The world plays its
// effects by these names; the shell's table (shell/asset_table.cpp) lists the
// files in this order, and the shell plays its music and click through them.
#include <cstdint>

enum sound_slot : int32_t {
  SOUND_HIT1 = 0,  // "hit1.wav" and "hit2.wav": a ball's hit, one at random
  SOUND_HIT2 = 1,
  SOUND_METAL_HIT1 = 2,  // "mhit1.wav" to "mhit3.wav": a ball's hit on something hard
  SOUND_METAL_HIT2 = 3,
  SOUND_METAL_HIT3 = 4,
  SOUND_EXPLOSION1 = 5,  // "explosion1.wav", "explosion2.wav"
  SOUND_EXPLOSION2 = 6,
  SOUND_SHOT = 7,     // "shot1.wav": the bat's cannon
  SOUND_LAUNCH = 8,   // "launch1.wav": the bat's launcher
  SOUND_EFFECT1 = 9,  // "effect1.wav" to "effect17.wav": the capsule effects
  SOUND_EFFECT2 = 10,
  SOUND_EFFECT3 = 11,
  SOUND_EFFECT4 = 12,
  SOUND_EFFECT5 = 13,
  SOUND_EFFECT6 = 14,
  SOUND_EFFECT7 = 15,
  SOUND_EFFECT8 = 16,
  SOUND_EFFECT9 = 17,
  SOUND_EFFECT10 = 18,
  SOUND_EFFECT11 = 19,
  SOUND_EFFECT12 = 20,
  SOUND_EFFECT13 = 21,
  SOUND_EFFECT14 = 22,
  SOUND_EFFECT15 = 23,
  SOUND_EFFECT16 = 24,
  SOUND_EFFECT17 = 25,
  SOUND_DISTORT1 = 26,  // "distort1.wav" to "distort5.wav": a brick breaking, one at random
  SOUND_DISTORT2 = 27,
  SOUND_DISTORT3 = 28,
  SOUND_DISTORT4 = 29,
  SOUND_DISTORT5 = 30,
  SOUND_MUSIC1 = 31,  // "Music\back1.ogg" to "Music\back5.ogg"
  SOUND_MUSIC2 = 32,
  SOUND_MUSIC3 = 33,  // loaded, played by no screen
  SOUND_MUSIC4 = 34,
  SOUND_MUSIC5 = 35,
  SOUND_CLICK = 36,         // "click.wav": the interface's click
  SOUND_FLAMETHROWER = 37,  // "flamethrow1.wav": the bat's flamethrower

  // Slots by their use.
  SOUND_SERVE = SOUND_EFFECT11,     // a new ball served
  SOUND_RELEASE = SOUND_EFFECT12,   // a storage box releasing its capsule
  SOUND_MENU_MUSIC = SOUND_MUSIC1,  // after start-up and at the end of an episode
  SOUND_GET_READY_MUSIC = SOUND_MUSIC2,
  SOUND_GAME_OVER_MUSIC = SOUND_MUSIC4,
  SOUND_LEVEL_COMPLETED_MUSIC = SOUND_MUSIC5,
};

// Size of the shell's sound table.
constexpr int SOUND_COUNT = SOUND_FLAMETHROWER + 1;
