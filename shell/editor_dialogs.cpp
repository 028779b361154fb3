// The editor's two property dialogs over the editor screen: the capsule a
// storage box releases, and the colour of a decoration, channel by channel.
// Both keep their object's handle on the root's UserData and write straight
// into the object, so closing applies nothing; once the object is gone their
// clicks change nothing.
#include "engine/game_system.h"
#include "engine/input_system.h"
#include "engine/widget_system.h"
#include "shell/editor_view.h"
#include "shell/menu_parts.h"
#include "shell/screens.h"
#include "world/brick.h"
#include "world/object_handles.h"

namespace {

constexpr uint32_t kFrame = 0x401;
constexpr uint32_t kHighlight = 0x402;
constexpr uint32_t kColourTitle = 0x414;

constexpr uint32_t kChosenColour = 0xFF006EAA;
constexpr uint32_t kBarColour = 0x28FFFFFF;
constexpr int32_t kBarTrack = 135;               // the bar's hit width: the whole track
constexpr float kBarPixelsPerUnit = 0.5294118f;  // 135 / 255

struct bonus_row {
  uint32_t Id;
  int32_t Text;  // row of the text table
  uint32_t Kind;
};
// In the order of their texts; the flamethrower, added last, sits tenth.
const bonus_row kBonusRows[] = {
    {0x403, 8, KIND_MODIFIER_INCREASE_BALL_SPEED}, {0x404, 9, KIND_MODIFIER_DECREASE_BALL_SPEED},
    {0x405, 10, KIND_MODIFIER_BALL_SPLIT},         {0x406, 11, KIND_MODIFIER_EXTRA_BALL},
    {0x407, 12, KIND_MODIFIER_INCREASE_BAT_SIZE},  {0x408, 13, KIND_MODIFIER_DECREASE_BAT_SIZE},
    {0x409, 14, KIND_MODIFIER_BAT_MAGNET},         {0x40a, 15, KIND_MODIFIER_BAT_CANNON},
    {0x40b, 16, KIND_MODIFIER_BAT_LAUNCHER},       {0x412, 17, KIND_MODIFIER_BAT_FLAMETHROWER},
    {0x40c, 18, KIND_MODIFIER_BIG_BALL},           {0x40d, 19, KIND_MODIFIER_SMALL_BALL},
    {0x40e, 20, KIND_MODIFIER_BALL_CUBE},          {0x40f, 21, KIND_MODIFIER_BALL_BLADE},
    {0x410, 22, KIND_MODIFIER_BALL_COMET},         {0x411, 23, KIND_MODIFIER_BALL_SATELLITE},
};

struct colour_channel {
  int32_t Shift;  // of the channel's byte in the ARGB colour
  uint32_t Less, More, Bar;
};
const colour_channel kChannels[] = {
    {24, 0x428, 0x427, 0x429},  // alpha
    {16, 0x41f, 0x41e, 0x420},  // red
    {8, 0x422, 0x421, 0x423},   // green
    {0, 0x425, 0x424, 0x426},   // blue
};

widget_system& Widgets() { return g_game_system->Widgets; }

const bonus_row* BonusRow(uint32_t id) {
  for (const bonus_row& r : kBonusRows)
    if (r.Id == id) return &r;
  return nullptr;
}

// The channel of a "<", ">" or bar widget, or null.
const colour_channel* ChannelOf(uint32_t id) {
  for (const colour_channel& c : kChannels)
    if (c.Less == id || c.More == id || c.Bar == id) return &c;
  return nullptr;
}

// Both dialogs open at the same place: centred across, near the top.
void DialogOrigin(int32_t* x0, int32_t* y0) {
  *x0 = g_game_system->Config.ScreenWidth / 2 - 125;
  *y0 = g_game_system->Config.ScreenHeight / 2 - 280;
}

void AddDialogRoot(widget_proc proc, uint32_t handle) {
  widget root;
  root.Id = SCREEN_PROPERTIES;
  root.Proc = proc;
  root.Flags = WIDGET_ENABLED | WIDGET_VISIBLE;
  root.Width = g_game_system->Video.Width;
  root.Height = g_game_system->Video.Height;
  Widgets().Add(root, static_cast<intptr_t>(handle));
}

void AddLabel(uint32_t id, int32_t x, int32_t y, const char16_t* text, float scale, uint32_t flags) {
  text_widget t;
  SetUpText(t, id, kFrame, x, y, text, scale, 0xFFFFFFFF, flags);
  Widgets().Add(t);
}

// The object the dialog edits, or null once it is gone.
game_object* DialogObject(const widget* root) { return object_handles::Resolve(static_cast<uint32_t>(root->UserData)); }

int32_t BarWidth(uint32_t value) { return static_cast<int32_t>(static_cast<float>(value) * kBarPixelsPerUnit); }

// A bar is hit along its whole track but drawn only as wide as its value
// (kept on UserData), whatever a drag of the dialog does to its geometry.
int32_t ColourBarProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  if (message != WIDGET_DRAW) return FixedFrameWidgetProc(w, message, p1, p2);
  auto* target = reinterpret_cast<draw_context*>(p1);
  if (target && w->GetType() == WIDGET_TYPE_FRAME) {
    const auto* bar = static_cast<const frame_widget*>(w);
    coloured_vertex v[frame_geometry::kVertexCount];
    MakeFrameVertices(bar->X, bar->Y, static_cast<int32_t>(bar->UserData), bar->Height, bar->BorderWidth,
                      bar->FillColour, bar->BorderColour, v);
    target->DrawTriangles(v, frame_geometry::kVertexCount);
  }
  return 1;
}

