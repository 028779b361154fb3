#include "world/bat.h"

#include <cmath>

#include "engine/sprite.h"
#include "world/composite_geom.h"
#include "world/record_io.h"
#include "world/record_limits.h"
#include "world/templates.h"
#include "world/world.h"

const float g_flat_bat_lengths[5] = {0.49f, 0.74f, 0.96f, 1.4f, 1.84f};
// Only the middle box's length; the two side boxes add a fixed 0.4 each.
const float g_curved_bat_lengths[5] = {0.01f, 0.26f, 0.48f, 0.9f, 1.3f};
const int32_t g_weapon_offsets[5][2] = {{35, 20}, {45, 20}, {52, 20}, {67, 20}, {83, 20}};

namespace {

constexpr float kQuarterPi = 0.78539816f;

// A checked downcast: a missing template or one of another type gives null, and callers then do
// without the curved and weapon images.
const bat_template* BatTemplate(const object_template* t) {
  return t != nullptr && t->GetType() == kTemplateBat ? static_cast<const bat_template*>(t) : nullptr;
}

int32_t ClampSize(int32_t level) {
  return level < kBatMinSize ? kBatMinSize : (level > kBatMaxSize ? kBatMaxSize : level);
}

bool ValidWeapon(int32_t w) { return w >= WEAPON_NONE && w <= WEAPON_FLAMETHROWER; }

}  // namespace

void bat::Reset() {
  Magnet = 0;
  MagnetCooldown = 0;
  // Rebuilds the shape for the current BatType, which a reset does not change.
  SetSize(0);
  WeaponA = WEAPON_NONE;
  WeaponB = WEAPON_NONE;
  CooldownA = 0;
  CooldownB = 0;
  NextMount = 0;
}

// The level is stored and the old geom destroyed even when there is no template or body; in that
// case no new geom, mass or image is set.
void bat::SetSize(int32_t level) {
  level = ClampSize(level);
  SizeLevel = level;
  DestroyGeom();
  if (Template == nullptr || Body == nullptr) return;
  const object_template& t = *Template;
  const bat_template* bt = BatTemplate(Template);
  const int index = level + 2;
  dMass mass;
  dMassSetZero(&mass);
  if (BatType == BAT_CURVED) {
    Image = static_cast<int32_t>(bt != nullptr ? bt->CurvedImageBase : 0) + index;
    const float l = g_curved_bat_lengths[index];
    // The side boxes slope down toward their outer ends by 20 degrees.
    const composite_member members[3] = {
        {l, t.SizeY, t.SizeZ, 0, 0, 0, 0},
        {0.4, t.SizeY, t.SizeZ, l * 0.5 + 0.2, -0.08, 0, -0.3490659},
        {0.4, t.SizeY, t.SizeZ, l * -0.5 - 0.2, -0.08, 0, 0.3490659},
    };
    Geom = CompositeCreate(Body, members, 3);
    // The mass is that of one straight box over the whole length, 0.48 + 0.8 = 1.28 at level 0,
    // not the sum of the three tilted boxes.
    dMassSetBox(&mass, t.Density + 1.0f, l + 0.8f, t.SizeY, t.SizeZ);
  } else {
    Image = t.Image + index;
    const float l = g_flat_bat_lengths[index];
    const composite_member member = {l, t.SizeY, t.SizeZ, 0, 0, 0, 0};
    Geom = CompositeCreate(Body, &member, 1);
    dMassSetBox(&mass, t.Density, l, t.SizeY, t.SizeZ);
  }
  dBodySetMass(Body, &mass);
}

