/*
 * Flies the scout, a craft that hunts by itself. While idle, each tick either looks for a target
 * or turns towards the one it holds and fires when close and well aimed; steering and thrust
 * follow in both cases. The target is kept as a handle and resolved again every tick, so one that
 * has gone leads to a new search. A contact breaks off the hunt, and a hit starts the explosion,
 * after which ticks only play the keys until the scout is finished.
 */
#include "world/craft.h"

#include <cmath>

#include "engine/math3d.h"
#include "world/object_handles.h"
#include "world/record_io.h"
#include "world/record_limits.h"
#include "world/score.h"
#include "world/sound_sink.h"
#include "world/spawn_effects.h"
#include "world/spawn_recipes.h"
#include "world/world.h"

namespace {

// Half the firing cone: 18 degrees to either side of the wanted heading.
constexpr float kAimWindow = kPi / 10;
constexpr float kScoutGain = 0.0003f;

}  // namespace

game_object* CreateScout(const object_template* tmpl, world* w, uint32_t) {
  scout* const s = NewObject<scout>(tmpl, w);
  if (s != nullptr) s->State = STATE_IDLE;
  return s;
}

game_object* scout::Clone() const {
  scout* const copy = CloneObject(*this);
  if (copy != nullptr) {
    copy->CopyFighter(*this);
    copy->Target = Target;
    copy->HuntPause = HuntPause;
  }
  return copy;
}

uint8_t scout::Save(record_writer& out) const {
  if (!out.WriteU32(2) || fighter::Save(out) != 0) return 255;
  return out.WriteI32(HuntPause) ? 0 : 255;
}

uint8_t scout::Load(record_reader& in) {
  uint32_t version = 0;
  if (!in.ReadU32(&version)) return 255;
  // The target is not part of the record, so a loaded scout searches afresh.
  Target = 0;
  if (version == 1) {
    // The first scouts stored the fighter's fields without its version word.
    if (game_object::Load(in) != 0 || LoadFighterFields(in) != 0) return 255;
    HuntPause = 0;
    return 0;
  }
  if (version != 2) return 6;
  if (fighter::Load(in) != 0) return 255;
  int32_t pause = 0;
  if (!in.ReadI32(&pause)) return 255;
  HuntPause = ClampCountdown(pause);
  return 0;
}

intptr_t scout::OnMessage(int32_t message, intptr_t, intptr_t p2) {
  switch (message) {
    case OBJECT_TICK:
      Tick += 1;
      if (State == STATE_DYING) {
        if (UpdateKeys()) State = STATE_FINISHED;
      } else if (State == STATE_IDLE) {
        Hunt();
      }
      return 0;
    case OBJECT_CONTACT:
      if (TouchesWall(p2)) return 1;
      // The pause counts down only while a target is held. The next idle tick finds one, later
      // ticks use up the pause, and only then does the scout aim again.
      HuntPause = kContactPause;
      Target = 0;
      TurnAway();
      return 0;
    case OBJECT_HIT:
      // A dying scout ignores further hits, which would otherwise start the explosion over.
      if (State != STATE_DYING) Explode();
      return 0;
    case OBJECT_ROTATED: WantedHeading = Heading(); return 0;
    default: return 0;
  }
}

void scout::Hunt() {
  const float h = Heading();
  const game_object* target = object_handles::Resolve(Target);
  if (Target == 0 || target == nullptr) {
    const game_object* found = FindTarget();
    Target = found != nullptr ? found->Handle : 0;
  } else {
    if (HuntPause == 0) {
      const dReal* p = GetPosition();
      const dReal* t = target->GetPosition();
      const double dx = p[0] - t[0], dy = p[1] - t[1], dz = p[2] - t[2];
      // The vector runs from target to scout because the nose is the body's negative x side. With
      // the scout at x 3 and the target at x 0 the wanted heading is 0, and the nose faces the
      // target.
      WantedHeading = static_cast<float>(std::atan2(dy, dx));
      float err = WantedHeading - h;
      // Takes the short way round: wanted 3.0 and heading -3.0 differ by 6.0, which becomes about
      // -0.28 and counts as aimed. One correction is enough while both angles lie within half a
      // turn of 0.
      if (err > kPi) err -= kTwoPi;
      if (err < -kPi) err += kTwoPi;
      const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (distance < kFireRange && std::fabs(err) < kAimWindow && FireCooldown == 0) Fire();
    } else {
      HuntPause -= 1;
    }
    if (FireCooldown > 0) FireCooldown -= 1;
  }
  Steer(kScoutGain);
  Thrust(true);
}

void scout::Fire() {
  if (Body == nullptr) return;
  dVector3 m;
  // Only x and y of this point are used; the shot itself starts on the play plane.
  dBodyGetRelPointPos(Body, -Template->SizeX - 0.07, 0, 3.84, m);
  game_object* const shot =
      SpawnKindAt(World, KIND_SHOT, static_cast<float>(m[0]), static_cast<float>(m[1]), kPlayPlaneZ);
  if (shot != nullptr) {
    // The rotation must come before the push, since ODE turns a relative force by the body's
    // rotation at the time of the call.
    shot->SetRotation(GetRotation());
    if (shot->Body != nullptr) dBodyAddRelForce(shot->Body, -0.2, 0, 0);
  }
  // The cooldown starts even when the spawn failed, so the next try waits as well.
  FireCooldown = kFireCooldown;
}

game_object* scout::FindTarget() const {
  const dReal* p = GetPosition();
  const float x = static_cast<float>(p[0]), y = static_cast<float>(p[1]);
  const float z = static_cast<float>(p[2]);
  query_box box;
  box.Set(x - kSearchReach, y - kSearchReach, z - 0.5f, x + kSearchReach, y + kSearchReach, z + 0.5f);
  object_vector found;
  World->Grid.Query(box, found);
  const uint32_t side = CraftSide(Template);
  game_object* chosen = nullptr;
  for (game_object* o : found) {
    if (o == this || o->Template == nullptr) continue;
    const uint32_t category = o->Template->Category();
    const bool accept = (category == CATEGORY_BALL && side == 1) || (category == CATEGORY_BRICK && side == 0) ||
                        (category == CATEGORY_CRAFT && CraftSide(o->Template) != side);
    // Later matches replace earlier ones, so the query's order decides, not the distance.
    if (accept) chosen = o;
  }
  found.FreeBuffer();
  return chosen;
}

void scout::Explode() {
  // A launched scout still holds its fade-in keys; left in front they would
  // run the explosion's fade backwards.
  Keys.Clear();
  StartDying();
  const dReal* pos = GetPosition();
  const float px = static_cast<float>(pos[0]), py = static_cast<float>(pos[1]);
  recipe_site at(px, py);
  at.Source = this;
  // Eight directions an eighth of a turn apart, from a full turn down to pi / 4. Turn is opposite
  // to Angle: k = 2 gives pi / 2 and 3 pi / 2.
  for (int k = 8; k >= 1; --k) {
    at.Angle = static_cast<float>(k) * kPi / 4;
    at.Turn = at.Angle + kPi;
    SpawnRecipe(World, RECIPE_SCOUT_RING, at);
    SpawnRecipe(World, RECIPE_SCOUT_DEBRIS, at);
  }
  FinishExplosion();
}