void SetBarValue(uint32_t bar, uint32_t value) {
  if (widget* w = Widgets().Find(bar)) w->UserData = static_cast<uintptr_t>(BarWidth(value));
}

// A "<" or ">" or bar click on the object's colour.
void ChangeChannel(game_object* o, const colour_channel& c, uint32_t sender) {
  int32_t value = static_cast<int32_t>((o->Colour >> c.Shift) & 0xFF);
  if (sender == c.More) {
    value = value + 8 > 255 ? 255 : value + 8;
  } else if (sender == c.Less) {
    value = value - 8 < 0 ? 0 : value - 8;
  } else if (const widget* bar = Widgets().Find(c.Bar); bar && bar->Width > 0) {
    value = (g_game_system->Input.CursorX - bar->X) * 255 / bar->Width;
    if (value < 0) value = 0;
    if (value > 255) value = 255;
  }
  SetBarValue(c.Bar, static_cast<uint32_t>(value));
  o->Colour = (o->Colour & ~(0xFFu << c.Shift)) | (static_cast<uint32_t>(value) << c.Shift);
}

// The proc part both dialogs share: the handle, the key focus, Escape, and
// the highlight hidden when the mouse leaves a child.
bool DialogCommon(widget* w, uint32_t message, intptr_t p1) {
  switch (message) {
    case WIDGET_CREATE:
      w->UserData = static_cast<uintptr_t>(p1);
      w->SetFocus();
      return true;
    case WIDGET_DESTROY: ReleaseRootFocus(w); return true;
    case WIDGET_KEYUP:
      if (static_cast<uint32_t>(p1) == SCAN_ESCAPE) RemoveScreen(SCREEN_PROPERTIES);
      return true;
    default: return false;
  }
}

}  // namespace

int32_t BonusDialogProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  if (!DialogCommon(w, message, p1) && message == WIDGET_NOTIFY) {
    const bonus_row* row = BonusRow(static_cast<uint32_t>(p2));
    if (p1 == WIDGET_LBUTTONDOWN && row) {
      game_object* o = DialogObject(w);
      if (o && o->GetType() == kTypeStorage) static_cast<storage*>(o)->StoredKind = row->Kind;
      RemoveScreen(SCREEN_PROPERTIES);
    } else if (p1 == WIDGET_MOUSEENTER && row) {
      ShowHighlight(kHighlight, Widgets().Find(row->Id), 0);
    } else if (p1 == WIDGET_MOUSELEAVE) {
      HideHighlight(kHighlight);
    }
  }
  return WidgetProc(w, message, p1, p2);
}

