#include "engine/game_config.h"

void game_config::SetDefaults() {
  MinLevel = 0;
  MaxLevel = 10;
  ConsoleFlags |= CONSOLE_LOG_FILE | CONSOLE_LOG_WINDOW;
  Language = LANGUAGE_ENGLISH;
  SoundVolume = 0;
  MusicVolume = 0;
  VideoFlags &= ~(VIDEO_WINDOW_MODE | VIDEO_FRAME_RATE);
  ScreenWidth = 800;
  ScreenHeight = 600;
  PerspectiveEffect = 5;
}
