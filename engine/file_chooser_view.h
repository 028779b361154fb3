#pragma once
// How the built-in file chooser looks and where its parts lie: a panel in
// the menus' frame style (blue with a white two-pixel border) centred on a
// plain dark screen, holding the title, the folder shown, the list of rows
// with a scroll bar, the name field, a line for messages and the accept and
// cancel buttons. The row under the mouse and the selected row are lit in
// the menus' highlight blue. Frames are built with the engine's frame
// geometry and text goes through the widget services (the game's font);
// without services no text is drawn and the rest still is. The layout
// depends only on the screen size, so clicks are hit-tested with the same
// numbers the drawing uses. A character of a name or folder that the game's
// font has no glyph for shows as '?' (one for each character), so that the
// player still sees that something stands there and how much.
#include <cstdint>
#include <string>

class draw_context;
class file_chooser;
class widget_services;
struct chooser_words;

struct chooser_box {  // screen pixels: [X, X + W) x [Y, Y + H)
  int32_t X = 0, Y = 0, W = 0, H = 0;
  bool Contains(int32_t x, int32_t y) const { return x >= X && x < X + W && y >= Y && y < Y + H; }
};

enum chooser_part : uint8_t {
  CHOOSER_PART_NONE = 0,
  CHOOSER_PART_ROW,     // a row of the list (ChooserRowAt says which)
  CHOOSER_PART_FIELD,   // the name field
  CHOOSER_PART_ACCEPT,  // "Save" or "Load"
  CHOOSER_PART_CANCEL,
};

constexpr uint32_t CHOOSER_FRAME_FILL = 0xFF004182;
constexpr uint32_t CHOOSER_FRAME_BORDER = 0xFFFFFFFF;
constexpr uint32_t CHOOSER_HIGHLIGHT = 0xFF005596;
constexpr uint32_t CHOOSER_BACKGROUND = 0xFF000814;

struct file_chooser_layout {
  chooser_box Screen, Panel, Title, FolderLine, List, ScrollTrack, Field, MessageLine, AcceptButton, CancelButton;
  int32_t RowHeight = 24;
  int32_t VisibleRows = 1;  // rows that fit the list, at least 1
};

// The layout on a screen of that size (pixels).
file_chooser_layout MakeFileChooserLayout(int32_t screen_width, int32_t screen_height);
// Which part lies under (x, y).
uint8_t ChooserPartAt(const file_chooser_layout& layout, int32_t x, int32_t y);
// The index of the row of `chooser` shown under (x, y), or -1.
int32_t ChooserRowAt(const file_chooser_layout& layout, const file_chooser& chooser, int32_t x, int32_t y);

// Draws the whole chooser into `target` (the frame already begun) with
// `title` (UTF-8) at its top, the rows from `chooser.Top`, the buttons and
// the message in `words`, the row and button under the cursor lit and the
// field's caret shown in the first half of each second of `now_ms`.
// `services` may be null (no text).
void DrawFileChooser(draw_context* target, widget_services* services, const file_chooser& chooser,
                     const file_chooser_layout& layout, const chooser_words& words, const char* title, int32_t cursor_x,
                     int32_t cursor_y, uint32_t now_ms);

// `text` (UTF-8) in UTF-16 as the game's font shows it: each character it
// has no glyph for becomes '?'. Unchanged in UTF-16 without services.
std::u16string ChooserShownText(widget_services* services, const std::string& text);

// `text` (UTF-16) cut to fit `width` pixels in the game's font at `scale`,
// "..." standing where it was cut: at its end, or at its start when
// `keep_tail` (a folder path shows where it ends). Unchanged when it fits or
// when there are no services to measure with.
std::u16string FitChooserText(widget_services* services, const std::u16string& text, float scale, int32_t width,
                              bool keep_tail);
