#include "engine/game_system.h"

game_system* g_game_system = nullptr;

game_system::game_system() = default;

int TextStringsResourceId(int32_t language) {
  switch (language) {
    case LANGUAGE_ENGLISH:
      return 105;
    case LANGUAGE_RUSSIAN:
      return 104;  // no such table is carried: this language fails to load
    case LANGUAGE_GERMAN:
      return 106;
    default:
      return 0;
  }
}

uint8_t game_system::LoadTextStrings() {
  TextStrings.Clear();
  const int id = TextStringsResourceId(Config.Language);
  if (id == 0 || !TextStrings.LoadResource(id)) return 255;
  return 0;
}
