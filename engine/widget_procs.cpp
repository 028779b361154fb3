// The stock procs of plain widgets, labels, frames and pictures. Procs chain:
// each ends in the more general one, down to WidgetProc.
#include "engine/audio_system.h"
#include "engine/draw_context.h"
#include "engine/game_system.h"
#include "engine/sprite.h"
#include "engine/widget.h"
#include "engine/widget_services.h"
#include "engine/widget_system.h"

static int32_t SendToParent(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  if (!w->Owner) return -1;
  return w->Owner->Send(w->ParentId, message, p1, p2);
}

int32_t WidgetProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  switch (message) {
    case WIDGET_LBUTTONDOWN:
    case WIDGET_LBUTTONUP:
    case WIDGET_MOUSEENTER:
    case WIDGET_MOUSELEAVE: SendToParent(w, WIDGET_NOTIFY, message, w->Id); return 1;
    case WIDGET_HITTEST:
      // Unsigned, so that a point left of or above the widget is outside.
      return static_cast<uint32_t>(p1) < static_cast<uint32_t>(w->Width) &&
             static_cast<uint32_t>(p2) < static_cast<uint32_t>(w->Height);
    case WIDGET_NOTIFY: return SendToParent(w, WIDGET_NOTIFY, p1, p2);
    default: return 0;
  }
}

int32_t TextWidgetProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  text_widget* t = static_cast<text_widget*>(w);
  widget_services* services = WidgetServices(w);
  if (message == WIDGET_DRAW) {
    if (services && t->Text)
      services->DrawText(reinterpret_cast<draw_context*>(p1), t->Font, t->Text, t->X, t->Y, t->Scale, t->Colour);
  } else if (message == WIDGET_LBUTTONDOWN && (w->Flags & WIDGET_ENABLED)) {
    sound_segment* click = services ? services->ClickSound() : nullptr;
    if (click && g_game_system) g_game_system->Audio.PlaySound(click, 1);
  }
  return WidgetProc(w, message, p1, p2);
}

int32_t FrameWidgetDefaultProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  return WidgetProc(w, message, p1, p2);
}

// Moves a dragged frame and its direct children by (dx, dy); child frames
// get new geometry, grandchildren stay put.
static void MoveFrame(frame_widget* f, int32_t dx, int32_t dy) {
  f->X += dx;
  f->Y += dy;
  f->BuildGeometry();
  widget_system* owner = f->Owner;
  if (!owner) return;
  dword_vector children;
  owner->GetChildren(f->Id, children);
  for (const uint32_t id : children) {
    widget* child = owner->Find(id);
    if (!child) continue;
    child->X += dx;
    child->Y += dy;
    if (child->GetType() == WIDGET_TYPE_FRAME) static_cast<frame_widget*>(child)->BuildGeometry();
  }
}

int32_t FrameWidgetProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  frame_widget* f = static_cast<frame_widget*>(w);
  switch (message) {
    case WIDGET_DRAW: {
      draw_context* target = reinterpret_cast<draw_context*>(p1);
      // A frame whose geometry could not be built draws nothing.
      if (target && f->Resource) target->DrawTriangles(f->Resource.Get()->Vertices(), frame_geometry::kVertexCount);
      return 1;
    }
    case WIDGET_LBUTTONDOWN:
      f->GrabY = static_cast<int32_t>(p2);
      f->DragState = 2;
      f->GrabX = static_cast<int32_t>(p1);
      f->CaptureMouse();  // refused while another widget holds it; the drag starts anyway
      break;
    case WIDGET_LBUTTONUP:
      f->DragState = 1;
      f->ReleaseMouse();
      break;
    case WIDGET_MOUSEMOVE:
      if (f->DragState != 2) break;
      // The button came up while the application was switched away (the
      // input resets it without a release): the drag is over.
      if (f->Owner && f->Owner->LeftButtonUp()) {
        f->DragState = 1;
        f->ReleaseMouse();
        break;
      }
      MoveFrame(f, static_cast<int32_t>(p1) - f->GrabX, static_cast<int32_t>(p2) - f->GrabY);
      break;
    default: break;
  }
  return FrameWidgetDefaultProc(w, message, p1, p2);
}

int32_t FixedFrameWidgetProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  if (message == WIDGET_LBUTTONDOWN || message == WIDGET_LBUTTONUP) return FrameWidgetDefaultProc(w, message, p1, p2);
  return FrameWidgetProc(w, message, p1, p2);
}

int32_t ImageWidgetProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  if (message != WIDGET_DRAW) return WidgetProc(w, message, p1, p2);
  image_widget* image = static_cast<image_widget*>(w);
  draw_context* target = reinterpret_cast<draw_context*>(p1);
  sprite* s = target ? target->CurrentSprite() : nullptr;
  if (s) {
    s->Begin();
    s->Draw(image->Texture, nullptr, sprite_vector{1.0f, 1.0f}, nullptr, 0.0f,
            sprite_vector{static_cast<float>(w->X), static_cast<float>(w->Y)}, image->Colour);
    s->End();
  }
  return 1;
}
