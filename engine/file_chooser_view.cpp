#include "engine/file_chooser_view.h"

#include <vector>

#include "engine/draw_context.h"
#include "engine/file_chooser.h"
#include "engine/file_chooser_words.h"
#include "engine/file_dialog.h"
#include "engine/text_convert.h"
#include "engine/widget.h"
#include "engine/widget_services.h"

namespace {
constexpr uint32_t kFont = 0;
constexpr float kTitleScale = 0.75f;
constexpr float kSmallScale = 0.45f;
constexpr float kRowScale = 0.5f;
constexpr int32_t kMargin = 16;
constexpr int32_t kButtonWidth = 120;
constexpr int32_t kButtonHeight = 30;
constexpr int32_t kScrollWidth = 10;
constexpr int32_t kCaretWidth = 2;

constexpr uint32_t kFolderText = 0xFFA0D2FF;
constexpr uint32_t kFileText = 0xFFFFFFFF;
constexpr uint32_t kPathText = 0xFFB4C8E6;
constexpr uint32_t kMessageText = 0xFFFFC850;
constexpr uint32_t kFieldFill = 0xFF002B57;
constexpr uint32_t kScrollTrack = 0xFF00305F;
constexpr uint32_t kScrollThumb = 0xFF7FA8D8;

const char16_t kEllipsis[] = u"...";

// Twelve vertices make four triangles. Callers that want a plain rectangle pass a border of 0 and
// the same colour twice, so it does not matter which of the two shows.
void Frame(draw_context* target, const chooser_box& b, int32_t border, uint32_t fill, uint32_t border_colour) {
  coloured_vertex v[12];
  MakeFrameVertices(b.X, b.Y, b.W, b.H, border, fill, border_colour, v);
  target->DrawTriangles(v, 12);
}

// UTF-16 never needs more units than UTF-8 has bytes (four bytes become at most two units), so the
// text's size is enough. The extra unit keeps the buffer non-empty for empty text.
std::u16string Widen(const std::string& text) {
  std::vector<char16_t> units(text.size() + 1);
  const size_t n = Utf8ToUtf16(text.data(), text.size(), units.data(), units.size());
  return std::u16string(units.data(), n);
}

// Uses `services` unchecked, so every caller tests it for null first.
int32_t TextWidth(widget_services* services, const char16_t* text, float scale, int32_t* height) {
  int32_t w = 0, h = 0;
  services->MeasureText(kFont, text, scale, &w, &h);
  if (height) *height = h;
  return w;
}

enum align : uint8_t { ALIGN_LEFT, ALIGN_CENTRE };

// Text vertically centred in `b`, cut to its width.
void Text(draw_context* target, widget_services* services, const std::u16string& text, const chooser_box& b,
          float scale, uint32_t colour, uint8_t how = ALIGN_LEFT, bool keep_tail = false) {
  if (!services || text.empty()) return;
  const std::u16string shown = FitChooserText(services, text, scale, b.W, keep_tail);
  int32_t h = 0;
  const int32_t w = TextWidth(services, shown.c_str(), scale, &h);
  // Centring uses the width of the cut text, not the original: 40 pixels of text in a box 120 wide
  // start 40 pixels in.
  const int32_t x = how == ALIGN_CENTRE ? b.X + (b.W - w) / 2 : b.X;
  services->DrawText(target, kFont, shown.c_str(), x, b.Y + (b.H - h) / 2, scale, colour);
}

// Narrows only the sides: a box 100 wide inset by 6 becomes 88 wide, and its height stays whole so
// text remains vertically centred.
chooser_box Inset(const chooser_box& b, int32_t dx) { return chooser_box{b.X + dx, b.Y, b.W - 2 * dx, b.H}; }

void DrawRows(draw_context* target, widget_services* services, const file_chooser& chooser,
              const file_chooser_layout& layout, int32_t hover) {
  const int32_t end = chooser.Top + layout.VisibleRows;
  for (int32_t i = chooser.Top; i < end && i < chooser.RowCount(); ++i) {
    const chooser_box row{layout.List.X, layout.List.Y + (i - chooser.Top) * layout.RowHeight, layout.List.W,
                          layout.RowHeight};
    if (i == chooser.Selected || i == hover) Frame(target, row, 0, CHOOSER_HIGHLIGHT, CHOOSER_HIGHLIGHT);
    const chooser_row& r = chooser.Rows()[i];
    const bool up = r.Name == "..";
    Text(target, services, ChooserShownText(services, r.IsFolder && !up ? r.Name + "/" : r.Name), Inset(row, 6),
         kRowScale, r.IsFolder ? kFolderText : kFileText);
  }
}

void DrawScrollBar(draw_context* target, const file_chooser& chooser, const file_chooser_layout& layout) {
  const int32_t rows = chooser.RowCount();
  // Besides hiding a bar that has nothing to scroll, this keeps the divisor of the thumb position
  // below above zero.
  if (rows <= layout.VisibleRows) return;
  const chooser_box& track = layout.ScrollTrack;
  Frame(target, track, 0, kScrollTrack, kScrollTrack);
  // The thumb takes the share of the track that the visible rows take of all rows: 10 of 40 rows
  // on a 240-pixel track give 60. The minimum of 8 keeps it visible in very long lists.
  int32_t h = track.H * layout.VisibleRows / rows;
  if (h < 8) h = 8;
  // Top runs from 0 to rows - VisibleRows while the thumb runs over the track left free. In the
  // same example, Top 15 gives 180 * 15 / 30 = 90 pixels down, and Top 30 puts the thumb flush
  // with the track's end.
  const int32_t y = track.Y + (track.H - h) * chooser.Top / (rows - layout.VisibleRows);
  Frame(target, chooser_box{track.X, y, track.W, h}, 0, kScrollThumb, kScrollThumb);
}

// The typed name, its end in view when it is long, and the caret after it.
void DrawField(draw_context* target, widget_services* services, const file_chooser& chooser, const chooser_box& field,
               bool caret) {
  Frame(target, field, 1, kFieldFill, CHOOSER_FRAME_BORDER);
  const chooser_box inside = Inset(field, 6);
  const std::u16string shown =
      FitChooserText(services, ChooserShownText(services, chooser.Typed), kRowScale, inside.W - kCaretWidth - 1, true);
  Text(target, services, shown, inside, kRowScale, kFileText);
  if (!caret) return;
  const int32_t end = services ? TextWidth(services, shown.c_str(), kRowScale, nullptr) : 0;
  Frame(target, chooser_box{inside.X + end + 1, field.Y + 6, kCaretWidth, field.H - 12}, 0, kFileText, kFileText);
}

void DrawButton(draw_context* target, widget_services* services, const chooser_box& b, const std::u16string& label,
                bool lit) {
  Frame(target, b, 1, lit ? CHOOSER_HIGHLIGHT : CHOOSER_FRAME_FILL, CHOOSER_FRAME_BORDER);
  Text(target, services, label, b, kRowScale, kFileText, ALIGN_CENTRE);
}
}  // namespace

