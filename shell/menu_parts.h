#pragma once
// What the menu screens share: the world view behind them (with its spawner
// of small craft), the full-screen root, the blue menu frame (plain, or with
// the white border of the editor's panels), the hover highlight, text buttons
// of a fixed size, the half-transparent badge, the create/destroy handling of
// a menu root (its menu_state on UserData and the key focus) and narrow texts
// put into labels. Widgets are placed in absolute screen pixels.
#include <cstddef>
#include <cstdint>

#include "engine/widget.h"

class texture;

constexpr uint32_t MENU_FRAME_COLOUR = 0xFF004182;
constexpr uint32_t MENU_HIGHLIGHT_COLOUR = 0xFF005596;
constexpr uint32_t PICTURE_HIGHLIGHT_COLOUR = 0x19FFFFFF;
constexpr int32_t MENU_BUTTON_WIDTH = 200;
constexpr int32_t MENU_BUTTON_HEIGHT = 50;
constexpr uint32_t PANEL_BORDER_COLOUR = 0xFFFFFFFF;
constexpr int32_t PANEL_BORDER_WIDTH = 2;
constexpr int32_t IMAGE_BADGE = 233;

// The background view `id` of the screen `root` over the game's world.
void AddMenuBackground(uint32_t id, uint32_t root);
// The full-screen root `id` with the screen's proc.
void AddScreenRoot(uint32_t id, widget_proc proc);
// A frame (DragState 1, geometry built) of `fill` inside a `border_width`
// border of `border`, with Flags `flags` and the proc `proc`.
void AddFrame(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t fill,
              uint32_t border, int32_t border_width, uint32_t flags, widget_proc proc);
// A draggable frame of `fill` (border the same, width 0) with Flags `flags`.
void AddMenuFrame(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t fill,
                  uint32_t flags);
// A draggable, clickable panel of the menu colour in a white border of width 2.
void AddPanelFrame(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t width, int32_t height,
                   widget_proc proc = FrameWidgetProc);
// Fills `t` as a text of font 0 at (x, y) showing `text` (a null text shows
// nothing), measured for it, with `scale`, `colour` and Flags `flags`.
void SetUpText(text_widget& t, uint32_t id, uint32_t parent, int32_t x, int32_t y, const char16_t* text, float scale,
               uint32_t colour, uint32_t flags);
// A picture of `texture` (not owned; null draws nothing), colour 0xFFFFFFFF.
void AddImage(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t width, int32_t height, const texture* texture,
              uint32_t flags, uintptr_t user_data = 0);
// A clickable text button (font 0, Flags 5) whose size is forced to
// `width` x `height` after its text is set; a null text gives an empty button.
void AddTextButton(uint32_t id, uint32_t parent, int32_t x, int32_t y, const char16_t* text, float scale,
                   uint32_t colour, int32_t width, int32_t height);
// A button of text row `row` (Flags 5), its size forced to 200 x 50.
void AddMenuButton(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t row);
// The badge at (W - 138, H - 202).
void AddBadge(uint32_t id, uint32_t parent);

// Gives up the key focus when a root is destroyed: a root that was removed
// lost it then, and a screen rebuilt under the same id may hold it by now.
void ReleaseRootFocus(widget* root);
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
// Moves the highlight `highlight` to (X - 10, Y + dy) of `choice` and shows it.
void ShowHighlight(uint32_t highlight, const widget* choice, int32_t dy = -5);
void HideHighlight(uint32_t highlight);

// The least width, not below `width`, at which the frame decoration of
// game_shell::AddFrameDecoration closes on the frame it surrounds: its right
// corners then stand on the frame's right edge or inside it, as its left ones
// stand on the left edge. The decoration's right side moves in steps of 37
// pixels, so a frame of a width between them would end up to 20 pixels short
// of the right rail and show a strip of what lies behind.
int32_t DecoratedFrameWidth(int32_t width);
// Sets the ASCII `text` into the text widget `id` (cut to 63 characters); nothing
// when there is no such text widget.
void SetNarrowText(uint32_t id, const char* text);
// `text` (ASCII) widened into `out` of `capacity` units, cut to fit; `out`.
const char16_t* WidenText(const char* text, char16_t* out, size_t capacity);

// The proc of every menu's background view: keeps the game's own spawners
// silent and now and then sends a scout in from an edge of the world.
int32_t MenuViewProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2);
