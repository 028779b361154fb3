#pragma once
// The one owner of every widget on screen and the dispatcher of their
// messages. The list is in the order widgets were added, which is drawing
// order: later widgets lie on top and are hit-tested first. Three ids decide
// where input goes: the mouse capture, the key focus and the hover widget.
// Widgets are referred to by id; 0 names no widget.
// Procs may re-enter the system from inside its walks (Send, Find, Add,
// Remove, Enable, capture and focus): nothing is unlinked except by Purge (at
// the start of Update) and the destructor, so a removed widget is merely
// flagged and dies at the next update, after its WIDGET_DESTROY.
#include <cstdint>

#include "engine/widget.h"

class input_system;
class widget_services;

// One frame's input in the input system's terms: key and button states
// (0 up, 1 released this frame, 2 held, 3 pressed this frame), the cursor in
// screen pixels, the wheel position and the changes of this frame.
struct widget_input {
  const uint8_t* Keys = nullptr;     // 256 states by DirectInput scan code
  const uint8_t* Buttons = nullptr;  // left, right, middle
  int32_t CursorX = 0, CursorY = 0, CursorZ = 0;
  int32_t DeltaX = 0, DeltaY = 0, DeltaZ = 0;
};

class widget_system {
 public:
  widget_system() = default;
  // Sends WIDGET_DESTROY to every widget left, in list order, and deletes it.
  ~widget_system();
  widget_system(const widget_system&) = delete;
  widget_system& operator=(const widget_system&) = delete;

  // Stores a clone of `templ` at the end of the list, sets its Owner and
  // sends it WIDGET_CREATE (value1, value2). 0; 255 when the clone cannot be
  // made (nothing is added).
  int32_t Add(const widget& templ, intptr_t value1 = 0, intptr_t value2 = 0);
  // Flags `w` and every widget below it deleted and hidden; drops the capture
  // and focus they hold. 0.
  int32_t Remove(widget* w);
  // Destroys the widgets flagged deleted (WIDGET_DESTROY first).
  void Purge();
  // Flags every widget deleted, then purges. Capture, focus and hover stay.
  void RemoveAll();

  // The first live widget with the id, or null (always null for 0).
  widget* Find(uint32_t id) const;
  // The proc's result, or -1 when no live widget has the id.
  int32_t Send(uint32_t id, uint32_t message, intptr_t p1, intptr_t p2);
  // Appends the ids of the live direct children of `parent` in list order;
  // the number of elements in `children` afterwards (those it held before
  // included). None for parent 0.
  uint32_t GetChildren(uint32_t parent, dword_vector& children) const;
  // The topmost enabled, visible widget whose proc takes the point, or null.
  widget* HitTest(int32_t x, int32_t y);

  // Hover, capture and implicit focus, then `message` to the target with the
  // cursor relative to it (the wheel messages carry `wheel_position` and
  // `wheel_change` instead). The proc's result, or 0 when nobody takes it.
  int32_t DispatchMouse(int32_t x, int32_t y, uint32_t message, intptr_t wheel_position = 0, intptr_t wheel_change = 0);
  // `message` (p1 = scan code) to the focus widget, if any. 0.
  int32_t DispatchKey(uint32_t message, uint32_t code);
  // The frame's input as mouse and key messages, in the fixed order: move,
  // left, right, middle button, wheel, then keys 0 to 255. 0.
  int32_t DispatchInput(const widget_input& input);
  int32_t DispatchInput(const input_system& input);
  // The running program's input (nothing without one).
  int32_t DispatchInput();

  // Purge, then WIDGET_UPDATE to every live widget. 0.
  int32_t Update();
  // WIDGET_ANIMATE to every visible widget. 0.
  int32_t Animate();
  // WIDGET_DRAW (target) to every visible widget. 0.
  int32_t Draw(draw_context* target);

  // Set the capture or focus id (0 clears); the previous id.
  uint32_t SetCapture(uint32_t id);
  uint32_t SetFocus(uint32_t id);
  // Switches WIDGET_ENABLED, sending WIDGET_ENABLE (state) first when it
  // changes. The state, or -1 when no live widget has the id.
  int32_t Enable(uint32_t id, uint32_t state);

  // Whether the input last dispatched had the left button up (neither held,
  // pressed nor released in that frame); false before any input was seen.
  bool LeftButtonUp() const { return InputSeen && LeftButton == 0; }
  // Number of widgets in the list, flagged ones included.
  uint32_t Count() const { return List.Count(); }

  node_list<widget> List;               // every widget, in the order added; owns them
  uint32_t Capture = 0;                 // id holding the mouse capture; 0 none
  uint32_t Focus = 0;                   // id of the key focus; 0 none
  uint32_t Hover = 0;                   // id under the cursor at the last mouse dispatch; 0 none
  widget_services* Services = nullptr;  // the shell's fonts, click, steps; not owned

 private:
  int32_t Call(widget* w, uint32_t message, intptr_t p1, intptr_t p2);

  uint8_t InputSeen = 0;
  uint8_t LeftButton = 0;
};

// The services a widget's procs use: its owner's, or the running program's
// for a template not yet added (so builders can measure labels); may be null.
widget_services* WidgetServices(const widget* w);
