// The widget list, its lookups, the routing of input and the per-frame walks.
#include "engine/widget_system.h"

#include "engine/game_system.h"
#include "engine/input_system.h"

namespace {
constexpr uint8_t kKeyReleased = KEY_RELEASED;
constexpr uint8_t kKeyPressed = KEY_PRESSED;
}  // namespace

// The game's widget system is used just for a null widget or one without an owner. An owned widget
// whose system has no services gets null, with no fallback.
widget_services* WidgetServices(const widget* w) {
  if (w && w->Owner) return w->Owner->Services;
  return g_game_system ? g_game_system->Widgets.Services : nullptr;
}

widget_system::~widget_system() {
  // The first widget is fetched afresh on each round, so the loop holds no pointer across
  // WIDGET_DESTROY, whose handler may change the list.
  while (!List.Empty()) {
    widget* w = List.Begin();
    Call(w, WIDGET_DESTROY, 0, 0);
    List.Erase(w);
  }
}

int32_t widget_system::Call(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  return w->Proc ? w->Proc(w, message, p1, p2) : 0;
}

int32_t widget_system::Add(const widget& templ, intptr_t value1, intptr_t value2) {
  // New widgets go to the end of the list, which puts them on top: Draw walks forwards and HitTest
  // backwards.
  widget* clone = List.InsertClone(List.End(), templ);
  if (!clone) return 255;
  // Set before WIDGET_CREATE is sent, so the proc can already reach its owner, and it replaces any
  // Owner copied from the template. The proc's answer is ignored.
  clone->Owner = this;
  Call(clone, WIDGET_CREATE, value1, value2);
  return 0;
}

// Marks the widget and its descendants, children first, and frees nothing, so a handler may remove
// widgets while a list walk is running. The memory goes at the next Purge. If widget 1 has parent
// 2 and widget 2 has parent 1, removing 1 recurses into 2, which finds 1 already marked Removing
// and stops.
int32_t widget_system::Remove(widget* w) {
  if (!w || w->Removing) return 0;
  // Parent id 0 means "no parent", so a widget with id 0 has no children; the
  // mark keeps a looping parent chain from recursing for ever.
  if (w->Id != 0) {
    w->Removing = 1;
    for (widget* child = List.Begin(); child != List.End(); child = child->Next)
      if (child != w && child->ParentId == w->Id) Remove(child);
    w->Removing = 0;
  }
  if (Capture != 0 && Capture == w->Id) Capture = 0;
  if (Focus != 0 && Focus == w->Id) Focus = 0;
  w->Flags = (w->Flags & ~WIDGET_VISIBLE) | WIDGET_DELETED;
  return 0;
}

// Frees widgets, so it must not run inside another walk of the list or while a caller still holds
// a pointer to a deleted widget.
void widget_system::Purge() {
  widget* w = List.Begin();
  while (w != List.End()) {
    if (!(w->Flags & WIDGET_DELETED)) {
      w = w->Next;
      continue;
    }
    Call(w, WIDGET_DESTROY, 0, 0);
    w = List.Erase(w);  // after the proc, which may have added widgets behind it
  }
}

void widget_system::RemoveAll() {
  // All widgets are marked before the first WIDGET_DESTROY goes out, so Find and Send no longer
  // reach them from a handler. A widget that such a handler adds is unmarked and survives the
  // purge.
  for (widget* w = List.Begin(); w != List.End(); w = w->Next) w->Flags = (w->Flags & ~WIDGET_VISIBLE) | WIDGET_DELETED;
  Purge();
}

// With duplicate ids the earliest live widget wins. Deleted ones are skipped, so an id can be used
// again before the purge.
widget* widget_system::Find(uint32_t id) const {
  if (id == 0) return nullptr;
  for (widget* w = List.Begin(); w != List.End(); w = w->Next)
    if (w->Id == id && !(w->Flags & WIDGET_DELETED)) return w;
  return nullptr;
}

