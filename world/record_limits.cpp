#include "world/record_limits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/console.h"
#include "world/game_object.h"
#include "world/object_kinds.h"
#include "world/object_template.h"
#include "world/object_types.h"
#include "world/world.h"

namespace {

// A hinge angle lies in -pi..pi: stops beyond it mean only a lasting error
// for the physics to correct. Bounce is a restitution, 0..1. The stop's
// constraint force mixing softens it and is never negative.
constexpr float kMaxHingeStop = 3.1416f;
constexpr float kMaxStopCfm = 1e6f;
// ODE normalises a hinge axis itself; these lengths it does safely.
constexpr double kMinAxisLength = 1e-3;
constexpr double kMaxAxisLength = 1e3;

bool TickFits(int32_t tick) { return tick >= -kMaxStoredTick && tick <= kMaxStoredTick; }

// A stored rotation must be a turn about z: anything else would tip bodies
// out of the play plane, and a half turn about x or y leaves the plane pass
// with a zero quaternion.
bool IsTurnAboutZ(const float r[12]) {
  for (int i = 0; i < 12; ++i) {
    if ((i & 3) != 3 && !std::isfinite(r[i])) return false;
  }
  const float tol = 1e-3f;
  const float c = r[0], s = r[4];
  return std::fabs(c * c + s * s - 1.0f) < tol && std::fabs(r[5] - c) < tol && std::fabs(r[1] + s) < tol &&
         std::fabs(r[10] - 1.0f) < tol && std::fabs(r[2]) < tol && std::fabs(r[6]) < tol && std::fabs(r[8]) < tol &&
         std::fabs(r[9]) < tol;
}

// Files the game writes agree with the template, but for one form: an
// object the level editor made static keeps its geom and has lost its body.
const char* PartsFault(const object_template* t, bool has_body, bool has_geom) {
  if (t == nullptr) return "it has no kind";
  if (has_geom != t->HasGeom()) return "its collision shape does not match its kind";
  if (has_body == t->HasBody()) return nullptr;
  if (!has_body && has_geom && MayBeStatic(t)) return nullptr;
  return has_body ? "it has a body its kind does not have" : "its kind cannot be kept without its body";
}

std::string g_last_refusal;
bool g_refused = false;

uint8_t Refuse(const std::string& line) {
  g_last_refusal = line;
  g_refused = true;
  LogLine(1, "%s", line.c_str());
  return 255;
}

}  // namespace

bool MayBeStatic(const object_template* t) {
  return t != nullptr && t->HasBody() && t->HasGeom() && t->GetType() != kTemplateBat;
}

const char* BaseFieldsFault(const base_fields& f, const object_template* t, const world* w) {
  if (const char* why = PartsFault(t, f.HasBody, f.HasGeom)) return why;
  if (w == nullptr || !w->InReach(f.Position[0], f.Position[1], f.Position[2])) {
    return "its position lies beyond the world's reach";
  }
  if (!IsTurnAboutZ(f.Rotation)) return "its rotation is not a turn about z";
  if (f.Image < 0 || f.Image >= kImageCount) return "its image is not one of the game's";
  if (!ScaleFits(f.Scale)) return "its scale lies outside 0 to 100";
  if (!TickFits(f.Tick)) return "its tick is too far from 0";
  return nullptr;
}

const char* KeyFault(const key_frame& k) {
  if (!ScaleFits(k.Scale)) return "a key frame's scale lies outside 0 to 100";
  if (!TickFits(k.Tick)) return "a key frame's tick is too far from 0";
  return nullptr;
}

const char* AnchorFault(const world& w, const float anchor[3]) {
  return w.InReach(anchor[0], anchor[1], anchor[2]) ? nullptr : "its anchor lies beyond the world's reach";
}

const char* HingeFault(const float axis[3], const float params[4]) {
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(axis[i])) return "its axis is not finite";
  }
  const double length = std::sqrt(double{axis[0]} * axis[0] + double{axis[1]} * axis[1] + double{axis[2]} * axis[2]);
  if (!(length >= kMinAxisLength && length <= kMaxAxisLength)) return "its axis is too short or too long";
  if (!InRecordRange(params[0], -kMaxHingeStop, kMaxHingeStop) ||
      !InRecordRange(params[1], -kMaxHingeStop, kMaxHingeStop)) {
    return "its stops lie outside -pi to pi";
  }
  if (!InRecordRange(params[2], 0.0f, 1.0f)) return "its bounce lies outside 0 to 1";
  if (!InRecordRange(params[3], 0.0f, kMaxStopCfm)) return "its stop softness lies outside 0 to 1e6";
  return nullptr;
}

void BringIntoReach(const world& w, float p[3]) {
  for (int a = 0; a < 3; ++a) {
    const double lo = w.Box[a], hi = w.Box[a + 3];
    const double margin = (hi - lo) * world::kReachMargin;
    const double v = std::isfinite(p[a]) ? p[a] : (lo + hi) * 0.5;
    p[a] = static_cast<float>(std::min(std::max(v, lo - margin), hi + margin));
  }
  // Rounding to float may land a hair outside: step inward until it holds.
  for (int a = 0; a < 3; ++a) {
    const float centre = static_cast<float>((double{w.Box[a]} + w.Box[a + 3]) * 0.5);
    for (int i = 0; i < 4 && !w.InReach(p[0], p[1], p[2]); ++i) p[a] = std::nextafter(p[a], centre);
  }
}

uint8_t RefuseToSave(const game_object& o, const char* why) {
  const dReal* p = o.GetPosition();
  char line[256];
  std::snprintf(line, sizeof line, "Cannot save level: object of kind 0x%x at (%.2f, %.2f, %.2f): %s",
                o.Template != nullptr ? o.Template->KindId : 0u, static_cast<double>(p[0]), static_cast<double>(p[1]),
                static_cast<double>(p[2]), why);
  return Refuse(line);
}

uint8_t RefuseToSave(const char* what, const char* why) {
  return Refuse(std::string("Cannot save level: ") + what + ": " + why);
}

const char* LastSaveRefusal() { return g_refused ? g_last_refusal.c_str() : nullptr; }

void ForgetSaveRefusal() { g_refused = false; }
