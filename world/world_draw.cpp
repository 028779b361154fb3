// Drawing the world: decorations first (newest first), then the other drawn
// objects from far to near, each projected through the fixed camera and
// shifted by parallax off the play plane; then the markers of joints between
// two bodies.
#include "engine/sprite.h"
#include "world/world.h"

namespace {

bool IsDecoration(const game_object* o) { return o->Template->Category() == CATEGORY_DECORATION; }

float DepthOf(const game_object* o) { return static_cast<float>(o->GetPosition()[2]); }

bool IsDrawn(const game_object* o) { return o->Template != nullptr && o->Template->IsDrawn(); }

}  // namespace

int32_t world::Draw(sprite& target, int32_t parallax) {
  // Draw order.
  DrawList_.Clear();
  for (game_object* o = Objects.Begin(); o != Objects.End(); o = o->Next) {
    if (!IsDrawn(o)) continue;
    if (IsDecoration(o)) {
      DrawList_.Insert(DrawList_.Begin(), o);
      continue;
    }
    const float z = DepthOf(o);
    game_object** at = DrawList_.Begin();
    while (at != DrawList_.End() && (IsDecoration(*at) || DepthOf(*at) > z)) ++at;
    DrawList_.Insert(at, o);
  }

  const sprite_viewport v = target.Viewport();
  const viewport3 viewport{static_cast<float>(v.X),
                           static_cast<float>(v.Y),
                           static_cast<float>(v.Width),
                           static_cast<float>(v.Height),
                           0.0f,
                           1.0f};
  const float strength = static_cast<float>(parallax);
  for (game_object* const* p = DrawList_.Begin(); p != DrawList_.End(); ++p) {
    game_object* const o = *p;
    if (!IsDrawn(o)) continue;
    const dReal* pos = o->GetPosition();
    const float px = static_cast<float>(pos[0]);
    const float py = static_cast<float>(pos[1]);
    const float pz = static_cast<float>(pos[2]);
    vector3 s = Vec3Project({0, 0, 0}, viewport, Projection, View, MatrixTranslation(px, py, pz));
    // Added to screen coordinates as they stand, y included.
    const float t = (pz - kPlayPlaneZ) * strength;
    s.X += (px - CameraTarget[0]) * t;
    s.Y += (py - CameraTarget[1]) * t;
    o->Draw(target, s.X, s.Y, o->Heading());
  }

  // Joint markers: joints with a body on both ends, reached through neither a bat nor a ball.
  growable_array<dJointID, 32> joints;
  for (game_object* o = Objects.Begin(); o != Objects.End(); o = o->Next) {
    if (o->Body == nullptr) continue;
    const uint32_t type = o->GetType();
    if (type == kTypeBat || type == kTypeBall) continue;
    for (int i = dBodyGetNumJoints(o->Body) - 1; i >= 0; --i) {
      dJointID j = dBodyGetJoint(o->Body, i);
      if (dJointGetBody(j, 0) == nullptr || dJointGetBody(j, 1) == nullptr) continue;
      bool seen = false;
      for (const dJointID k : joints) seen = seen || k == j;
      if (!seen) joints.PushBack(j);
    }
  }
  const texture* marker = ImageTexture(kJointMarkerImage);
  for (const dJointID j : joints) {
    dVector3 anchor;
    const int type = dJointGetType(j);
    if (type == dJointTypeBall) {
      dJointGetBallAnchor(j, anchor);
    } else if (type == dJointTypeHinge) {
      dJointGetHingeAnchor(j, anchor);
    } else {
      continue;
    }
    const vector3 s = Vec3Project(
        {0, 0, 0}, viewport, Projection, View,
        MatrixTranslation(static_cast<float>(anchor[0]), static_cast<float>(anchor[1]), static_cast<float>(anchor[2])));
    const sprite_vector centre{6.0f, 6.0f};
    target.Begin();
    target.Draw(marker, nullptr, {1.0f, 1.0f}, &centre, 0.0f, {s.X - 6.0f, s.Y - 6.0f}, 0xFFFFFFFFu);
    target.End();
  }
  joints.FreeBuffer();
  return 0;
}