// Appends to `children` without clearing it, so the result also counts entries that were there
// before the call.
uint32_t widget_system::GetChildren(uint32_t parent, dword_vector& children) const {
  if (parent != 0)
    for (widget* w = List.Begin(); w != List.End(); w = w->Next)
      if (!(w->Flags & WIDGET_DELETED) && w->ParentId == parent) children.PushBack(w->Id);
  return static_cast<uint32_t>(children.Size());
}

int32_t widget_system::Send(uint32_t id, uint32_t message, intptr_t p1, intptr_t p2) {
  widget* w = Find(id);
  if (!w) return -1;
  return Call(w, message, p1, p2);
}

widget* widget_system::HitTest(int32_t x, int32_t y) {
  for (widget* w = List.Back(); w != List.End(); w = w->Prev) {
    const uint32_t f = w->Flags;
    if (!(f & WIDGET_ENABLED) || !(f & WIDGET_VISIBLE) || (f & WIDGET_DELETED)) continue;
    // The point is passed relative to the widget: a cursor at 90 over a widget at X = 100 gives
    // -10, which WidgetProc turns into a huge unsigned number and so rejects.
    if (Call(w, WIDGET_HITTEST, intptr_t{x} - w->X, intptr_t{y} - w->Y) != 0) return w;
  }
  return nullptr;
}

// Hover is settled first, from the widget really under the cursor, and only then does a capture
// redirect the message. Leave goes out before enter, and either handler may remove widgets, hence
// the repeated checks for WIDGET_DELETED.
int32_t widget_system::DispatchMouse(int32_t x, int32_t y, uint32_t message, intptr_t wheel_position,
                                     intptr_t wheel_change) {
  widget* target = HitTest(x, y);
  const uint32_t target_id = target ? target->Id : 0;
  if (Hover != 0 && (!target || target_id != Hover)) Send(Hover, WIDGET_MOUSELEAVE, 0, 0);
  // The leave handler may have removed the target.
  if (target && (target->Flags & WIDGET_DELETED)) target = nullptr;
  if (target && target->Id != Hover) Call(target, WIDGET_MOUSEENTER, 0, 0);
  Hover = target_id;
  // If the capturing widget cannot be found, the message is dropped; it does not fall back to the
  // widget under the cursor.
  if (Capture != 0) target = Find(Capture);
  if (!target || (target->Flags & WIDGET_DELETED)) return 0;
  // While nobody has the focus, the first widget to receive a mouse message takes it, even if that
  // is just a move.
  if (Focus == 0) Focus = target->Id;
  if (message == WIDGET_WHEEL) return Call(target, message, wheel_position, wheel_change);
  // Uses the widget's current position. A frame at X = 100 grabbed at 130 has GrabX 30; a move to
  // 145 gives p1 = 45, so FrameWidgetProc shifts the frame by 15.
  return Call(target, message, intptr_t{x} - target->X, intptr_t{y} - target->Y);
}

int32_t widget_system::DispatchKey(uint32_t message, uint32_t code) {
  if (Focus != 0) Send(Focus, message, code, 0);
  return 0;
}

// The move goes first, so hover is up to date before buttons are handled. Keys come last, so a
// click that changes the focus also decides where this call's keys go.
int32_t widget_system::DispatchInput(const widget_input& in) {
  static const uint8_t kNone[256] = {};
  const uint8_t* buttons = in.Buttons ? in.Buttons : kNone;
  const uint8_t* keys = in.Keys ? in.Keys : kNone;
  InputSeen = 1;
  LeftButton = buttons[0];
  const int32_t x = in.CursorX, y = in.CursorY;
  if (in.DeltaX != 0 || in.DeltaY != 0) DispatchMouse(x, y, WIDGET_MOUSEMOVE);
  struct button_messages {
    uint32_t Down, Up;
  };
  static const button_messages kButtons[3] = {{WIDGET_LBUTTONDOWN, WIDGET_LBUTTONUP},
                                              {WIDGET_RBUTTONDOWN, WIDGET_RBUTTONUP},
                                              {WIDGET_MBUTTONDOWN, WIDGET_MBUTTONUP}};
  // Just the pressed and released states produce messages; a button in another state sends
  // nothing.
  for (int b = 0; b < 3; ++b) {
    if (buttons[b] == kKeyPressed)
      DispatchMouse(x, y, kButtons[b].Down);
    else if (buttons[b] == kKeyReleased)
      DispatchMouse(x, y, kButtons[b].Up);
  }
  if (in.DeltaZ != 0) DispatchMouse(x, y, WIDGET_WHEEL, in.CursorZ, in.DeltaZ);
  for (uint32_t code = 0; code < 256; ++code) {
    if (keys[code] == kKeyReleased)
      DispatchKey(WIDGET_KEYUP, code);
    else if (keys[code] == kKeyPressed)
      DispatchKey(WIDGET_KEYDOWN, code);
  }
  return 0;
}

