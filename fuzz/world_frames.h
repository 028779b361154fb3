#pragma once
// What the world fuzz targets share: the frame loop's handle stamp, so that
// object handles age and their slots are reused as in play (otherwise every
// creation scans a handle table that grows with every input), and a sprite
// that draws nowhere, so that drawing runs over whatever an input left.
#include <cstdint>

#include "engine/sprite.h"
#include "world/object_handles.h"

// One 50 Hz step of the frame loop as far as handles see it.
inline void AdvanceFrameStamp() { object_handles::AdvanceStamp(); }

// Ages every handle released so far past the reuse limit (513 steps, a
// little over ten seconds of play), so the next input finds their slots free.
inline void AgeReleasedHandles() {
  for (uint32_t i = 0; i <= object_handles::kReuseAge / 2; ++i) object_handles::AdvanceStamp();
}

class null_sprite : public sprite {
 public:
  void Begin() override {}
  void End() override {}
  void Draw(const texture*, const sprite_rect*, sprite_vector, const sprite_vector*, float, sprite_vector,
            uint32_t) override {}
  sprite_viewport Viewport() const override { return {0, 0, 800, 600}; }
};
