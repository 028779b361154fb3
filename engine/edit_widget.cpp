// The edit field: a one-line entry of fixed length with a blinking caret.
// Keys act on their press; a key types the character printed on it in the
// US layout (letters in upper case, whatever the shift state).
#include "engine/input_system.h"
#include "engine/widget.h"
#include "engine/widget_services.h"
#include "engine/widget_system.h"

namespace {

// The character keys by DirectInput scan code. Every other key (function
// keys, arrows, modifiers, the keypad, punctuation) types nothing: its
// virtual-key code is not a character, and typing it would put invisible or
// stray characters into names that are stored.
struct key_row {
  uint8_t First;
  const char* Characters;
};
constexpr key_row kCharacterKeys[] = {
    {SCAN_1, "1234567890"}, {SCAN_Q, "QWERTYUIOP"}, {SCAN_A, "ASDFGHJKL"}, {SCAN_Z, "ZXCVBNM"}, {SCAN_SPACE, " "},
};

}  // namespace

// The character that key `code` types, or 0 for none.
char16_t EditKeyCharacter(uint32_t code) {
  for (const key_row& row : kCharacterKeys) {
    uint32_t n = 0;
    while (row.Characters[n]) ++n;
    if (code >= row.First && code < row.First + n) return static_cast<char16_t>(row.Characters[code - row.First]);
  }
  return 0;
}

static void NotifyParent(widget* w, uint32_t code) {
  if (w->Owner) w->Owner->Send(w->ParentId, WIDGET_NOTIFY, code, w->Id);
}

// Draws the caret after the first Cursor characters while the field has the
// focus and the world-step count is in the shown half of its 16-step period.
static void DrawCaret(edit_widget* e, draw_context* target) {
  widget_services* services = WidgetServices(e);
  if (!services || !e->Owner || e->Owner->Focus != e->Id || !e->Text) return;
  if ((services->TickCount() & 15) > 7) return;
  const int32_t stored = static_cast<int32_t>(WidgetTextLength(e->Text));
  int32_t cursor = e->Cursor;
  if (cursor > e->Length) cursor = e->Length;
  if (cursor > stored) cursor = stored;
  if (cursor < 0) cursor = 0;
  // Measure the text before the cursor only: cut it off there for a moment.
  char16_t* text = e->Text;
  const char16_t saved = text[cursor];
  text[cursor] = 0;
  int32_t width = 0, height = 0;
  services->MeasureText(e->Font, text, 1.0f, &width, &height);
  text[cursor] = saved;
  services->DrawText(target, e->Font, u"_", e->X + width, e->Y, 1.0f, e->Colour);
}

// Applies an editing key; true when the text changed.
static bool EditKey(edit_widget* e, uint32_t code) {
  char16_t* text = e->Text;
  if (!text) return false;
  // Never past the text itself, whatever Length a builder left behind.
  const int32_t stored = static_cast<int32_t>(WidgetTextLength(text));
  const int32_t n = e->Length < stored ? e->Length : stored;
  if (n <= 0) return false;
  int32_t& c = e->Cursor;
  if (c < 0) c = 0;
  if (c > n - 1) c = n - 1;
  switch (code) {
    case SCAN_BACKSPACE:
      if (c == 0) return false;
      for (int32_t i = c; i < n; ++i) text[i - 1] = text[i];
      text[n - 1] = u' ';
      --c;
      return true;
    case SCAN_ENTER: NotifyParent(e, WIDGET_EDIT_ENTER); return false;
    case SCAN_HOME: c = 0; return false;
    case SCAN_LEFT:
      if (c > 0) --c;
      return false;
    case SCAN_RIGHT:
      if (c < n - 1) ++c;
      return false;
    case SCAN_END: c = edit_widget::EndPosition(text, n); return false;
    case SCAN_DELETE:
      for (int32_t i = c + 1; i < n; ++i) text[i - 1] = text[i];
      text[n - 1] = u' ';
      return true;
    default: {
      const char16_t ch = EditKeyCharacter(code);
      if (ch == 0) return false;
      widget_services* services = WidgetServices(e);
      if (!services || !services->HasGlyph(e->Font, ch)) return false;
      for (int32_t i = n - 1; i > c; --i) text[i] = text[i - 1];
      text[c] = ch;
      if (c < n - 1) ++c;
      return true;
    }
  }
}

int32_t EditWidgetProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  edit_widget* e = static_cast<edit_widget*>(w);
  switch (message) {
    case WIDGET_DRAW: DrawCaret(e, reinterpret_cast<draw_context*>(p1)); break;
    case WIDGET_LBUTTONDOWN:
      e->SetFocus();
      NotifyParent(e, WIDGET_EDIT_CLICKED);
      break;
    case WIDGET_KEYDOWN:
      if (EditKey(e, static_cast<uint32_t>(p1))) {
        e->Measure();
        NotifyParent(e, WIDGET_EDIT_CHANGED);
      }
      break;
    case WIDGET_EDIT_SETTEXT: e->SetText(reinterpret_cast<const char16_t*>(p1)); return 1;
    default: break;
  }
  return TextWidgetProc(w, message, p1, p2);
}
