/*
 * Renders a world as plain text, with a line for each object and joint found. DumpLevelFile
 * prepares ODE and a temporary world with templates, loads the file into it and hands it to
 * DumpWorld. Objects are numbered from 0 in list order, and joint lines name their ends by the
 * same numbers. Joint text is gathered apart because the count printed before it is known only
 * after the walk.
 */
#include "world/level_dump.h"

#include <cstdarg>
#include <cstdio>

#include "world/level_file.h"
#include "world/ode_setup.h"
#include "world/world.h"

namespace {

void Append(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));

void Append(std::string* out, const char* format, ...) {
  // Longer text is cut at 255 characters, losing its newline, but stays terminated.
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  *out += line;
}

// Gives -1 rather than 0 for no body, so object 0 stays distinct from the static environment.
int IndexOfBody(const world& w, dBodyID body) {
  if (body == nullptr) return -1;
  int index = 0;
  for (const game_object* o = w.Objects.Begin(); o != w.Objects.End(); o = o->Next, ++index) {
    if (o->Body == body) return index;
  }
  return -1;
}

const char* JointName(int type) {
  return type == dJointTypeBall ? "ball" : type == dJointTypeHinge ? "hinge" : "other";
}

}  // namespace

std::string DumpWorld(const world& w) {
  std::string out;
  Append(&out, "box %.4f %.4f %.4f  %.4f %.4f %.4f\n", w.Box[0], w.Box[1], w.Box[2], w.Box[3], w.Box[4], w.Box[5]);
  Append(&out, "grid cells %d x %d x %d of %.4f\n", w.Grid.Counts[0], w.Grid.Counts[1], w.Grid.Counts[2],
         w.Grid.CellSize[0]);
  Append(&out, "objects %u\n", w.Objects.Count());
  int index = 0;
  for (const game_object* o = w.Objects.Begin(); o != w.Objects.End(); o = o->Next, ++index) {
    const dReal* p = o->GetPosition();
    // Adding 0.0f turns a heading of -0.0 into 0.0, so no stray minus sign is printed.
    Append(&out, "%4d kind 0x%03x type 0x%04x at %.4f %.4f %.4f heading %.4f state %d image %d%s%s\n", index,
           o->Template != nullptr ? o->Template->KindId : 0, o->GetType(), p[0], p[1], p[2], o->Heading() + 0.0f,
           o->State, o->Image, o->Body != nullptr ? " body" : "", o->Geom != nullptr ? " geom" : "");
  }
  // Each joint once, found from the bodies in list order.
  std::string joints;
  int count = 0;
  growable_array<dJointID, 10> seen;
  for (const game_object* o = w.Objects.Begin(); o != w.Objects.End(); o = o->Next) {
    if (o->Body == nullptr) continue;
    for (int i = dBodyGetNumJoints(o->Body) - 1; i >= 0; --i) {
      const dJointID j = dBodyGetJoint(o->Body, i);
      bool listed = false;
      // A joint hangs on both its bodies: a hinge between objects 3 and 5 is listed at 3 and
      // skipped at 5.
      for (dJointID k : seen) listed = listed || k == j;
      if (listed || seen.PushBack(j) == nullptr) continue;
      // Stays zero for joints that are neither ball nor hinge, which then print a zero anchor.
      dVector3 a = {0, 0, 0, 0};
      const int type = dJointGetType(j);
      if (type == dJointTypeBall) dJointGetBallAnchor(j, a);
      if (type == dJointTypeHinge) dJointGetHingeAnchor(j, a);
      char ends[2][16];
      for (int e = 0; e < 2; ++e) {
        const int at = IndexOfBody(w, dJointGetBody(j, e));
        if (at < 0) {
          std::snprintf(ends[e], sizeof(ends[e]), "static");
        } else {
          std::snprintf(ends[e], sizeof(ends[e]), "%d", at);
        }
      }
      Append(&joints, "%4d %s %s - %s anchor %.4f %.4f %.4f\n", count++, JointName(type), ends[0], ends[1], a[0], a[1],
             a[2]);
    }
  }
  seen.FreeBuffer();
  Append(&out, "joints %d\n", count);
  return out + joints;
}

uint8_t DumpLevelFile(const char* name, const char* package_or_null, std::string* out) {
  if (!OdeStart()) return 255;
  world w(DefaultWorldSizeX(), DefaultWorldSizeY(), DefaultWorldSizeY());
  // The loader looks up each object's kind among the templates, so they must be built before
  // loading.
  if (!w.BuildTemplates()) return 255;
  const uint8_t result = LoadLevelFile(w, name, package_or_null);
  if (out != nullptr) *out = DumpWorld(w);
  return result;
}
