#pragma once
// Widgets: the rectangles every screen is built from. A widget has an id, the
// id of the parent that receives its notifications, an absolute position and
// size in screen pixels, three flag bits and a message proc that holds its
// behaviour (two widgets of one class may behave quite differently).
// A widget is never created in place: a builder fills a template on its own
// stack and hands it to `widget_system::Add`, which stores a `Clone` and owns
// it from then on; the template stays the builder's. Texts are owned copies; a
// frame's vertices are shared by reference count between a template and its
// clones, so clearing the template's `Resource` (or not) is always safe.
// `world_view_widget` (type 0x7100, the view of the world) belongs to the
// shell and derives from `widget` in the same way.
#include <cstdint>

#include "engine/containers.h"
#include "engine/draw_context.h"

class draw_context;
class widget_system;
class widget;

// The message proc: 1 handled, 0 not handled; for WIDGET_HITTEST nonzero means
// inside. Parameters are pointer-wide: WIDGET_DRAW carries a draw_context*,
// WIDGET_EDIT_SETTEXT a text, screens their own pointers.
using widget_proc = int32_t (*)(widget* w, uint32_t message, intptr_t p1, intptr_t p2);

// Messages of the toolkit.
constexpr uint32_t WIDGET_DRAW = 0x100;  // p1 draw_context*
constexpr uint32_t WIDGET_UPDATE = 0x300;
constexpr uint32_t WIDGET_ANIMATE = 0x301;
constexpr uint32_t WIDGET_LBUTTONDOWN = 0x401;  // p1, p2: cursor relative to the widget
constexpr uint32_t WIDGET_LBUTTONUP = 0x402;
constexpr uint32_t WIDGET_MOUSEMOVE = 0x403;
constexpr uint32_t WIDGET_HITTEST = 0x405;
constexpr uint32_t WIDGET_MOUSEENTER = 0x406;
constexpr uint32_t WIDGET_MOUSELEAVE = 0x407;
constexpr uint32_t WIDGET_RBUTTONDOWN = 0x408;
constexpr uint32_t WIDGET_RBUTTONUP = 0x409;
constexpr uint32_t WIDGET_MBUTTONDOWN = 0x40A;
constexpr uint32_t WIDGET_MBUTTONUP = 0x40B;
constexpr uint32_t WIDGET_WHEEL = 0x40C;    // p1 wheel position, p2 its change this frame
constexpr uint32_t WIDGET_NOTIFY = 0x500;   // p1 message or code, p2 sender id
constexpr uint32_t WIDGET_KEYDOWN = 0x601;  // p1 DirectInput scan code
constexpr uint32_t WIDGET_KEYUP = 0x602;
constexpr uint32_t WIDGET_CREATE = 0x901;  // p1, p2: the values given to Add
constexpr uint32_t WIDGET_DESTROY = 0x902;
constexpr uint32_t WIDGET_ENABLE = 0x903;  // p1 the new state, 0 or 1
constexpr uint32_t WIDGET_SCREEN_INIT = 0x1006;
constexpr uint32_t WIDGET_EDIT_SETTEXT = 0x1108;  // p1 const char16_t*

// Notification codes carried in p1 of WIDGET_NOTIFY (besides 0x401, 0x402,
// 0x406 and 0x407, which are the messages themselves).
constexpr uint32_t WIDGET_EDIT_CLICKED = 0x1105;
constexpr uint32_t WIDGET_EDIT_ENTER = 0x1107;
constexpr uint32_t WIDGET_EDIT_CHANGED = 0x1108;

// widget::Flags bits; no other bit is used.
constexpr uint32_t WIDGET_ENABLED = 0x1;  // takes mouse input
constexpr uint32_t WIDGET_VISIBLE = 0x4;  // drawn, animated, hit-testable
constexpr uint32_t WIDGET_DELETED = 0x8;  // removed; destroyed at the next purge

