/*
 * Draws a world inside a widget and converts between screen pixels and world coordinates. Both
 * conversions use the device viewport with the world's own projection and view matrices, so they
 * agree with each other. Pick builds on ScreenToWorld: it narrows the candidates with the grid,
 * then tests those that have a shape with ODE.
 */
#include "shell/world_view.h"

#include <ode/ode.h>

#include <new>

#include "engine/draw_context.h"
#include "engine/game_system.h"
#include "engine/math3d.h"
#include "engine/sprite.h"
#include "world/game_object.h"
#include "world/object_template.h"
#include "world/object_types.h"
#include "world/world.h"

namespace {

constexpr dReal kProbeRadius = 0.1;

bool IsDecoration(const game_object* o) { return o->Template && o->Template->Category() == CATEGORY_DECORATION; }

}  // namespace

viewport3 DeviceViewport() {
  if (!g_game_system) return viewport3{};
  const video_system& video = g_game_system->Video;
  if (video.Sprite) {
    const sprite_viewport v = video.Sprite->Viewport();
    return viewport3{static_cast<float>(v.X),
                     static_cast<float>(v.Y),
                     static_cast<float>(v.Width),
                     static_cast<float>(v.Height),
                     0.0f,
                     1.0f};
  }
  return viewport3{0.0f, 0.0f, static_cast<float>(video.Width), static_cast<float>(video.Height), 0.0f, 1.0f};
}

vector3 ScreenToWorld(const world& w, float x, float y) {
  return Vec3Unproject({x, y, 1.0f}, DeviceViewport(), w.Projection, w.View, MatrixTranslation(0, 0, 0));
}

vector3 WorldToScreen(const world& w, float x, float y, float z) {
  return Vec3Project({0.0f, 0.0f, 0.0f}, DeviceViewport(), w.Projection, w.View, MatrixTranslation(x, y, z));
}

world_view_widget::world_view_widget(world* shown, int32_t parallax) : Parallax(parallax), World(shown) {
  Flags = WIDGET_ENABLED | WIDGET_VISIBLE;
  Proc = WorldViewProc;
}

widget* world_view_widget::Clone() const {
  world_view_widget* copy = new (std::nothrow) world_view_widget(World, Parallax);
  if (!copy) return nullptr;
  copy->CopyWidgetFrom(*this);
  return copy;
}

game_object* world_view_widget::Pick(int32_t x, int32_t y) const {
  if (!World) return nullptr;
  const vector3 at = ScreenToWorld(*World, static_cast<float>(x), static_cast<float>(y));
  // Created in no space, so space collision passes do not meet it. It has to be destroyed by hand,
  // so the loop below stops through its condition instead of returning.
  dGeomID probe = dCreateSphere(nullptr, kProbeRadius);
  dGeomSetPosition(probe, at.X, at.Y, kPlayPlaneZ);
  dReal aabb[6];  // min x, max x, min y, max y, min z, max z
  dGeomGetAABB(probe, aabb);

  // ODE gives min and max pairs per axis while Set takes one corner and then the other, hence the
  // index order. A point at x 5 gives 4.9 to 5.1; z spans the world's whole depth.
  query_box column;
  column.Set(static_cast<float>(aabb[0]), static_cast<float>(aabb[2]), World->Box[2], static_cast<float>(aabb[1]),
             static_cast<float>(aabb[3]), World->Box[5]);
  object_vector candidates;
  World->Grid.Query(column, candidates);

  game_object* found = nullptr;
  for (game_object* const* p = candidates.Begin(); p != candidates.End() && !found; ++p) {
    game_object* const o = *p;
    if (o->Geom) {
      dContactGeom contact;
      // One contact is enough for a hit. A candidate from the column whose shape misses the probe
      // at the play plane is passed over.
      if (dCollide(probe, o->Geom, 1, &contact, sizeof(dContactGeom)) > 0) found = o;
    } else if (IsDecoration(o)) {
      found = o;
    }
  }
  dGeomDestroy(probe);
  return found;
}

int32_t WorldViewProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  if (message == WIDGET_DRAW) {
    // The cast holds only for a world_view_widget, so this proc must not be set on another widget
    // type.
    auto* view = static_cast<world_view_widget*>(w);
    auto* target = reinterpret_cast<draw_context*>(p1);
    sprite* s = target ? target->CurrentSprite() : nullptr;
    if (view->World && s) view->World->Draw(*s, view->Parallax);
  }
  return WidgetProc(w, message, p1, p2);
}
