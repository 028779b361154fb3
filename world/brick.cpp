#include "world/brick.h"

#include <cmath>

#include "engine/random.h"
#include "world/object_classes.h"
#include "world/record_io.h"
#include "world/record_limits.h"
#include "world/score.h"
#include "world/sound_sink.h"
#include "world/spawn_effects.h"
#include "world/spawn_recipes.h"
#include "world/templates.h"
#include "world/world.h"

namespace {

// Testing by derivation keeps the downcast valid for templates built on the brick template as
// well. A null or unrelated template gives null, which callers must handle.
const brick_template* BrickTemplate(const object_template* t) {
  if (t == nullptr || !TemplateDerivesFrom(t->GetType(), kTemplateBrick)) return nullptr;
  return static_cast<const brick_template*>(t);
}

uint32_t CategoryOf(const game_object* o) {
  return o != nullptr && o->Template != nullptr ? o->Template->Category() : 0;
}

// The pendulum's joint to the static environment, made at creation.
dJointID PendulumJoint(dBodyID body) {
  // No pointer to the joint is kept, so it is found by its shape: a ball joint whose second body
  // is null, just as CreatePendulum attaches it. Ball joints to another body do not match.
  for (int i = 0; i < dBodyGetNumJoints(body); ++i) {
    const dJointID j = dBodyGetJoint(body, i);
    if (dJointGetType(j) == dJointTypeBall && dJointGetBody(j, 1) == nullptr) return j;
  }
  return nullptr;
}

}  // namespace

// The result is at least 1, whatever the template holds, so TakeHit can divide by it.
int32_t brick::HitPoints() const {
  const brick_template* t = BrickTemplate(Template);
  return t != nullptr && t->HitPoints > 0 ? t->HitPoints : 1;
}

intptr_t brick::OnMessage(int32_t message, intptr_t p1, intptr_t p2) {
  if (message == OBJECT_TICK) {
    Tick += 1;
    // Only a dying brick finishes when its keys run out. For a living one the result of UpdateKeys
    // is ignored, so the end of a red flash does not remove it.
    if (State == STATE_DYING && UpdateKeys()) {
      State = STATE_FINISHED;
    } else {
      UpdateKeys();
    }
  } else if (message == OBJECT_HIT) {
    // A brick already fading takes no more damage; otherwise each further hit would break it and
    // score again.
    if (State != STATE_DYING) TakeHit(static_cast<int32_t>(p1));
  } else if (message == OBJECT_START) {
    AnchorPendulum();
  }
  return game_object::OnMessage(message, p1, p2);
}

void brick::AnchorPendulum() {
  // The template cannot know where the brick will stand, so the fixed point
  // is placed when the spawned brick starts.
  if (Template == nullptr || Template->GetType() != kTemplatePendulum || Body == nullptr) return;
  const dJointID j = PendulumJoint(Body);
  if (j == nullptr) return;
  const pendulum_template* t = static_cast<const pendulum_template*>(Template);
  const dReal* p = dBodyGetPosition(Body);
  // ODE converts the anchor to body coordinates from the current pose, so the joint must be
  // attached and the brick in place by now. A brick at (2, 3) with offsets (0, 1.5) hangs from (2,
  // 4.5), at its own z.
  dJointSetBallAnchor(j, p[0] + t->AnchorOffset[0], p[1] + t->AnchorOffset[1], p[2]);
}

void brick::TakeHit(int32_t damage) {
  const brick_template* t = BrickTemplate(Template);
  // Keeps the sum in range whatever a caller sends.
  if (damage > 0 && Damage > INT32_MAX - damage) damage = INT32_MAX - Damage;
  // With Damage at INT32_MAX - 5, a hit of 10 has been cut to 5 and the sum stops at INT32_MAX.
  Damage += damage;
  const int32_t hp = HitPoints();
  if (Damage >= hp) {
    Break();
    return;
  }
  if (t != nullptr && Template != nullptr && Damage >= 0) {
    // The picture is worked out from the total damage, not stepped from the last one, so a hit of
    // 2 skips a stage. With 6 frames and 3 hit points each point is worth 2 frames, and damage 2
    // shows the template's image plus 4.
    Image = Template->Image + (t->DamageFrames / hp) * Damage;
  }
  if (CategoryOf(this) == CATEGORY_BRICK) {
    // Clearing first lets a new hit restart the flash instead of queueing behind the keys of the
    // previous one.
    Keys.Clear();
    AppendKey(this, 0xFFFF0000, 1.2f, Tick);
    AppendKey(this, 0xFFFFFFFF, 1.0f, Tick + 30);
  }
}

void brick::StartFading() {
  State = STATE_DYING;
  ReplaceKeys(this, {{0xFFFFFFFF, 1.2f, 0}, {0x00FFFFFF, 1.0f, 30}});
}