// GetType values: 0x7n00 for a direct descendant of `widget`, +0x10 below that.
constexpr uint32_t WIDGET_TYPE_WIDGET = 0x7000;
constexpr uint32_t WIDGET_TYPE_WORLD_VIEW = 0x7100;
constexpr uint32_t WIDGET_TYPE_TEXT = 0x7300;
constexpr uint32_t WIDGET_TYPE_EDIT = 0x7310;
constexpr uint32_t WIDGET_TYPE_BUFFER = 0x7400;
constexpr uint32_t WIDGET_TYPE_FRAME = 0x7410;
constexpr uint32_t WIDGET_TYPE_IMAGE = 0x7500;

// The stock procs (see widget_procs.cpp and edit_widget.cpp).
int32_t WidgetProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2);
int32_t TextWidgetProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2);
int32_t FrameWidgetDefaultProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2);
int32_t FrameWidgetProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2);
int32_t FixedFrameWidgetProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2);
int32_t ImageWidgetProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2);
int32_t EditWidgetProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2);

class widget {
 public:
  widget();
  virtual ~widget();

 private:
  // Links of the owner's list, right behind the vtable word; meaningless in a
  // template.
  template <class, std::size_t>
  friend class linked_list;
  friend class widget_system;
  widget* Prev = nullptr;
  widget* Next = nullptr;
  uint8_t Removing = 0;  // set while Remove walks below this widget

 public:
  // The deleting destructor: destroys the widget, and frees its memory when
  // bit 0 of `flags` is set (the widget system always sets it).
  void Delete(uint32_t flags);
  virtual uint32_t GetType() const { return WIDGET_TYPE_WIDGET; }
  // A new object of the same class holding a copy of this one; null when
  // memory is exhausted.
  virtual widget* Clone() const;

  // Mouse capture and key focus on the owner: 0, or 255 when refused
  // (CaptureMouse while anyone holds the capture, ReleaseMouse or KillFocus
  // by a widget that does not hold it). Need `Owner`.
  int32_t CaptureMouse();
  int32_t ReleaseMouse();
  int32_t SetFocus();
  int32_t KillFocus();

  uint32_t Id = 0;        // lookups go by id; 0 is never looked up
  uint32_t ParentId = 0;  // receives the notifications; 0 none
  int32_t X = 0, Y = 0;   // left, top in screen pixels (absolute)
  int32_t Width = 0, Height = 0;
  uint32_t Flags = WIDGET_ENABLED | WIDGET_VISIBLE;
  uintptr_t UserData = 0;          // free for the proc (screens hang their state here)
  widget_system* Owner = nullptr;  // set by widget_system::Add
  widget_proc Proc = WidgetProc;

 protected:
  // Copies every member of `source` except the list links.
  void CopyWidgetFrom(const widget& source);

 private:
  widget(const widget&) = delete;
  widget& operator=(const widget&) = delete;
};

class text_widget : public widget {
 public:
  text_widget();
  ~text_widget() override;
  uint32_t GetType() const override { return WIDGET_TYPE_TEXT; }
  widget* Clone() const override;

  // Replaces the text with a copy of `text` (null counts as empty) and
  // measures the widget. 0, or 255 when memory is exhausted (the old text
  // is then kept).
  int32_t SetText(const char16_t* text);
  // Width and Height := the size of the text in its font and scale.
  void Measure();
  // Every widget member, Font, Scale, Colour and a copy of the text. 0, or
  // 255 when the copy of the text cannot be made (the widget keeps no text).
  int32_t CopyFrom(const text_widget& source);

  char16_t* Text = nullptr;  // owned; never null in a widget that is added or drawn
  uint32_t Font = 0;         // index of the shell's font
  float Scale = 1.0f;        // glyph scale, 1 the font's natural size
  uint32_t Colour = 0xFFFFFFFF;
};

// A one-line entry of a fixed length, always padded with blanks to Length.
class edit_widget : public text_widget {
 public:
  edit_widget();
  uint32_t GetType() const override { return WIDGET_TYPE_EDIT; }
  widget* Clone() const override;

