#pragma once
// The words the built-in file chooser shows, in the game's language: its
// accept buttons are the game's own "Save" and "Load" (the editor menu's
// items, which open it), everything else comes from the chooser's small
// table of English and German words. The titles are the callers'.
#include <cstdint>
#include <string>

#include "engine/file_chooser.h"

class text_strings;

struct chooser_words {
  std::u16string Save, Load, Cancel;
  std::u16string Messages[CHOOSER_MESSAGE_COUNT];  // by chooser_message; none for CHOOSER_MESSAGE_NONE
};

// The words in `language` (a game_config language: German, anything else
// English), "Save" and "Load" from rows 1 and 2 of `texts` where it holds
// them (null: none).
chooser_words ChooserWords(int32_t language, const text_strings* texts);
