#pragma once
// The world view: the full-screen widget through which every screen shows the
// game's world (menus, play, editor). Drawing it draws the whole world with
// the world's own camera over the whole screen; the widget's rectangle only
// decides where it takes the mouse. It also answers which world object lies
// under a screen point. The world belongs to the game; the view never owns it.
#include <cstdint>

#include "engine/math3d.h"
#include "engine/widget.h"

class world;
class game_object;

class world_view_widget : public widget {
 public:
  // Flags enabled and visible, proc WorldViewProc.
  world_view_widget(world* shown, int32_t parallax);
  uint32_t GetType() const override { return WIDGET_TYPE_WORLD_VIEW; }
  // A copy of every member; null when memory is exhausted.
  widget* Clone() const override;

  // The object under screen pixel (x, y), or null: an object with a geom when
  // a small probe at the play plane touches its shape, a decoration when the
  // probe's column through the world's depth holds its position. The first
  // match in the grid's query order wins.
  game_object* Pick(int32_t x, int32_t y) const;

  int32_t Parallax = 0;    // depth parallax of the drawing; 0 flat
  world* World = nullptr;  // not owned
};

// The area the device draws into: the sprite's viewport, else the configured
// screen size (no device); depth 0 to 1.
viewport3 DeviceViewport();
// The world point under screen pixel (x, y) through the world's camera and
// the device viewport (its depth is meaningless: the camera is orthographic).
vector3 ScreenToWorld(const world& w, float x, float y);
// The screen point of world point (x, y, z) through the same camera.
vector3 WorldToScreen(const world& w, float x, float y, float z);

// Draws the widget's world on WIDGET_DRAW (p1 the draw_context), then WidgetProc.
int32_t WorldViewProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2);
