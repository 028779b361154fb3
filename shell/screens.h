#pragma once
// The ids of the screens' roots and the state that the menu roots share.
// Each screen's widgets take fixed ids from the 0x100 range of its root; a
// screen is left by removing its root, which takes every widget below it.
#include <cstdint>

class widget;

constexpr uint32_t SCREEN_PLAY = 0x200;
constexpr uint32_t SCREEN_EDITOR = 0x300;
constexpr uint32_t SCREEN_PROPERTIES = 0x400;
constexpr uint32_t SCREEN_BEST_TIMES = 0x500;
constexpr uint32_t SCREEN_EPISODES = 0x600;
constexpr uint32_t SCREEN_OPTIONS = 0x700;
constexpr uint32_t SCREEN_MAIN_MENU = 0x800;
constexpr uint32_t SCREEN_EDITOR_MENU = 0x900;
constexpr uint32_t SCREEN_GAME_MENU = 0xa00;
constexpr uint32_t SCREEN_BAT_MENU = 0xc00;
constexpr uint32_t SCREEN_OUTRO = 0xd00;

// What a menu root keeps on its UserData from WIDGET_CREATE to WIDGET_DESTROY.
struct menu_state {
  explicit menu_state(widget* owner) : Owner(owner) {}
  widget* Owner;  // the root
};