int32_t widget_system::DispatchInput(const input_system& input) {
  widget_input in;
  in.Keys = input.Keys;
  in.Buttons = input.Buttons;
  in.CursorX = input.CursorX;
  in.CursorY = input.CursorY;
  in.CursorZ = input.CursorZ;
  in.DeltaX = input.DeltaX;
  in.DeltaY = input.DeltaY;
  in.DeltaZ = input.DeltaZ;
  return DispatchInput(in);
}

int32_t widget_system::DispatchInput() {
  if (!g_game_system) return 0;
  return DispatchInput(g_game_system->Input);
}

int32_t widget_system::Update() {
  // Purging before the walk means that widgets removed by the update handlers stay in memory until
  // the next Update, so `w->Next` remains valid.
  Purge();
  for (widget* w = List.Begin(); w != List.End(); w = w->Next)
    if (!(w->Flags & WIDGET_DELETED)) Call(w, WIDGET_UPDATE, 0, 0);
  return 0;
}

int32_t widget_system::Animate() {
  // Remove clears WIDGET_VISIBLE, so this test also leaves out deleted widgets. Disabled ones are
  // still animated.
  for (widget* w = List.Begin(); w != List.End(); w = w->Next)
    if (w->Flags & WIDGET_VISIBLE) Call(w, WIDGET_ANIMATE, 0, 0);
  return 0;
}

int32_t widget_system::Draw(draw_context* target) {
  const intptr_t p1 = reinterpret_cast<intptr_t>(target);
  for (widget* w = List.Begin(); w != List.End(); w = w->Next)
    if (w->Flags & WIDGET_VISIBLE) Call(w, WIDGET_DRAW, p1, 0);
  return 0;
}

// Replaces the capture even if another widget holds it, unlike widget::CaptureMouse, and returns
// the former id so that the caller can put it back.
uint32_t widget_system::SetCapture(uint32_t id) {
  const uint32_t old = Capture;
  Capture = id;
  return old;
}

uint32_t widget_system::SetFocus(uint32_t id) {
  const uint32_t old = Focus;
  Focus = id;
  return old;
}

int32_t widget_system::Enable(uint32_t id, uint32_t state) {
  widget* w = Find(id);
  if (!w) return -1;
  const bool on = state != 0;
  if (on == ((w->Flags & WIDGET_ENABLED) != 0)) return static_cast<int32_t>(state);
  // Sent only on a real change and before the flag is altered, so the proc still sees the old
  // state in Flags and the new one in p1.
  Call(w, WIDGET_ENABLE, state, 0);
  if (on)
    w->Flags |= WIDGET_ENABLED;
  else
    w->Flags &= ~WIDGET_ENABLED;
  return static_cast<int32_t>(state);
}

// ---- widget operations on the owner's ids ----

int32_t widget::CaptureMouse() {
  // Refuses even the widget that already holds the capture. Capture 0 means free, so a widget with
  // id 0 cannot hold it.
  if (!Owner || Owner->Capture != 0) return 255;
  Owner->Capture = Id;
  return 0;
}

int32_t widget::ReleaseMouse() {
  if (!Owner || Owner->Capture != Id) return 255;
  Owner->Capture = 0;
  return 0;
}

// Takes the focus from any other widget without sending it a message.
int32_t widget::SetFocus() {
  if (!Owner) return 255;
  Owner->Focus = Id;
  return 0;
}

int32_t widget::KillFocus() {
  if (!Owner || Owner->Focus != Id) return 255;
  Owner->Focus = 0;
  return 0;
}
