#pragma once
// Recording stand-ins for what widgets draw into and ask the shell for, a
// message log for procs under test, and a scripted input frame.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/draw_context.h"
#include "engine/sprite.h"
#include "engine/widget.h"
#include "engine/widget_services.h"
#include "engine/widget_system.h"

namespace widget_test {

struct sprite_call {
  const texture* Image;
  sprite_vector Scaling;
  sprite_vector Translation;
  uint32_t Colour;
  bool HasSource, HasCentre;
  float Rotation;
};

class recording_sprite : public sprite {
 public:
  void Begin() override { ++Begins; }
  void End() override { ++Ends; }
  void Draw(const texture* image, const sprite_rect* source, sprite_vector scaling, const sprite_vector* centre,
            float rotation, sprite_vector translation, uint32_t colour) override {
    Calls.push_back({image, scaling, translation, colour, source != nullptr, centre != nullptr, rotation});
  }
  sprite_viewport Viewport() const override { return {0, 0, ScreenWidth, ScreenHeight}; }

  int Begins = 0, Ends = 0;
  std::vector<sprite_call> Calls;
  int32_t ScreenWidth = 800, ScreenHeight = 600;
};

class recording_target : public draw_context {
 public:
  sprite* CurrentSprite() override { return HasSprite ? &Recorder : nullptr; }
  void DrawTriangles(const coloured_vertex* v, uint32_t count) override { Triangles.emplace_back(v, v + count); }
  uint8_t BeginFrame() override {
    ++Frames;
    return BeginResult;
  }
  uint8_t EndFrame() override {
    ++Presents;
    return 0;
  }

  recording_sprite Recorder;
  bool HasSprite = true;
  uint8_t BeginResult = 0;
  int Frames = 0, Presents = 0;
  std::vector<std::vector<coloured_vertex>> Triangles;
};

struct text_call {
  uint32_t Font;
  std::u16string Text;
  int32_t X, Y;
  float Scale;
  uint32_t Colour;
};

// A font whose glyphs are 10 x 20 pixels at scale 1 and which has every
// printable ASCII character except those listed in Missing.
class fake_services : public widget_services {
 public:
  void DrawText(draw_context*, uint32_t font, const char16_t* text, int32_t x, int32_t y, float scale,
                uint32_t colour) override {
    Texts.push_back({font, text, x, y, scale, colour});
  }
  void MeasureText(uint32_t, const char16_t* text, float scale, int32_t* width, int32_t* height) override {
    int32_t n = 0;
    for (const char16_t* p = text; *p; ++p)
      if (HasGlyph(0, *p)) ++n;
    *width = static_cast<int32_t>(10 * scale) * n;
    *height = n ? static_cast<int32_t>(20 * scale) : 0;
  }
  bool HasGlyph(uint32_t, char16_t code) override {
    return code >= 0x20 && code < 0x7F && Missing.find(code) == std::u16string::npos;
  }
  sound_segment* ClickSound() override { return Click; }
  uint32_t TickCount() override { return Ticks; }

  std::vector<text_call> Texts;
  std::u16string Missing;
  sound_segment* Click = nullptr;
  uint32_t Ticks = 0;
};

struct logged_message {
  uint32_t Id, Message;
  intptr_t P1, P2;
};

// Every message that reaches a widget whose proc is LoggingProc (or a proc
// that calls Log), in order.
inline std::vector<logged_message>& Log() {
  static std::vector<logged_message> log;
  return log;
}

inline void Record(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  if (message != WIDGET_HITTEST) Log().push_back({w->Id, message, p1, p2});
}

inline int32_t LoggingProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  Record(w, message, p1, p2);
  return WidgetProc(w, message, p1, p2);
}

// The messages of `message` in the log, as (id, p1, p2).
inline std::vector<logged_message> Messages(uint32_t message) {
  std::vector<logged_message> out;
  for (const logged_message& m : Log())
    if (m.Message == message) out.push_back(m);
  return out;
}

// One frame of input: key and button states and the cursor.
struct input_frame {
  uint8_t Keys[256] = {};
  uint8_t Buttons[3] = {};
  int32_t X = 0, Y = 0, Z = 0, DX = 0, DY = 0, DZ = 0;

  widget_input View() const {
    widget_input in;
    in.Keys = Keys;
    in.Buttons = Buttons;
    in.CursorX = X;
    in.CursorY = Y;
    in.CursorZ = Z;
    in.DeltaX = DX;
    in.DeltaY = DY;
    in.DeltaZ = DZ;
    return in;
  }
};

constexpr uint8_t UP = 0, RELEASED = 1, HELD = 2, PRESSED = 3;

// Fills a template's common members.
inline void Place(widget& t, uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t w, int32_t h,
                  widget_proc proc = LoggingProc, uint32_t flags = WIDGET_ENABLED | WIDGET_VISIBLE) {
  t.Id = id;
  t.ParentId = parent;
  t.X = x;
  t.Y = y;
  t.Width = w;
  t.Height = h;
  t.Proc = proc;
  t.Flags = flags;
}

// Adds a plain widget.
inline void AddPlain(widget_system& ws, uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t w, int32_t h,
                     widget_proc proc = LoggingProc, uint32_t flags = WIDGET_ENABLED | WIDGET_VISIBLE) {
  widget t;
  Place(t, id, parent, x, y, w, h, proc, flags);
  ws.Add(t);
}

}  // namespace widget_test
