#pragma once
// The one 2D drawing interface of the program: every picture, glyph and world
// object is drawn through a `sprite`. The video system backs it with the real
// renderer; tests back it with a recorder. Positions are screen pixels with y
// growing downward, angles radians (counterclockwise on screen as seen by the
// player), colours 0xAARRGGBB multiplied into the picture.
#include <cstdint>

class texture;  // a picture owned by the video system; opaque above it

struct sprite_vector {
  float X = 0, Y = 0;
};

struct sprite_rect {  // pixels of a texture: [Left, Right) x [Top, Bottom)
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct sprite_viewport {  // the drawing area in screen pixels
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
};

class sprite {
 public:
  virtual ~sprite() = default;
  // Brackets a run of Draw calls.
  virtual void Begin() = 0;
  virtual void End() = 0;
  // Draws `image` (its whole area when `source` is null) scaled by `scaling`,
  // turned by `rotation` about `centre` (pixels from the scaled picture's top
  // left; its top left when null), with its top left moved to `translation`.
  // A null image draws nothing.
  virtual void Draw(const texture* image, const sprite_rect* source, sprite_vector scaling, const sprite_vector* centre,
                    float rotation, sprite_vector translation, uint32_t colour) = 0;
  // The area the device draws into (the whole screen).
  virtual sprite_viewport Viewport() const = 0;
};
