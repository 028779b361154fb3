#pragma once
// What the interface draws into: the one sprite for pictures and glyphs, and
// untextured triangles with a colour per vertex for the frames' borders and
// fills. The video system backs it with the renderer; tests back it with a
// recorder (the video system is the one in the game). Everything is alpha-blended over what lies below, in screen
// pixels with y growing downward. A frame is bracketed by BeginFrame/EndFrame
// (the loading dialog presents through them while the main loop has not
// started yet).
#include <cstdint>

class sprite;

// One pre-transformed vertex: position in screen pixels, depth 0..1, reciprocal
// w (always 1), colour 0xAARRGGBB. 20 bytes, the layout frames build.
struct coloured_vertex {
  float X = 0, Y = 0, Z = 0, Rhw = 1;
  uint32_t Colour = 0;
};
static_assert(sizeof(coloured_vertex) == 20, "frames build 20-byte vertices");

class draw_context {
 public:
  virtual ~draw_context() = default;
  // The sprite for pictures and text; null while the device has none.
  virtual sprite* CurrentSprite() = 0;
  // Draws `count` vertices as a list of untextured triangles (count / 3 of
  // them, a trailing remainder is ignored). Nothing is drawn for null or 0.
  virtual void DrawTriangles(const coloured_vertex* vertices, uint32_t count) = 0;
  // Starts a frame cleared to opaque black: 0, or 255 when nothing can be drawn.
  virtual uint8_t BeginFrame() = 0;
  // Ends the frame begun by BeginFrame and presents it: 0.
  virtual uint8_t EndFrame() = 0;
};