void brick::Break() {
  // The dying state comes before the effects and the score, so the brick already refuses hits
  // while they are made.
  StartFading();
  const dReal* pos = GetPosition();
  const float x = static_cast<float>(pos[0]), y = static_cast<float>(pos[1]);
  const float z = static_cast<float>(pos[2]);

  const recipe_site at(x, y);
  SpawnRecipe(World, RECIPE_BRICK_FLARE, at);
  SpawnRecipe(World, RECIPE_BRICK_BURST, at);
  SpawnRecipe(World, RECIPE_BRICK_FRAGMENTS, at);
  PlayWorldSound3D(World, SOUND_DISTORT1 + RandIndex(5), x, y, z, 1);
  int32_t points = 10;
  // The storage test comes first, so a storage box scores 80 even when its category is hard.
  if (GetType() == kTypeStorage) {
    points = 80;
  } else if (CategoryOf(this) == CATEGORY_HARD) {
    points = 100;
  }
  AddGameScore(World, points);
}

// A stored damage picks the picture; the breaking hit may overshoot by any amount
// only while the brick fades, which a saved level can hold.
const char* brick::DamageFault(int32_t damage, int32_t state) const {
  if (damage < 0 || (damage > HitPoints() && state != STATE_DYING))
    return "its damage lies outside 0 to its hit points";
  return nullptr;
}

uint8_t brick::Save(record_writer& out) const {
  if (const char* why = DamageFault(Damage, State)) return RefuseToSave(*this, why);
  if (!out.WriteU32(1) || game_object::Save(out) != 0) return 255;
  return out.WriteI32(Damage) ? 0 : 255;
}

uint8_t brick::LoadBrickRecord(record_reader& in) {
  uint32_t version = 0;
  if (!in.ReadU32(&version)) return 255;
  if (version != 1) return 6;
  if (game_object::Load(in) != 0) return 255;
  int32_t damage = 0;
  if (!in.ReadI32(&damage)) return 255;
  if (DamageFault(damage, State) != nullptr) return 255;
  Damage = damage;
  return 0;
}

uint8_t brick::Load(record_reader& in) { return LoadBrickRecord(in); }

game_object* brick::Clone() const {
  // Fields added by a derived class are copied by hand after CloneObject, so a new field needs a
  // line in its class's Clone as well as in Save and Load.
  brick* copy = CloneObject(*this);
  if (copy != nullptr) CopyBrickFields(*copy);
  return copy;
}

// Storage boxes.

intptr_t storage::OnMessage(int32_t message, intptr_t p1, intptr_t p2) {
  // Tested before the base handlers advance Tick. As the tick grows by 2 per step, a puff comes
  // every 32 world steps, the first at tick 0.
  if (message == OBJECT_TICK && Tick % 64 == 0) {
    const dReal* p = GetPosition();
    const recipe_site at(static_cast<float>(p[0]), static_cast<float>(p[1]));
    SpawnRecipe(World, RECIPE_STORAGE_SMOKE, at);
    if (RandIndex(3) == 0) SpawnRecipe(World, RECIPE_STORAGE_SPARK, at);
  } else if (message == OBJECT_HIT && State != STATE_DYING && static_cast<int64_t>(Damage) + p1 >= HitPoints()) {
    // The break is foreseen here, with the same comparison TakeHit makes, because the damage is
    // added only in the brick::OnMessage call below. With 1 hit point, damage 0 and a hit of 1,
    // the capsule is released and then the box breaks. The 64-bit sum cannot wrap, and the dying
    // test keeps the release to once.
    const dReal* p = GetPosition();
    const float x = static_cast<float>(p[0]), y = static_cast<float>(p[1]);
    const float z = static_cast<float>(p[2]);
    // A kind without a template (a level file may store any number) releases nothing.
    recipe_site at(x, y);
    at.Kind = StoredKind;
    SpawnRecipe(World, RECIPE_STORAGE_RELEASE, at);
    PlayWorldSound3D(World, SOUND_RELEASE, x, y, z, 1);
  } else if (message == OBJECT_CONTACT) {
    const game_object* other = reinterpret_cast<const game_object*>(p2);
    if (CategoryOf(other) == CATEGORY_WALL && CategoryOf(this) != CATEGORY_BRICK) return 1;
  }
  return brick::OnMessage(message, p1, p2);
}

uint8_t storage::Save(record_writer& out) const {
  if (!out.WriteU32(1) || brick::Save(out) != 0) return 255;
  return out.WriteU32(StoredKind) ? 0 : 255;
}