int32_t ColorDialogProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  if (!DialogCommon(w, message, p1) && message == WIDGET_NOTIFY) {
    const uint32_t sender = static_cast<uint32_t>(p2);
    const colour_channel* c = ChannelOf(sender);
    if (p1 == WIDGET_LBUTTONDOWN && c) {
      if (game_object* o = DialogObject(w)) ChangeChannel(o, *c, sender);
    } else if (p1 == WIDGET_MOUSEENTER && c) {
      // The highlight lies behind the bar of the channel under the mouse; it keeps its x.
      widget* h = Widgets().Find(kHighlight);
      const widget* s = Widgets().Find(sender);
      if (h && s && h->GetType() == WIDGET_TYPE_FRAME) {
        h->Y = sender == c->Bar ? s->Y : s->Y + 10;
        static_cast<frame_widget*>(h)->BuildGeometry();
        h->Flags = WIDGET_VISIBLE;
      }
    } else if (p1 == WIDGET_MOUSELEAVE) {
      HideHighlight(kHighlight);
    }
  }
  return WidgetProc(w, message, p1, p2);
}

void editor_view::OpenBonusDialog() {
  game_object* o = SelectedObject();
  if (!o) return;
  const uint32_t stored = o->GetType() == kTypeStorage ? static_cast<storage*>(o)->StoredKind : 0;
  int32_t x0, y0;
  DialogOrigin(&x0, &y0);
  AddDialogRoot(BonusDialogProc, o->Handle);
  AddPanelFrame(kFrame, SCREEN_PROPERTIES, x0, y0, 250, 500);
  AddMenuFrame(kHighlight, SCREEN_PROPERTIES, x0, y0 + 10, 250, 25, MENU_HIGHLIGHT_COLOUR, 0);
  int32_t y = y0 + 10;
  for (const bonus_row& r : kBonusRows) {
    AddTextButton(r.Id, kFrame, x0 + 10, y, g_game_system->TextStrings.Get(r.Text), 0.7f,
                  r.Kind == stored ? kChosenColour : 0xFFFFFFFF, 250, 25);
    y += 25;
  }
}

void editor_view::OpenColorDialog() {
  game_object* o = SelectedObject();
  if (!o) return;
  int32_t x0, y0;
  DialogOrigin(&x0, &y0);
  AddDialogRoot(ColorDialogProc, o->Handle);
  AddPanelFrame(kFrame, SCREEN_PROPERTIES, x0, y0, 220, 180);
  AddMenuFrame(kHighlight, kFrame, x0, y0 + 10, 220, 25, MENU_HIGHLIGHT_COLOUR, 0);
  AddLabel(kColourTitle, x0 + 10, y0 + 10, g_game_system->TextStrings.Get(37), 0.7f, WIDGET_VISIBLE);
  if (widget* t = Widgets().Find(kColourTitle)) {
    t->Width = 250;
    t->Height = 25;
  }
  int32_t yc = y0 + 35;
  for (const colour_channel& c : kChannels) {
    AddLabel(c.Less, x0 + 10, yc, u"<", 1.0f, WIDGET_ENABLED | WIDGET_VISIBLE);
    const widget* less = Widgets().Find(c.Less);
    AddLabel(c.More, x0 + 10 + (less ? less->Width : 0) + 140, yc, u">", 1.0f, WIDGET_ENABLED | WIDGET_VISIBLE);
    AddFrame(c.Bar, kFrame, x0 + 25, yc + 10, kBarTrack, 25, kBarColour, kBarColour, 0, WIDGET_ENABLED | WIDGET_VISIBLE,
             ColourBarProc);
    SetBarValue(c.Bar, (o->Colour >> c.Shift) & 0xFF);
    yc += 27;
  }
}
