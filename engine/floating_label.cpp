/*
 * Builds a text widget that removes itself and drives its fade from its own proc. The label is
 * measured and centred as a local object, then handed to the widget system; each WIDGET_ANIMATE
 * message after that lowers its alpha and lifts it until the proc takes it out.
 */
#include "engine/floating_label.h"

#include "engine/game_system.h"
#include "engine/widget.h"
#include "engine/widget_system.h"

int32_t FloatingLabelProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  if (message == WIDGET_ANIMATE) {
    text_widget* label = static_cast<text_widget*>(w);
    // Starting at 255, alpha reaches 0 after 255 animate messages, 255 pixels higher up; the next
    // message removes the label.
    const uint32_t alpha = label->Colour >> 24;
    if (alpha != 0) {
      label->Colour = ((alpha - 1) << 24) | 0xFFFFFF;
      label->Y -= 1;
    } else if (w->Owner) {
      w->Owner->Remove(w->Owner->Find(w->Id));
    }
  }
  return TextWidgetProc(w, message, p1, p2);
}

int32_t AddFloatingLabel(widget_system& widgets, const char16_t* text, int32_t screen_width, int32_t screen_height) {
  int32_t k = 0;
  while (widgets.Find(FLOATING_LABEL_FIRST_ID + static_cast<uint32_t>(k))) ++k;
  text_widget label;
  label.Id = FLOATING_LABEL_FIRST_ID + static_cast<uint32_t>(k);
  label.ParentId = FLOATING_LABEL_PARENT;
  // On a screen 600 pixels high the first label starts at 280 and the second at 320.
  label.Y = screen_height / 2 - 20 + 40 * k;
  label.Font = 0;
  label.Scale = 1.0f;
  label.Colour = 0xFFFFFFFF;
  // Measures Width and Height with the widgets' font.
  label.Owner = &widgets;
  const int32_t set = label.SetText(text);
  label.Owner = nullptr;
  if (set != 0) return 255;
  label.X = (screen_width - label.Width) / 2;
  label.Flags = WIDGET_VISIBLE;
  label.Proc = FloatingLabelProc;
  return widgets.Add(label, 0, 0);
}

int32_t ShowFloatingLabelRow(int32_t row) {
  if (!g_game_system) return 255;
  game_system& sys = *g_game_system;
  return AddFloatingLabel(sys.Widgets, sys.TextStrings.Get(row), sys.Config.ScreenWidth, sys.Config.ScreenHeight);
}
