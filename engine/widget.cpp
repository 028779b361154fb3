// Construction, copying and destruction of the widget classes.
#include "engine/widget.h"

#include <new>

#include "engine/widget_services.h"
#include "engine/widget_system.h"

uint32_t WidgetTextLength(const char16_t* text) {
  uint32_t n = 0;
  if (text)
    while (text[n]) ++n;
  return n;
}

// A fresh copy of `text` (null counts as empty), or null when memory is out.
static char16_t* CopyText(const char16_t* text) {
  const uint32_t n = WidgetTextLength(text);
  // The extra unit holds the terminator, so a text of 3 units takes 4. Null text still gets a
  // buffer of 1, so a null result can only mean that memory ran out.
  char16_t* copy = new (std::nothrow) char16_t[n + 1];
  if (!copy) return nullptr;
  for (uint32_t i = 0; i < n; ++i) copy[i] = text[i];
  copy[n] = 0;
  return copy;
}

// ---- widget ----

widget::widget() = default;
widget::~widget() = default;

// The destructor is virtual, so both branches destroy the derived object in full. With bit 0 clear
// the memory stays allocated and remains the caller's.
void widget::Delete(uint32_t flags) {
  if (flags & 1)
    delete this;
  else
    this->~widget();
}

// Prev, Next and Removing keep their own values, since the copy is not in the source's list.
// UserData is copied as a plain value, so whatever it refers to is shared.
void widget::CopyWidgetFrom(const widget& source) {
  Id = source.Id;
  ParentId = source.ParentId;
  X = source.X;
  Y = source.Y;
  Width = source.Width;
  Height = source.Height;
  Flags = source.Flags;
  UserData = source.UserData;
  Owner = source.Owner;
  Proc = source.Proc;
}

widget* widget::Clone() const {
  widget* copy = new (std::nothrow) widget;
  if (copy) copy->CopyWidgetFrom(*this);
  return copy;
}

// ---- text_widget ----

text_widget::text_widget() = default;

text_widget::~text_widget() {
  delete[] Text;
  Text = nullptr;
}

int32_t text_widget::CopyFrom(const text_widget& source) {
  CopyWidgetFrom(source);
  Font = source.Font;
  Scale = source.Scale;
  Colour = source.Colour;
  // `source` must be a different widget, because the old text is freed before source.Text is read.
  delete[] Text;
  Text = CopyText(source.Text);
  return Text ? 0 : 255;
}

widget* text_widget::Clone() const {
  text_widget* copy = new (std::nothrow) text_widget;
  if (!copy) return nullptr;
  if (copy->CopyFrom(*this) != 0) {
    delete copy;
    return nullptr;
  }
  return copy;
}

// The copy is made before the old text is freed, so `text` may point into this widget's own Text,
// and a failed allocation changes nothing.
int32_t text_widget::SetText(const char16_t* text) {
  char16_t* copy = CopyText(text);
  if (!copy) return 255;
  delete[] Text;
  Text = copy;
  Measure();
  return 0;
}

// Without services or text the size becomes 0 x 0. A widget with no owner, such as a fresh
// template, is measured with the services of the game's widget system.
void text_widget::Measure() {
  int32_t w = 0, h = 0;
  widget_services* services = WidgetServices(this);
  if (services && Text) services->MeasureText(Font, Text, Scale, &w, &h);
  Width = w;
  Height = h;
}

// ---- edit_widget ----

edit_widget::edit_widget() {
  Proc = TextWidgetProc;
  Font = 0;
  Scale = 1.0f;
}

widget* edit_widget::Clone() const {
  edit_widget* copy = new (std::nothrow) edit_widget;
  if (!copy) return nullptr;
  if (copy->CopyFrom(*this) != 0) {
    delete copy;
    return nullptr;
  }
  copy->Length = Length;
  copy->Cursor = Cursor;
  return copy;
}

// For "AB  " with n = 4 the loop leaves end at 2. "ABCD" gives 4, cut to 3 so that the cursor
// stays on a character, and n = 0 gives -1, raised to 0.
int32_t edit_widget::EndPosition(const char16_t* text, int32_t n) {
  int32_t end = 0;
  for (int32_t i = 0; i < n; ++i)
    if (text[i] != u' ') end = i + 1;
  if (end > n - 1) end = n - 1;
  return end < 0 ? 0 : end;
}