uint8_t storage::Load(record_reader& in) {
  uint32_t version = 0;
  if (!in.ReadU32(&version)) return 255;
  if (version != 1) return 6;
  // A nested failure is reported as 255 whatever its cause, so 6 means that the storage record's
  // own version is unknown.
  if (LoadBrickRecord(in) != 0) return 255;
  return in.ReadU32(&StoredKind) ? 0 : 255;
}

game_object* storage::Clone() const {
  storage* copy = CloneObject(*this);
  if (copy != nullptr) {
    CopyBrickFields(*copy);
    copy->StoredKind = StoredKind;
  }
  return copy;
}

// Moving bricks.

intptr_t moving_brick::OnMessage(int32_t message, intptr_t p1, intptr_t p2) {
  // The type must match exactly. With any other template, t is null and the brick patrols along y.
  const moving_brick_template* t = Template != nullptr && Template->GetType() == kTemplateMovingBrick
                                       ? static_cast<const moving_brick_template*>(Template)
                                       : nullptr;
  const bool along_x = t != nullptr && t->AlongX != 0;
  if (Body != nullptr && message == OBJECT_CONTACT) {
    // The push uses the speed after the reversal, so it already points the new way.
    Speed = -Speed;
    dBodyAddForce(Body, along_x ? Speed : 0.0f, along_x ? 0.0f : Speed, 0);
  } else if (Body != nullptr && message == OBJECT_TICK) {
    const dReal* v = dBodyGetLinearVel(Body);
    if (along_x) {
      // The force is proportional to the missing speed, which lets the brick recover after being
      // slowed. At Speed 0.2 a resting brick gets 0.04; one still moving at 0.2 after a turn to
      // -0.2 gets -0.08.
      dBodyAddForce(Body, (Speed - v[0]) * 0.2, 0, 0);
    } else {
      dBodyAddForce(Body, 0, (Speed - v[1]) * 0.2, 0);
      // Below y 1.7 the speed is forced positive, so a vertical patrol turns upward there even
      // without a contact.
      if (dBodyGetPosition(Body)[1] < 1.7) Speed = std::fabs(Speed);
    }
    const dReal* w = dBodyGetAngularVel(Body);
    // The heading term pulls the brick back to heading 0 and the spin term damps the swing.
    // Heading 0.5 with spin 0.1 gives a torque of -0.0006.
    dBodyAddRelTorque(Body, 0, 0, -0.001 * (Heading() + w[2]));
  }
  return brick::OnMessage(message, p1, p2);
}

namespace {

bool PatrolSpeedFits(float speed) { return InRecordRange(speed, -kMaxRecordSpeed, kMaxRecordSpeed); }

}  // namespace

uint8_t moving_brick::Save(record_writer& out) const {
  if (!PatrolSpeedFits(Speed)) return RefuseToSave(*this, "its speed lies outside -100 to 100");
  if (!out.WriteU32(1) || brick::Save(out) != 0) return 255;
  return out.WriteF32(Speed) ? 0 : 255;
}

uint8_t moving_brick::Load(record_reader& in) {
  uint32_t version = 0;
  if (!in.ReadU32(&version)) return 255;
  if (version != 1) return 6;
  if (LoadBrickRecord(in) != 0) return 255;
  float speed = 0;
  if (!in.ReadF32(&speed) || !PatrolSpeedFits(speed)) return 255;
  Speed = speed;
  return 0;
}

game_object* moving_brick::Clone() const {
  moving_brick* copy = CloneObject(*this);
  if (copy != nullptr) {
    CopyBrickFields(*copy);
    copy->Speed = Speed;
  }
  return copy;
}

// Creation.

game_object* CreateBrick(const object_template* tmpl, world* w, uint32_t) {
  brick* b = NewObject<brick>(tmpl, w);
  if (b != nullptr) b->Damage = 0;
  return b;
}

game_object* CreatePendulum(const object_template* tmpl, world* w, uint32_t param) {
  game_object* b = CreateBrick(tmpl, w, param);
  if (b != nullptr && b->Body != nullptr && w != nullptr) {
    // Attached now; the anchor follows on OBJECT_START, once the brick stands.
    const dJointID j = dJointCreateBall(w->PhysicsWorld, nullptr);
    // The null second body means the static environment, and PendulumJoint looks for exactly this.
    // The null group above keeps the joint out of any joint group that is emptied as a whole.
    dJointAttach(j, b->Body, nullptr);
  }
  return b;
}

game_object* CreateStorage(const object_template* tmpl, world* w, uint32_t) {
  storage* s = NewObject<storage>(tmpl, w);
  if (s != nullptr) s->StoredKind = KIND_MODIFIER_INCREASE_BALL_SPEED;
  return s;
}

game_object* CreateMovingBrick(const object_template* tmpl, world* w, uint32_t) {
  moving_brick* m = NewObject<moving_brick>(tmpl, w);
  if (m != nullptr) m->Speed = 0.2f;
  return m;
}