void bat::Steer() {
  if (Body == nullptr || World == nullptr) return;
  // The flat length is used for both shapes, so a curved bat has the same travel between the walls
  // as a flat one of its level.
  const float half = g_flat_bat_lengths[ClampSize(SizeLevel) + 2] * 0.5f;
  const float lo = kWallThickness + half;
  const float hi = (World->Box[3] - kWallThickness) - half;
  if (TargetX < lo) TargetX = lo;
  if (TargetX > hi) TargetX = hi;
  // NaN fails both comparisons above and would otherwise reach the forces and the body's position.
  if (!std::isfinite(TargetX)) TargetX = lo;
  dMass mass;
  dBodyGetMass(Body, &mass);
  // Forces and torque are multiplied by the mass, so the bat accelerates alike at every size.
  const double k = mass.mass * 10.75;
  const dReal* p = dBodyGetPosition(Body);
  // Copied because ODE hands out a pointer to the live position, which MoveObject can change while
  // dx and py are still needed.
  const double px = p[0], py = p[1], pz = p[2];
  const double dx = TargetX - px;
  const double dy = TargetY - py;
  const dReal* v = dBodyGetLinearVel(Body);
  const double vx = v[0], vy = v[1];
  if (BatType == BAT_FLAT) {
    // A damped pull: the sideways force vanishes when vx equals 5 * dx, so the bat slows as it
    // nears the target. The height is held the same way, with a weaker pull toward TargetY.
    dBodyAddForce(Body, 2 * k * (5 * dx - vx), k * (3 * dy - vy), 0);
    // The lean grows with the distance left: 0.7 to the right gives -0.1 radians, a clockwise
    // turn.
    TiltTarget = static_cast<float>(-dx / 7.0);
  } else {
    World->MoveObject(this, TargetX, static_cast<float>(py), static_cast<float>(pz));
    dBodyAddForce(Body, 0, k * (3 * dy - vy), 0);
    // Held balls ride along.
    for (int i = dBodyGetNumJoints(Body) - 1; i >= 0; --i) {
      // Index 1 is the ball's side of the joint, since the magnet attaches the bat first.
      const dBodyID held = dJointGetBody(dBodyGetJoint(Body, i), 1);
      if (held == nullptr || held == Body) continue;
      game_object* o = static_cast<game_object*>(dBodyGetData(held));
      if (o == nullptr) continue;
      const dReal* q = dBodyGetPosition(held);
      // Held balls shift by the same dx as the bat, so the joints are not stretched by the jump.
      World->MoveObject(o, static_cast<float>(q[0] + dx), static_cast<float>(q[1]), static_cast<float>(q[2]));
    }
  }
  if (TiltTarget > kQuarterPi) TiltTarget = kQuarterPi;
  if (TiltTarget < -kQuarterPi) TiltTarget = -kQuarterPi;
  const double angle = Heading();
  const dReal* w = dBodyGetAngularVel(Body);
  // Turns the bat toward TiltTarget, while the angular velocity term damps the swing.
  dBodyAddRelTorque(Body, 0, 0, k * (0.4 * (TiltTarget - angle) - 0.1 * w[2]));
}

intptr_t bat::OnMessage(int32_t message, intptr_t p1, intptr_t p2) {
  switch (message) {
    case OBJECT_START: {
      const dReal* p = GetPosition();
      // The starting point becomes the target, so the bat doesn't drift before it is given another
      // one and keeps this height.
      TargetX = static_cast<float>(p[0]);
      TargetY = static_cast<float>(p[1]);
      TiltTarget = 0;
      game_object::OnMessage(message, p1, p2);
      return 0;
    }
    case OBJECT_TICK:
      // Each countdown stops at 0, the value that the magnet and mounts test for.
      if (MagnetCooldown != 0) MagnetCooldown -= 1;
      if (CooldownA != 0) CooldownA -= 1;
      if (CooldownB != 0) CooldownB -= 1;
      Steer();
      Tick += 1;
      if (UpdateKeys()) Keys.Clear();
      game_object::OnMessage(message, p1, p2);
      return 0;
    case OBJECT_HIT: return 0;
    case OBJECT_CONTACT: return OnContact(reinterpret_cast<const dContact*>(p1), reinterpret_cast<game_object*>(p2));
    case OBJECT_FIRE:
    case OBJECT_FIRE_HELD:
      Fire();
      game_object::OnMessage(message, p1, p2);
      return 0;
    default: game_object::OnMessage(message, p1, p2); return 0;
  }
}