int32_t edit_widget::SetText(const char16_t* text) {
  // Counted before the base call, which frees the old Text that `text` may point to.
  const int32_t n = static_cast<int32_t>(WidgetTextLength(text));
  if (text_widget::SetText(text) != 0) return 255;
  Length = n;
  Cursor = EndPosition(Text, n);
  return 0;
}

// ---- frame geometry ----

frame_geometry* frame_geometry::Create() { return new (std::nothrow) frame_geometry; }

void frame_geometry::Release() {
  if (--References == 0) delete this;
}

// Stores the pointer without calling AddRef, so the caller gives up the reference it held.
void geometry_ref::Reset(frame_geometry* geometry) {
  frame_geometry* old = Geometry;
  Geometry = geometry;
  if (old) old->Release();
}

geometry_ref& geometry_ref::operator=(const geometry_ref& other) {
  // Adding the new reference before releasing the old one keeps self-assignment from destroying
  // the geometry: a count of 1 goes to 2 and back to 1, never through 0.
  if (other.Geometry) other.Geometry->AddRef();
  Reset(other.Geometry);
  return *this;
}

// ---- buffer_widget, frame_widget ----

void buffer_widget::CopyFrom(const buffer_widget& source) {
  CopyWidgetFrom(source);
  Resource = source.Resource;
}

widget* buffer_widget::Clone() const {
  buffer_widget* copy = new (std::nothrow) buffer_widget;
  if (copy) copy->CopyFrom(*this);
  return copy;
}

frame_widget::frame_widget() { Proc = FrameWidgetDefaultProc; }

void frame_widget::CopyFrom(const frame_widget& source) {
  buffer_widget::CopyFrom(source);
  FillColour = source.FillColour;
  BorderColour = source.BorderColour;
  BorderWidth = source.BorderWidth;
  DragState = source.DragState;
  GrabX = source.GrabX;
  GrabY = source.GrabY;
}

widget* frame_widget::Clone() const {
  frame_widget* copy = new (std::nothrow) frame_widget;
  if (copy) copy->CopyFrom(*this);
  return copy;
}

// For x = 10, y = 20, width = 100, height = 50 and border = 2, the outer rectangle runs from (8,
// 18) to (112, 72) and the inner one from (10, 20) to (110, 70).
void MakeFrameVertices(int32_t x, int32_t y, int32_t width, int32_t height, int32_t border, uint32_t fill,
                       uint32_t border_colour, coloured_vertex out[12]) {
  const float b = static_cast<float>(border);
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  struct corner {
    float X, Y;
  };
  // The inner rectangle is drawn over the outer one, so the border shows as a
  // band of width b (and a translucent fill blends over the border colour).
  const corner outer[6] = {{fx - b, fy - b},         {fx + w + b, fy - b}, {fx - b, fy + h + b},
                           {fx + w + b, fy + h + b}, {fx - b, fy + h + b}, {fx + w + b, fy - b}};
  const corner inner[6] = {{fx, fy}, {fx + w, fy}, {fx, fy + h}, {fx + w, fy + h}, {fx, fy + h}, {fx + w, fy}};
  for (int i = 0; i < 6; ++i) {
    out[i] = coloured_vertex{outer[i].X, outer[i].Y, 0.5f, 1.0f, border_colour};
    out[6 + i] = coloured_vertex{inner[i].X, inner[i].Y, 0.5f, 1.0f, fill};
  }
}

// Builds a new object instead of changing the shared vertices, so clones that refer to the old
// geometry keep their picture. Releasing first leaves Resource null if Create fails.
int32_t frame_widget::BuildGeometry() {
  Resource = nullptr;
  frame_geometry* geometry = frame_geometry::Create();
  if (!geometry) return 255;
  MakeFrameVertices(X, Y, Width, Height, BorderWidth, FillColour, BorderColour, geometry->Vertices());
  Resource.Reset(geometry);
  return 0;
}

// ---- image_widget ----

void image_widget::CopyFrom(const image_widget& source) {
  CopyWidgetFrom(source);
  Texture = source.Texture;
  Colour = source.Colour;
}

widget* image_widget::Clone() const {
  image_widget* copy = new (std::nothrow) image_widget;
  if (copy) copy->CopyFrom(*this);
  return copy;
}
