#pragma once
// What the menu screens share: the world view behind them (with its spawner
// of small craft), the full-screen root, the blue menu frame, the hover
// highlight, text buttons forced to 200 x 50, the half-transparent badge, and
// the create/destroy handling of a menu root (its menu_state on UserData and
// the key focus). Widgets are placed in absolute screen pixels.
#include <cstdint>

#include "engine/widget.h"

constexpr uint32_t MENU_FRAME_COLOUR = 0xFF004182;
constexpr uint32_t MENU_HIGHLIGHT_COLOUR = 0xFF005596;
constexpr uint32_t PICTURE_HIGHLIGHT_COLOUR = 0x19FFFFFF;
constexpr int32_t MENU_BUTTON_WIDTH = 200;
constexpr int32_t MENU_BUTTON_HEIGHT = 50;
constexpr int32_t IMAGE_BADGE = 233;

// The background view `id` of the screen `root` over the game's world.
void AddMenuBackground(uint32_t id, uint32_t root);
// The full-screen root `id` with the screen's proc.
void AddScreenRoot(uint32_t id, widget_proc proc);
// A frame of `fill` (border the same, width 0) with Flags `flags`.
void AddMenuFrame(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t fill, uint32_t flags);
// A button of text row `row` (Flags 5), its size forced to 200 x 50.
void AddMenuButton(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t row);
// The badge at (W - 138, H - 202).
void AddBadge(uint32_t id, uint32_t parent);

// The common part of a menu root's proc: its menu_state and the key focus.
void MenuRootCreate(widget* root);
void MenuRootDestroy(widget* root);
// The tail of a menu root's proc: MenuRootCreate and MenuRootDestroy on their
// messages, then the base proc's answer.
int32_t MenuRootProc(widget* root, uint32_t message, intptr_t p1, intptr_t p2);
// Removes the screen whose root has the id (with everything below it), if it is up.
void RemoveScreen(uint32_t root);
// Leaves the screen whose root has the id for the main menu.
void ReturnToMainMenu(uint32_t root);
// Moves the highlight `highlight` to (X - 10, Y - 5) of `choice` and shows it.
void ShowHighlight(uint32_t highlight, const widget* choice);
void HideHighlight(uint32_t highlight);

// The least width, not below `width`, at which the frame decoration of
// game_shell::AddFrameDecoration closes on the frame it surrounds: its right
// corners then stand on the frame's right edge or inside it, as its left ones
// stand on the left edge. The decoration's right side moves in steps of 37
// pixels, so a frame of a width between them would end up to 20 pixels short
// of the right rail and show a strip of what lies behind.
int32_t DecoratedFrameWidth(int32_t width);

// The proc of every menu's background view: keeps the game's own spawners
// silent and now and then sends a scout in from an edge of the world.
int32_t MenuViewProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2);