intptr_t bat::OnContact(const dContact* contacts, game_object* other) {
  if (other == nullptr) return 0;
  const bool is_ball = other->GetType() == kTypeBall;
  if (BatType == BAT_FLAT && is_ball && other->Body != nullptr && contacts != nullptr && Body != nullptr) {
    dMass mass;
    dBodyGetMass(other->Body, &mass);
    // The push depends on how far from the middle the ball lands: 0.2 to the right gives a force
    // of 20 times its mass to the right, and a central hit gives none.
    const double x = contacts[0].geom.pos[0] - dBodyGetPosition(Body)[0];
    dBodyAddForce(other->Body, x * mass.mass * 100.0, 0, 0);
  }
  if (Magnet != 0 && MagnetCooldown == 0 && is_ball && other->Body != nullptr && Body != nullptr && World != nullptr &&
      dBodyGetNumJoints(other->Body) == 0) {
    const dJointID j = dJointCreateBall(World->PhysicsWorld, nullptr);
    dJointAttach(j, Body, other->Body);
    const dReal* q = dBodyGetPosition(other->Body);
    dJointSetBallAnchor(j, q[0], q[1], kPlayPlaneZ);
  }
  if (BatType == BAT_CURVED) {
    // Sent to whatever is touched, including walls and balls; the return value then decides
    // whether the touch also collides.
    other->OnMessage(OBJECT_HIT, 255, 0);
    const uint32_t c = other->Template != nullptr ? other->Template->Category() : 0;
    return c == CATEGORY_WALL || c == CATEGORY_BALL || c == CATEGORY_BAT ? 0 : 1;
  }
  return 0;
}

int32_t bat::Draw(sprite& target, float x, float y, float angle) {
  const float hw = Template != nullptr ? static_cast<float>(Template->HalfWidth) : 0.0f;
  const float hh = Template != nullptr ? static_cast<float>(Template->HalfHeight) : 0.0f;
  const float s = Scale;
  target.Begin();
  {
    const sprite_vector scaling{s, s};
    const sprite_vector centre{hw * s, hh * s};
    // Moves the image so that its centre lands on x, y, and the turn is about that same point.
    const sprite_vector translation{x - hw * s, y - hh * s};
    target.Draw(World != nullptr ? World->ImageTexture(Image) : nullptr, nullptr, scaling, &centre, angle, translation,
                Colour);
  }
  const bat_template* bt = BatTemplate(Template);
  const int32_t mounts[2] = {WeaponA, WeaponB};
  const int index = ClampSize(SizeLevel) + 2;
  const float ox = static_cast<float>(g_weapon_offsets[index][0]);
  const float oy = static_cast<float>(g_weapon_offsets[index][1]);
  const float e = BatType == BAT_CURVED ? 5.0f : 0.0f;
  for (int m = 0; m < 2 && bt != nullptr; ++m) {
    const int32_t wpn = mounts[m];
    if (wpn == WEAPON_NONE) continue;
    const uint32_t image = wpn == WEAPON_CANNON     ? bt->CannonImage
                           : wpn == WEAPON_LAUNCHER ? bt->LauncherImage
                                                    : bt->FlamethrowerImage;
    const float w = wpn == WEAPON_CANNON ? 0.0f : 3.0f;
    // Both weapons turn about the bat's centre. For a flat bat at level 0 with cannons and s = 1,
    // ox is 52: mount A's image starts at x - 52, and mount B's at x + 34, which is 18 short of x
    // + 52.
    const float cx = m == 0 ? (ox + e + w) * s : (18.0f - ox - w - e) * s;
    const float cy = oy * s - e;
    const sprite_vector scaling{s, s};
    const sprite_vector centre{cx, cy};
    const sprite_vector translation{x - cx, y - cy};
    target.Draw(World != nullptr ? World->ImageTexture(static_cast<int32_t>(image)) : nullptr, nullptr, scaling,
                &centre, angle, translation, Colour);
  }
  target.End();
  return 0;
}

namespace {

// The bat's own fields a level may hold: one of the two types, targets the
// bat can steer to, a size and weapons of the tables, one of the two mounts.
// The tilt is clamped where it is used.
const char* BatFieldsFault(const world* w, uint32_t type, float tx, float ty, float tilt, int32_t size,
                           int32_t weapon_a, int32_t weapon_b, int32_t next_mount) {
  if (type > BAT_FLAT) return "its bat type is unknown";
  if (w == nullptr || !w->InReach(tx, ty, kPlayPlaneZ)) return "its target lies beyond the world's reach";
  if (!std::isfinite(tilt)) return "its tilt is not finite";
  if (size < kBatMinSize || size > kBatMaxSize) return "its size level lies outside -2 to 2";
  if (!ValidWeapon(weapon_a) || !ValidWeapon(weapon_b)) return "a weapon is unknown";
  if (next_mount != 0 && next_mount != 1) return "its next mount is neither 0 nor 1";
  return nullptr;
}

}  // namespace

