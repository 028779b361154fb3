#include "engine/device_sprite.h"

#include <cmath>

#include "platform/render_device.h"

void device_sprite::Draw(const texture* image, const sprite_rect* source, sprite_vector scaling,
                         const sprite_vector* centre, float rotation, sprite_vector translation, uint32_t colour) {
  if (!image || !Device) return;
  render_rect src{0, 0, image->Width(), image->Height()};
  if (source) src = render_rect{source->Left, source->Top, source->Right - source->Left, source->Bottom - source->Top};
  if (src.W <= 0 || src.H <= 0) return;
  float w = static_cast<float>(src.W) * scaling.X;
  float h = static_cast<float>(src.H) * scaling.Y;
  float dest[4] = {translation.X, translation.Y, w, h};
  float pivot[2] = {centre ? centre->X : 0.0f, centre ? centre->Y : 0.0f};
  // A negative scale mirrors the picture about its top left: the rectangle then
  // reaches back from the translation, and the pivot is measured from its new corner.
  uint8_t flip = FLIP_NONE;
  if (w < 0) {
    flip |= FLIP_HORIZONTAL;
    dest[0] += w;
    dest[2] = -w;
    pivot[0] -= w;
  }
  if (h < 0) {
    flip |= FLIP_VERTICAL;
    dest[1] += h;
    dest[3] = -h;
    pivot[1] -= h;
  }
  if (dest[2] == 0 || dest[3] == 0) return;
  // The renderer turns clockwise on screen for positive degrees; ours turn the other way.
  constexpr float kDegreesPerRadian = 57.29577951308232f;
  const float degrees = -rotation * kDegreesPerRadian;
  Device->DrawTexture(image, &src, dest, degrees, pivot, flip, colour);
}

sprite_viewport device_sprite::Viewport() const {
  sprite_viewport v;
  if (Device) {
    v.Width = Device->Width();
    v.Height = Device->Height();
  }
  return v;
}