std::u16string ChooserShownText(widget_services* services, const std::string& text) {
  const std::u16string wide = Widen(text);
  if (!services) return wide;
  std::u16string shown;
  for (size_t i = 0; i < wide.size(); ++i) {
    const char16_t c = wide[i];
    const bool pair =
        c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF;
    if (pair) ++i;  // beyond the font's reach, whatever it holds
    shown += !pair && services->HasGlyph(kFont, c) ? c : u'?';
  }
  return shown;
}

file_chooser_layout MakeFileChooserLayout(int32_t screen_width, int32_t screen_height) {
  file_chooser_layout l;
  // The panel is at most 560 by 480 and otherwise leaves 20 pixels free on each side. A 640 by 480
  // screen gives 560 by 440, placed at (40, 20).
  const int32_t w = screen_width - 40 < 560 ? screen_width - 40 : 560;
  const int32_t h = screen_height - 40 < 480 ? screen_height - 40 : 480;
  l.Screen = chooser_box{0, 0, screen_width, screen_height};
  l.Panel = chooser_box{(screen_width - w) / 2, (screen_height - h) / 2, w, h};
  const int32_t x = l.Panel.X + kMargin, inner = w - 2 * kMargin;
  l.Title = chooser_box{x, l.Panel.Y + 10, inner, 32};
  l.FolderLine = chooser_box{x, l.Panel.Y + 46, inner, 20};
  // From here the boxes are stacked upwards from the panel's bottom edge, so the list gets
  // whatever height remains between the folder line and the field.
  const int32_t buttons_y = l.Panel.Y + h - 12 - kButtonHeight;
  l.CancelButton = chooser_box{l.Panel.X + w - kMargin - kButtonWidth, buttons_y, kButtonWidth, kButtonHeight};
  l.AcceptButton = chooser_box{l.CancelButton.X - 12 - kButtonWidth, buttons_y, kButtonWidth, kButtonHeight};
  l.MessageLine = chooser_box{x, buttons_y, l.AcceptButton.X - 8 - x, kButtonHeight};
  l.Field = chooser_box{x, buttons_y - 10 - kButtonHeight, inner, kButtonHeight};
  const int32_t list_y = l.Panel.Y + 72;
  const int32_t room = l.Field.Y - 10 - list_y;
  // Only whole rows count: on a 640 by 480 screen the room is 276 pixels, which gives 11 rows of
  // 24. The list's height is then cut to 264, so no click can land on a partial row.
  l.VisibleRows = room / l.RowHeight > 1 ? room / l.RowHeight : 1;
  l.List = chooser_box{x, list_y, inner - kScrollWidth - 4, l.VisibleRows * l.RowHeight};
  l.ScrollTrack = chooser_box{l.List.X + l.List.W + 4, list_y, kScrollWidth, l.List.H};
  return l;
}

