#pragma once
// The `sprite` of the video system, drawn on the platform's render device:
// each Draw is one textured copy with colour and alpha modulation, blended
// over what lies below. The picture is scaled about its top left, turned about
// the centre (given in scaled pixels) and moved to the translation, in that
// order; a positive rotation turns counterclockwise as the player sees it.
#include "engine/sprite.h"

class render_device;

class device_sprite : public sprite {
 public:
  explicit device_sprite(render_device* device) : Device(device) {}
  void Begin() override {}
  void End() override {}
  void Draw(const texture* image, const sprite_rect* source, sprite_vector scaling, const sprite_vector* centre,
            float rotation, sprite_vector translation, uint32_t colour) override;
  sprite_viewport Viewport() const override;

 private:
  render_device* Device;
};