uint8_t bat::Save(record_writer& out) const {
  if (const char* why =
          BatFieldsFault(World, BatType, TargetX, TargetY, TiltTarget, SizeLevel, WeaponA, WeaponB, NextMount)) {
    return RefuseToSave(*this, why);
  }
  if (!out.WriteU32(1) || game_object::Save(out) != 0) return 255;
  const bool ok = out.WriteU32(BatType) && out.WriteF32(TargetX) && out.WriteF32(TargetY) && out.WriteF32(TiltTarget) &&
                  out.WriteU8(Magnet) && out.WriteI32(MagnetCooldown) && out.WriteI32(SizeLevel) &&
                  out.WriteI32(WeaponA) && out.WriteI32(CooldownA) && out.WriteI32(WeaponB) &&
                  out.WriteI32(CooldownB) && out.WriteI32(NextMount);
  return ok ? 0 : 255;
}

uint8_t bat::Load(record_reader& in) {
  uint32_t version = 0;
  if (!in.ReadU32(&version)) return 255;
  if (version != 1) return 6;
  // The bat's shape rides on its body: a bat is never static.
  if (game_object::Load(in) != 0 || Body == nullptr) return 255;
  uint32_t type = 0;
  float tx = 0, ty = 0, tilt = 0;
  uint8_t magnet = 0;
  int32_t v[7] = {};
  if (!in.ReadU32(&type) || !in.ReadF32(&tx) || !in.ReadF32(&ty) || !in.ReadF32(&tilt) || !in.ReadU8(&magnet)) {
    return 255;
  }
  for (int32_t& x : v) {
    if (!in.ReadI32(&x)) return 255;
  }
  if (BatFieldsFault(World, type, tx, ty, tilt, v[1], v[2], v[4], v[6]) != nullptr) return 255;
  BatType = type;
  TargetX = tx;
  TargetY = ty;
  TiltTarget = tilt;
  Magnet = magnet;
  MagnetCooldown = ClampCountdown(v[0]);
  SizeLevel = v[1];
  WeaponA = v[2];
  CooldownA = ClampCountdown(v[3]);
  WeaponB = v[4];
  CooldownB = ClampCountdown(v[5]);
  NextMount = v[6];
  return 0;
}

game_object* bat::Clone() const {
  bat* copy = CloneObject(*this);
  if (copy == nullptr) return nullptr;
  copy->BatType = BatType;
  copy->TargetX = TargetX;
  copy->TargetY = TargetY;
  copy->TiltTarget = TiltTarget;
  copy->Magnet = Magnet;
  copy->MagnetCooldown = MagnetCooldown;
  copy->SizeLevel = SizeLevel;
  copy->WeaponA = WeaponA;
  copy->CooldownA = CooldownA;
  copy->WeaponB = WeaponB;
  copy->CooldownB = CooldownB;
  copy->NextMount = NextMount;
  return copy;
}

game_object* CreateBat(const object_template* tmpl, world* w, uint32_t param) {
  bat* b = NewObject<bat>(tmpl, w);
  if (b == nullptr) return nullptr;
  // The geometry comes from SetSize, not from the template.
  b->DestroyGeom();
  // The level 0 image, which stands if SetSize finds no body and returns early.
  b->Image = tmpl->Image + 2;
  b->Magnet = 0;
  b->MagnetCooldown = 0;
  // Any param other than BAT_FLAT makes a curved bat.
  b->BatType = param == BAT_FLAT ? BAT_FLAT : BAT_CURVED;
  b->SetSize(0);
  b->WeaponA = WEAPON_NONE;
  b->WeaponB = WEAPON_NONE;
  b->CooldownA = 0;
  b->CooldownB = 0;
  b->NextMount = 0;
  return b;
}