// The whole list box answers as a row, even below the last entry; ChooserRowAt tells the two apart
// by returning -1 there. Where boxes overlap, the earlier test wins.
uint8_t ChooserPartAt(const file_chooser_layout& layout, int32_t x, int32_t y) {
  if (layout.List.Contains(x, y)) return CHOOSER_PART_ROW;
  if (layout.Field.Contains(x, y)) return CHOOSER_PART_FIELD;
  if (layout.AcceptButton.Contains(x, y)) return CHOOSER_PART_ACCEPT;
  if (layout.CancelButton.Contains(x, y)) return CHOOSER_PART_CANCEL;
  return CHOOSER_PART_NONE;
}

int32_t ChooserRowAt(const file_chooser_layout& layout, const file_chooser& chooser, int32_t x, int32_t y) {
  // Being inside the list also means y is not above it, so the division below never rounds a
  // negative offset up to row 0.
  if (!layout.List.Contains(x, y) || layout.RowHeight <= 0) return -1;
  const int32_t row = chooser.Top + (y - layout.List.Y) / layout.RowHeight;
  return row < chooser.RowCount() ? row : -1;
}

std::u16string FitChooserText(widget_services* services, const std::u16string& text, float scale, int32_t width,
                              bool keep_tail) {
  if (!services || TextWidth(services, text.c_str(), scale, nullptr) <= width) return text;
  // The font's advances add up glyph by glyph, so each is measured once.
  int32_t room = width - TextWidth(services, kEllipsis, scale, nullptr);
  const size_t n = text.size();
  size_t kept = 0;
  // Counts the units that fit beside the ellipsis, from the end when the tail is kept. With 100
  // pixels, an ellipsis of 12 and glyphs of 10, eight fit in the 88 left and the ninth ends the
  // loop uncounted. If not even one fits, the ellipsis is returned alone.
  for (; kept < n; ++kept) {
    const char16_t one[2] = {text[keep_tail ? n - 1 - kept : kept], 0};
    room -= TextWidth(services, one, scale, nullptr);
    if (room < 0) break;
  }
  return keep_tail ? kEllipsis + text.substr(n - kept) : text.substr(0, kept) + kEllipsis;
}

void DrawFileChooser(draw_context* target, widget_services* services, const file_chooser& chooser,
                     const file_chooser_layout& layout, const chooser_words& words, const char* title, int32_t cursor_x,
                     int32_t cursor_y, uint32_t now_ms) {
  if (!target) return;
  const chooser_box& p = layout.Panel;
  Frame(target, layout.Screen, 0, CHOOSER_BACKGROUND, CHOOSER_BACKGROUND);
  Frame(target, p, 2, CHOOSER_FRAME_FILL, CHOOSER_FRAME_BORDER);
  Text(target, services, Widen(title ? title : ""), layout.Title, kTitleScale, kFileText, ALIGN_CENTRE);
  Text(target, services, ChooserShownText(services, chooser.Folder), layout.FolderLine, kSmallScale, kPathText,
       ALIGN_LEFT, true);

  DrawRows(target, services, chooser, layout, ChooserRowAt(layout, chooser, cursor_x, cursor_y));
  DrawScrollBar(target, chooser, layout);

  DrawField(target, services, chooser, layout.Field, now_ms % 1000 < 500);
  if (chooser.Message < CHOOSER_MESSAGE_COUNT)
    Text(target, services, words.Messages[chooser.Message], layout.MessageLine, kSmallScale, kMessageText);

  const uint8_t lit = ChooserPartAt(layout, cursor_x, cursor_y);
  DrawButton(target, services, layout.AcceptButton, chooser.Kind == FILE_DIALOG_SAVE ? words.Save : words.Load,
             lit == CHOOSER_PART_ACCEPT);
  DrawButton(target, services, layout.CancelButton, words.Cancel, lit == CHOOSER_PART_CANCEL);
}