  // Sets the text and takes its length as the field's length; the cursor goes
  // after the last non-blank character (at most Length - 1). An empty or null
  // text gives a field of length 0 that takes no input. 0, or 255 when memory
  // is exhausted.
  int32_t SetText(const char16_t* text);
  // The position after the last non-blank of the first `length` characters,
  // at most length - 1; 0 when they are all blank.
  static int32_t EndPosition(const char16_t* text, int32_t length);

  int32_t Length = 0;  // characters, fixed
  int32_t Cursor = 0;  // 0 to Length - 1
};

// Shared, reference-counted vertices of a frame: the outer rectangle in the
// border colour, then the inner one in the fill colour, two triangles each.
class frame_geometry {
 public:
  static constexpr uint32_t kVertexCount = 12;
  // A new geometry with one reference; null when memory is exhausted.
  static frame_geometry* Create();
  void AddRef() { ++References; }
  void Release();

  coloured_vertex* Vertices() { return Vertex; }
  const coloured_vertex* Vertices() const { return Vertex; }

 private:
  frame_geometry() = default;
  uint32_t References = 1;
  coloured_vertex Vertex[kVertexCount];
};

// A counted reference to a frame's geometry: copying adds a reference,
// assigning null or destroying releases one.
class geometry_ref {
 public:
  geometry_ref() = default;
  ~geometry_ref() { Reset(nullptr); }
  geometry_ref(const geometry_ref& other) : Geometry(other.Geometry) {
    if (Geometry) Geometry->AddRef();
  }
  geometry_ref& operator=(const geometry_ref& other);
  geometry_ref& operator=(decltype(nullptr)) {
    Reset(nullptr);
    return *this;
  }
  // Takes over one reference of `geometry` (null releases).
  void Reset(frame_geometry* geometry);
  frame_geometry* Get() const { return Geometry; }
  explicit operator bool() const { return Geometry != nullptr; }

 private:
  frame_geometry* Geometry = nullptr;
};

class buffer_widget : public widget {
 public:
  buffer_widget() = default;
  uint32_t GetType() const override { return WIDGET_TYPE_BUFFER; }
  widget* Clone() const override;
  // Every widget member and a reference to the same resource.
  void CopyFrom(const buffer_widget& source);

  geometry_ref Resource;  // released by the destructor
};

class frame_widget : public buffer_widget {
 public:
  frame_widget();
  uint32_t GetType() const override { return WIDGET_TYPE_FRAME; }
  widget* Clone() const override;
  void CopyFrom(const frame_widget& source);
  // (Re)builds the vertices from the position, size, border width and
  // colours into a new geometry. 0, or 255 when memory is exhausted (the
  // frame then holds no geometry and draws nothing).
  int32_t BuildGeometry();

  uint32_t FillColour = 0;       // ARGB of the inner rectangle
  uint32_t BorderColour = 0;     // ARGB of the border
  int32_t BorderWidth = 0;       // pixels, outside (X, Y, Width, Height)
  uint32_t DragState = 1;        // 1 idle, 2 being dragged
  int32_t GrabX = 0, GrabY = 0;  // cursor relative to the frame when the drag began
};

class texture;

class image_widget : public widget {
 public:
  image_widget() = default;
  uint32_t GetType() const override { return WIDGET_TYPE_IMAGE; }
  widget* Clone() const override;
  void CopyFrom(const image_widget& source);

  const texture* Texture = nullptr;  // not owned (the shell's image table)
  uint32_t Colour = 0xFFFFFFFF;      // ARGB modulate colour
};

// The 12 vertices of a bordered rectangle (x, y, width, height) with a
// border of `border` pixels outside it: two triangles over the outer
// rectangle in `border_colour`, then two over the inner one in `fill`.
void MakeFrameVertices(int32_t x, int32_t y, int32_t width, int32_t height, int32_t border, uint32_t fill,
                       uint32_t border_colour, coloured_vertex out[12]);

// The character that the key of DirectInput scan code `code` types in an edit
// field (letters in upper case, digits, the blank), or 0 for none.
char16_t EditKeyCharacter(uint32_t code);

// A zero-terminated UTF-16 length.
uint32_t WidgetTextLength(const char16_t* text);
