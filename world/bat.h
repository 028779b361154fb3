#pragma once
// The player's bat: a body on the play plane that steers toward a target x
// (set by the play screen each frame) and holds its start height. A curved bat
// (three boxes, the outer two sloping down) is moved straight to the target and
// destroys whatever it touches apart from walls, balls and bats; a flat bat
// (one box) is pushed toward it by forces, leans against its motion and pushes
// balls sideways where they hit. Five size levels (-2..2), a magnet that
// catches balls, and two weapon mounts (A left, B right) firing shots, rockets
// or flames. Balls held on the bat are joined to it by ball joints (the bat's
// body first) until a fire message releases them. The geometry is a composite
// built by SetSize; a bat read from a level file keeps its template's box.
#include <cstdint>

#include "world/game_object.h"

enum bat_type : uint32_t {
  BAT_CURVED = 0,
  BAT_FLAT = 1,
};

enum weapon : int32_t {
  WEAPON_NONE = 0,
  WEAPON_CANNON = 1,
  WEAPON_LAUNCHER = 2,
  WEAPON_FLAMETHROWER = 3,
};

constexpr int32_t kBatMinSize = -2;
constexpr int32_t kBatMaxSize = 2;

// Indexed by size level + 2.
extern const float g_flat_bat_lengths[5];
extern const float g_curved_bat_lengths[5];
extern const int32_t g_weapon_offsets[5][2];

class bat : public game_object {
 public:
  uint32_t GetType() const override { return kTypeBat; }
  uint8_t Save(record_writer& out) const override;
  // Also 255 for a type, size level or weapon outside its range, targets out
  // of the world's reach or a tilt that is not finite. Negative cooldowns read as 0.
  uint8_t Load(record_reader& in) override;
  int32_t Draw(sprite& target, float x, float y, float angle) override;
  intptr_t OnMessage(int32_t message, intptr_t p1, intptr_t p2) override;
  game_object* Clone() const override;

  // Magnet off, size 0, both mounts empty with no cooldown, mount A next.
  void Reset();
  // Rebuilds geometry, mass and image for `level` (clamped to -2..2).
  void SetSize(int32_t level);
  // Pulls (flat) or moves (curved) the bat toward TargetX and keeps it level; every tick.
  void Steer();
  // Releases held balls and fires the mounts.
  void Fire();

  uint32_t BatType = BAT_CURVED;
  float TargetX = 0;
  float TargetY = 0;
  float TiltTarget = 0;  // wanted turn about z, radians, within -pi/4..pi/4
  uint8_t Magnet = 0;
  int32_t MagnetCooldown = 0;  // ticks
  int32_t SizeLevel = 0;       // -2 .. 2
  int32_t WeaponA = WEAPON_NONE;
  int32_t CooldownA = 0;
  int32_t WeaponB = WEAPON_NONE;
  int32_t CooldownB = 0;
  int32_t NextMount = 0;  // 0 mount A, 1 mount B

 private:
  intptr_t OnContact(const dContact* contacts, game_object* other);
  void ReleaseHeldBalls(const dReal* p);
  void FireFlame(float muzzle_x, int32_t phase_tick, bool sound);
  void FireProjectile(int32_t weapon_kind, float muzzle_x, float torque_sign);
};

game_object* CreateBat(const object_template* tmpl, world* w, uint32_t param);
